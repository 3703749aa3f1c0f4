#pragma once
/* Vorblequip Swamp (level 4, code unit 7): the world's actor kinds and the eating
 * contest of its crocodile map: the contest controller (actor 312), Drasp (actor 314)
 * and the holes (actor 313). The three find each other by actor id on the first frame
 * that needs it; on a map without one of them the others stay idle. The co-op client
 * reads and applies the contest through the eatgame_ operations; records it hands in
 * are range-checked and dropped when they hold what the contest cannot be in.
 * Game thread. */
#include "core2/actor/actor.h"

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* The contest as the co-op layer sends it. */
typedef struct EatGameState {
    uint8_t state;
    uint8_t bout;
    uint8_t highestBout;
    uint8_t goodKind;
    float switchTimer;
    uint8_t playerScore;
    uint8_t draspScore;
    uint8_t padding[2];
    /* Item counter 0, the countdown in frames. */
    int32_t timeLeft;
} EatGameState;

/* The numbered-object markers the world keeps across its maps (none after a reset). */
#define OVERLAY7_NUMBERED_OBJECTS 5
ActorMarker* overlay7_numbered_marker_get(int32_t n);
void overlay7_numbered_marker_set(int32_t n, ActorMarker* marker);

/* The contest controller. */
void eatgame_update(ActorRecord* actor);
void eatgame_free(ActorRecord* actor);
/* Asked by Drasp: the bout (0 without a controller), Drasp's score minus the player's,
 * the good hole nearest ahead of him and his bite at a point. */
uint8_t eatgame_round_get(ActorMarker* controller);
int32_t eatgame_score_lead(ActorMarker* controller);
bool eatgame_pick_target(ActorMarker* controller, const Vec3f* position, float yaw, Vec3f* target);
bool eatgame_drasp_eat(ActorMarker* controller, const Vec3f* point);
/* Asked by the holes: the risen holes listed, a hole rising or leaving the list, and
 * the model of kind-1 holes (null without a controller). */
int32_t eatgame_piece_count(ActorMarker* controller);
void eatgame_piece_add(ActorMarker* controller, ActorMarker* hole, const Vec3f* position, int32_t kind);
void eatgame_piece_remove(ActorMarker* controller, ActorMarker* hole);
void* eatgame_alt_model_get(ActorMarker* controller);
/* Co-op: the contest's state (false outside states 1, 5, 6, 8, 9 and 10), a partner's
 * state applied, a partner's bite near a point and its show on the player. */
bool eatgame_read_game_state(ActorRecord* controller, EatGameState* record);
void eatgame_apply_game_state(ActorRecord* controller, const EatGameState* record);
bool eatgame_eat_piece_near(ActorRecord* controller, const Vec3f* point, int32_t* kind, bool* good);
void eatgame_show_eat_result(int32_t kind, bool good);

/* Drasp. */
void mrdrasp_update(ActorRecord* actor);
void mrdrasp_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void mrdrasp_free(ActorRecord* actor);
void mrdrasp_enter_idle(ActorMarker* marker);
void mrdrasp_enter_talk(ActorMarker* marker);
void mrdrasp_enter_eat(ActorMarker* marker);
void mrdrasp_enter_chase(ActorMarker* marker);
void mrdrasp_enter_wander(ActorMarker* marker);
void mrdrasp_enter_flee(ActorMarker* marker);
bool mrdrasp_is_close(ActorMarker* marker);
bool mrdrasp_is_idle(ActorMarker* marker);
Vec3f mrdrasp_position(ActorMarker* marker);
/* The speed limit of his eating race for a score lead and bout, before listeners. */
float mrdrasp_race_speed(int32_t lead, int32_t bout);
/* Co-op: his mode (100 set-up, 101 still, 102 moving, 103 snapping, 104 eating) and a
 * partner's copy of him; a mode outside 100 to 104 drops the update. */
uint8_t eatgame_get_mode(ActorRecord* drasp);
void eatgame_apply_opponent_update(ActorRecord* drasp, const Vec3f* position, float pitch, float yaw, float roll,
                                   uint8_t mode);

/* The holes: 1 hidden, 2 rising, 3 up, 4 sinking, 5 eaten. */
void nomlet_update(ActorRecord* actor);
void nomlet_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void nomlet_set_state(ActorRecord* actor, int32_t state);
bool nomlet_is_risen(ActorMarker* marker);
bool nomlet_eat(ActorMarker* marker);
/* The hole's kind by the bout, for a unit random draw u. */
int32_t nomlet_kind_for_bout(int32_t bout, float u);
/* Co-op: a hole's state and kind (a state outside 1 to 5 or a kind outside 0 and 1 is
 * dropped) and its state read back with its kind. */
void eatgame_set_hole_state(ActorRecord* actor, int32_t state, int32_t kind);
int32_t eatgame_get_hole_state(ActorRecord* actor, int32_t* kind);

/* The numbered objects: 1 waiting, 2 rising, 3 holding, 4 falling, 5 struck, 6 struck
 * while the first one's text is open. The player's attack on the visible one raises
 * its hit counter (collision callback 0); the text's close callback, the delayed
 * award, fade-in of the next and fade-out, and the queued spark burst (marker, count). */
void overlay7_numbered_object_update(ActorRecord* actor);
void overlay7_numbered_object_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay7_numbered_object_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay7_numbered_object_struck(ActorMarker* speaker, int32_t textId, int8_t answer);
void overlay7_numbered_object_award(ActorMarker* marker);
void overlay7_numbered_object_raise_next(ActorMarker* marker);
void overlay7_numbered_object_fade(ActorMarker* marker);
void overlay7_numbered_object_spark_burst(uintptr_t marker, uintptr_t count);

/* The hopper: 1 resting, 2 hopping, 3 alert, 4 stunned by a touch (collision callback
 * 0), 5 stunned by a blow (1), 6 thrown (2), 7 landed, 8 fading out; the callbacks act
 * only below state 6. */
void overlay7_hopper_update(ActorRecord* actor);
void overlay7_hopper_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay7_hopper_set_state(ActorRecord* actor, int32_t state);
bool overlay7_hopper_choose_hop(ActorRecord* actor);
void overlay7_hopper_hit_a(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay7_hopper_hit_c(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay7_hopper_hit_b(ActorMarker* marker, ActorMarker* other, int32_t flag);

/* The hopper battle's controller (1 waiting, 2 intro, 3 battle on, 4 won, 5 award, 6
 * done) and its battlers (1 hidden, 2 appearing, 3 arrived, 4 waiting for the intro,
 * 5 hopping, 6 alert, 7 and 8 stunned, 9 thrown, 10 landed, 11 fading out). The
 * battlers raise the controller's counters: counted (a), appeared (b), thrown (c) and
 * went back (d). */
void overlay7_battle_update(ActorRecord* actor);
void overlay7_battle_set_state(ActorRecord* actor, int32_t state);
void overlay7_battle_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t answer);
void overlay7_battle_count_a(void);
void overlay7_battle_count_b(void);
void overlay7_battle_count_c(void);
void overlay7_battle_count_d(void);
void overlay7_battler_update(ActorRecord* actor);
void overlay7_battler_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay7_battler_set_state(ActorRecord* actor, int32_t state);

/* The world's other kinds. */
/* The nested eggs: 1 waiting to become solid, 2 standing, 3 broken. A hit (collision
 * callback 2) breaks one and queues the next shell; a hit without another marker is a
 * partner's, not reported again. */
void overlay7_egg_update(ActorRecord* actor);
void overlay7_egg_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay7_egg_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay7_egg_next(uintptr_t eggMarker);
/* The huts: 1 intact, 2 breaking, 3 destroyed; the queued debris of a break. */
void overlay7_hut_update(ActorRecord* actor);
void overlay7_hut_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay7_hut_debris(uintptr_t hutMarker);
/* The four-part creature: 1 idle, 2 reacting to a strike, 3 open (the warp into it
 * works only then); its parts: 1 attached, 2 falling off. A part's collision callback
 * 2 strikes it (a partner's strike without another marker, not reported again); the
 * queued part spawn takes the creature, a state (0 for attached) and the part's index. */
void overlay7_giant_update(ActorRecord* actor);
void overlay7_giant_part_update(ActorRecord* actor);
void overlay7_giant_part_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay7_giant_part_report(ActorRecord* part, int32_t n);
void overlay7_giant_part_spawn(uintptr_t giantMarker, uintptr_t state, uintptr_t n);
void overlay7_giant_part_fall(ActorMarker* marker);
void overlay7_giant_pushers(ActorRecord* giant);
/* Warbo: 1 idle, 2 talking, 3 singing a new sequence, 4 replaying it, 5 the player's
 * turn, 6 turn won. His free callback keeps the stage in progress flags 0-1; the choir
 * members ask him for their note and pitch, read the note he shows and hand him the
 * note of a struck member. */
void warbo_update(ActorRecord* actor);
void warbo_free(ActorRecord* actor);
void warbo_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void warbo_set_state(ActorRecord* warbo, int32_t state);
void warbo_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t answer);
void warbo_sing(ActorMarker* warbo, int32_t note);
void warbo_start_quiz_turn(ActorMarker* warbo);
void warbo_award(void);
void choir_note_right(ActorMarker* warbo);
void choir_wrong_note_music(void);
void choir_check_note(ActorMarker* warbo, int32_t note);
int32_t choir_note_value(ActorMarker* warbo);
void choir_next_note(ActorMarker* warbo, int32_t* note, float* pitch);
/* The choir members: 1 idle, 2 singing, 3 struck (either hit callback). */
void choir_singer_update(ActorRecord* actor);
void choir_singer_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void choir_singer_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
void choir_singer_sound(void* singerMarker, float cueTime);
void choir_singer_set_state(ActorRecord* singer, int32_t state);
void overlay7_float_update(ActorRecord* actor);
void overlay7_float_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The float's collision callback 0: the player's touch, weighed on its next update. */
void overlay7_float_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay7_prop246_update(ActorRecord* actor);
/* The timed challenges' switches and the delayed calls that show their pieces. */
void overlay7_walkway_switch_update(ActorRecord* actor);
void overlay7_maze_switch_update(ActorRecord* actor);
void overlay7_walkway_award(void);
void overlay7_maze_award(void);

#ifdef __cplusplus
}

static_assert(offsetof(EatGameState, state) == 0 && offsetof(EatGameState, bout) == 1 &&
                  offsetof(EatGameState, highestBout) == 2 && offsetof(EatGameState, goodKind) == 3,
              "the four state bytes lead the record");
static_assert(offsetof(EatGameState, switchTimer) == 4, "the switch timer follows the state bytes");
static_assert(offsetof(EatGameState, playerScore) == 8 && offsetof(EatGameState, draspScore) == 9,
              "the two scores follow the switch timer");
static_assert(offsetof(EatGameState, timeLeft) == 12 && sizeof(EatGameState) == 16,
              "the time left lies on the next four-byte boundary");
#endif
