#pragma once
/* Zobbly Wemple Mansion (level 10, code unit 3): the world's actor kinds, its egg
 * receivers with their world-wide counter, the talking toilet, the church organ duet
 * of map 28, the turning wall and the small props. The counter of receivers still to
 * fill lives in level flags and is set back by the world reset; the organ script's
 * state lives while the world's code is loaded and is cleared by its map hooks. Game
 * thread. */
#include "core2/actor/actor_record.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;
typedef struct PropObject PropObject;

/* The egg receivers (actor 37): each takes one egg; the fill that empties the
 * world's counter (of five) releases piece 99. take_egg answers whether the egg was
 * used up (false at a filled receiver). */
void overlay3_egg_receiver_update(ActorRecord* actor);
void overlay3_egg_receiver_predraw(ActorRecord* actor);
bool overlay3_egg_receiver_take_egg(ActorMarker* marker);
/* Receivers still to fill, 0 to 7. */
int32_t overlay3_receivers_left(void);

/* The talking toilet (actor 895): lets the player in only in transformation 3. */
void overlay3_toilet_update(ActorRecord* actor);
void overlay3_toilet_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay3_toilet_open(ActorMarker* marker);

/* The organ duet of map 28: the script, the ghost (actor 58) and the 24 floor keys
 * (prop objects of kind 4 spawned by the map's set-up). Stages: 0 inactive, 1 waiting,
 * 2 explaining, 3 duet, 4 failed, 5 verse 1 won, 6 verse 2 won, 7 done. */
void overlay3_organ_set_stage(int32_t stage);
int32_t overlay3_organ_stage(void);
int32_t overlay3_organ_verse(void);
int32_t overlay3_organ_lag(void);
/* The key the player must step on next; -1 outside a duet. */
int32_t overlay3_organ_expected_key(void);
/* 0 not the player's turn, 1 correct, 2 wrong (the player is knocked back). */
int32_t overlay3_organ_player_key(PropObject* key, int32_t keyNumber);
void overlay3_organ_ghost_key(int32_t keyNumber);
int32_t overlay3_organ_chord_offset(void);
/* Where key n of the ghost's own keyboard lies from the ghost's home. */
void overlay3_organ_key_offset(int32_t keyNumber, Vec3f* out);
/* Where floor key n stands. */
void overlay3_organ_floor_key_position(int32_t keyNumber, Vec3f* out);
void overlay3_organ_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t answer);
void overlay3_organ_ghost_update(ActorRecord* actor);
void overlay3_organ_ghost_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay3_organ_ghost_play_tune(ActorMarker* marker, int32_t verse);
void overlay3_organ_ghost_skip(ActorMarker* marker);
void overlay3_organ_ghost_fade_out(ActorMarker* marker);
/* The floor keys: init (kind and key number), per-frame update and draw. */
void overlay3_organ_key_init(void* key, PropObject* object, int32_t kind, int32_t keyNumber);
void overlay3_organ_key_update(void* key, PropObject* object, float dt);
void overlay3_organ_key_draw(PropObject* object, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay3_organ_key_light(void* key, PropObject* object);
void overlay3_organ_key_press(void* key, PropObject* object);

/* The shed's spelling challenge (map 36). Stages: 0 inactive, 1 waiting, 2
 * introduction, 3 running, 4 failed, 5 word spelled, 6 done. */
typedef struct ShedTile ShedTile;
void overlay3_shed_set_stage(int32_t stage);
int32_t overlay3_shed_stage(void);
/* Letters of the word spelled so far. */
int32_t overlay3_shed_progress(void);
/* The floor tile of mesh meshId; null for a mesh that is no tile. */
const ShedTile* overlay3_shed_tile(int32_t meshId);
void overlay3_shed_box_draw(PropObject* object, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The sleeping ghost (actor 57) of map 38 and its room's script: the room is quiet
 * (the piece there, the ghost asleep) until its creaking floor wakes the ghost or the
 * piece is taken. */
void overlay3_sleeper_update(ActorRecord* actor);
void overlay3_sleeper_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay3_sleeper_set_state(ActorRecord* actor, int32_t state);
bool overlay3_sleeper_piece_taken(void);
bool overlay3_sleeper_room_quiet(void);
bool overlay3_sleeper_may_leave(void);
void overlay3_sleeper_room_set(bool quiet);
void overlay3_sleeper_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t answer);

/* The turning wall (actor 276): map flag 0 turns it open for 14 seconds. */
void overlay3_turning_wall_update(ActorRecord* actor);

/* The small props: toppling props that fall over when hit inside their zone, a linked
 * breakable pair, a breakable absent while hidden item 6 is held and plain
 * collectibles. */
void overlay3_topple_update(ActorRecord* actor);
void overlay3_topple_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
bool overlay3_topple_zone_filter(ActorMarker* marker, ActorMarker* other);
float overlay3_topple_step(ActorRecord* actor, int32_t axis, int32_t direction, float angle);
void overlay3_flag46_breakable_update(ActorRecord* actor);
void overlay3_secret_item_prop_update(ActorRecord* actor);
void overlay3_collectible_update(ActorRecord* actor);

/* The portrait biter (actor 897) and the portraits it hangs (898, 900 to 904): spawn
 * numbers 51 to 55 choose portraits 900 to 904, any other 898. */
int32_t overlay3_portrait_kind(int32_t spawnNumber);
void overlay3_portrait_burst(ActorMarker* marker, float duration);
void overlay3_portrait_biter_debris(const Vec3f* point, int32_t count, int32_t sprite);
void overlay3_portrait_biter_update(ActorRecord* actor);
void overlay3_portrait_biter_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay3_portrait_update(ActorRecord* actor);
void overlay3_portrait_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The mansion critter (shared kind 846, filed by the level set-up): the shared
 * critter behaviour with this world's parameters; struck, it bursts into debris and
 * leaves a drop (actor 76) behind. */
void overlay3_critter_update(ActorRecord* actor);
void overlay3_critter_burst(ActorMarker* marker, ActorMarker* other, int32_t flag);

#ifdef __cplusplus
}
#endif
