#pragma once
/* The starting area (level code 11): its actor kinds, the move teacher and his two
 * lesson controllers, the vegetable enemies, the living rocks and the scenery, the
 * flow objects and the return trigger. The four ability and flag routines below are
 * also called by the port (enhancements, randomizer, co-op). Game thread. */
#include "core2/actor/actor_record.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* Whether any of the nine starting abilities (15, 4, 12, 11, 0, 10, 7, 8, 5) is learned. */
bool overlay11_has_start_abilities(void);
/* Ability 3 learned and the first-use hints 0, 1, 2, 3, 4, 5, 11, 12 and 10 shown. */
void overlay11_grant_tutorial_moves(void);
/* The nine starting abilities learned, the tutorial moves, map flag 3 and the attack
 * lesson's end. */
void overlay11_grant_start_abilities(void);
/* Map flags 1, 3, 2, 12 and 15 set and the attack lesson's end. */
void overlay11_set_tutorial_flags(void);

/* The move teacher (actor 299): his update, state change, talk and callbacks. */
void overlay11_teacher_update(ActorRecord* actor);
void overlay11_teacher_set_state(ActorRecord* actor, int32_t state);
void overlay11_teacher_talk(ActorRecord* actor);
void overlay11_teacher_lesson_text(ActorRecord* actor, int32_t* text, int32_t* flags);
void overlay11_teacher_camera(ActorRecord* actor);
void overlay11_teacher_text_closed(ActorMarker* marker, int32_t textId, int8_t answer);
void overlay11_teacher_text_event(ActorMarker* marker, int32_t textId, int8_t code);
void overlay11_teacher_free(ActorRecord* actor);
void overlay11_teacher_spawn_hill(uintptr_t marker);

/* The attack lesson (actor 359) and the jump lesson (actor 953). */
void overlay11_attack_lesson_update(ActorRecord* actor);
void overlay11_attack_lesson_set_state(ActorRecord* actor, int32_t state);
void overlay11_attack_lesson_spawn_vegetable(ActorRecord* actor, int32_t stage);
ActorRecord* overlay11_attack_lesson_vegetable_spawned(ActorMarker* controller, int32_t actorId);
bool overlay11_attack_moves_known(void);
/* Sets the done bit of the attack-lesson controller; nothing without one. */
void overlay11_attack_lesson_finish(void);
void overlay11_jump_lesson_update(ActorRecord* actor);
void overlay11_jump_lesson_set_state(ActorRecord* actor, int32_t state);

/* The vegetables (actors 356-358 and 877-879). */
void vegetables_update(ActorRecord* actor);
void vegetables_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void vegetables_die(ActorRecord* actor);
/* The vegetable's link to its lesson: the controller's marker, stage 1 for a lesson
 * vegetable, and the kill-counter bit (a vegetable with it drops bonus piece 23). */
void vegetables_lesson_link(ActorRecord* actor, ActorMarker* controller, bool killCounter);

/* The living rocks (actor 367), their counter (366), the game-select props (408-410)
 * and the post-game actor (970). */
void dolmo_update(ActorRecord* actor);
void dolmo_counter_update(ActorRecord* actor);
void dolmo_smash(ActorRecord* actor);
bool dolmo_counter_decrement(ActorMarker* counter);
void overlay11_slot_prop_update(ActorRecord* actor);
void overlay11_actor970_update(ActorRecord* actor);
/* The model point of each game-select prop (marker kinds 225 to 227), for the
 * game-select screen's camera. */
extern Vec3f gGameSelectPoints[3];

/* A flow-object emitter: it travels its path (direction +1, 0 or -1) and releases
 * elements while the player is near (nearPlayer). */
typedef struct FlowEmitter {
    int32_t direction;
    int32_t nearPlayer;
    int32_t spawnsLeft;
    Vec3f position;
    float speed;
    int32_t path;
    float directionTimer;
    float backStepTimer;
    float spawnTimer;
    float t;
} FlowEmitter;

/* The flow objects' steering of one element (a record of the module) and the draw of
 * an element's marker. The map load, world update and map unload call the flow
 * objects' init, update and free (core2/level/overlay.h). */
void overlay11_flow_element_steer(void* element);
void overlay11_flow_element_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* A path parameter carried back into [0, 1): below 0 it comes back from the far end. */
float overlay11_flow_wrap_t(float t);
/* The emitters in path-marker order and the elements released so far. */
int32_t overlay11_flow_emitters_count(void);
const FlowEmitter* overlay11_flow_emitter_get(int32_t n);
int32_t overlay11_flow_elements_count(void);

/* The return trigger (actor 957). */
void overlay11_return_trigger_update(ActorRecord* actor);
void overlay11_return_trigger_done(ActorMarker* marker);

#ifdef __cplusplus
}
#endif
