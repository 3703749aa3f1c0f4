#pragma once
/* Quasbi's Valley (level 7, code unit 4): the world's actor kinds and the operations the
 * rest of the game reaches. The world keeps one block across its maps, the five rising
 * gates' markers, cleared by overlay4_reset_state at every map start of the world. The
 * water step of the pyramid (0 to 3) lives in the saved progress bits 248-249.
 * Game thread; nothing here logs, and a missing actor or node skips its step. */
#include "core2/actor/actor_record.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* The empty handler of kinds without code of their own, and the draw that skips state 1. */
void overlay4_stub_empty(ActorRecord* actor);
void overlay4_skip_state1_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The flag-driven doors, lifts and timers (map flags 2 to 6, 13 and 16 of their map). A
 * listener of "OnWaterPyramidTimer" may change the door's seconds; they are kept to 1
 * to 42, so the door's 10-bit frame counter and the HUD agree. */
void overlay4_slab_update(ActorRecord* actor);
void overlay4_lift_update(ActorRecord* actor);
void overlay4_timed_door_update(ActorRecord* actor);
void overlay4_rising_door_update(ActorRecord* actor);
void overlay4_drop_gate_update(ActorRecord* actor);
void overlay4_flag3_timer_update(ActorRecord* actor);
void overlay4_flag5_marker_update(ActorRecord* actor);
void overlay4_flag13_marker_update(ActorRecord* actor);
void overlay4_flag6_timer_update(ActorRecord* actor);
void overlay4_coffin_prop_update(ActorRecord* actor);
void overlay4_secret_egg_update(ActorRecord* actor);
/* The seconds a listener asked for, kept to what the door can count. */
int32_t overlay4_timer_seconds_clamp(int32_t seconds);
/* A path step that keeps the actor's yaw, pitch and roll. */
void overlay4_path_step_keep_rotation(ActorRecord* actor);

/* The water steps of the pyramid: the surface (actor 797), the three sliding gates
 * (actors 645 to 647, one per step) and the floor plate (actor 648) that sets the
 * current gate sliding while the player stands on it. A gate breaks at its third hit,
 * raises the water one step at once and writes the step 3.5 s later. */
int32_t overlay4_water_step_get(void);
/* The surface's height at water step s: s / 3 x 1050 + 1375. */
float overlay4_water_height(int32_t step);
void overlay4_water_level_update(ActorRecord* actor);
void overlay4_water_level_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay4_water_level_raise(ActorMarker* surface, int32_t step);
void overlay4_water_gate_update(ActorRecord* actor);
void overlay4_water_gate_set_state(ActorRecord* actor, int32_t state);
void overlay4_water_gate_free(ActorRecord* actor);
/* A projectile reached a gate (marker kind 187): the hit counts while the gate slides. */
void overlay4_water_gate_hit(ActorMarker* gate);
void overlay4_plate_update(ActorRecord* actor);
void overlay4_plate_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
bool overlay4_plate_is_held(void);

/* The five rising gates of the valley (actor 327): gate n rises after gate n - 1 was
 * passed, in an order shuffled at every visit; map flags 7 to 11 count the passes and
 * the fifth pass gives puzzle piece 70. */
void overlay4_gate_update(ActorRecord* actor);
void overlay4_gate_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Gate n's marker (1 to 5; null when not registered this visit) and the camera script of
 * the rise after gate n (1 to 4; 0 outside). */
ActorMarker* overlay4_gate_marker(int32_t n);
int32_t overlay4_gate_camera_script(int32_t n);

/* The statue and its two egg targets (warp-table handlers 7 and 8). */
void overlay4_statue_update(ActorRecord* actor);
void overlay4_egg_target_a(NodeProp* trigger, ActorMarker* projectile);
void overlay4_egg_target_b(NodeProp* trigger, ActorMarker* projectile);

/* Quasbi under the boulder (302), the load on his back (303) and the boulder (304). */
void overlay4_quasbi1_update(ActorRecord* actor);
void overlay4_quasbi1_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay4_quasbi1_load_update(ActorRecord* actor);
void overlay4_boulder_update(ActorRecord* actor);
void overlay4_boulder_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
bool overlay4_boulder_is_breaking(void);
/* Quasbi's second meeting (305) and the watcher (306). */
void overlay4_quasbi2_update(ActorRecord* actor);
void overlay4_quasbi2_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay4_watcher_update(ActorRecord* actor);
void overlay4_watcher_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Quasbi's third meeting (309). */
void quasbi3_update(ActorRecord* actor);
void quasbi3_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The kinds of the world's second part: the snake charmer's chamber, the shadows and
 * flyers, the lid and the coffin, the stomper, the hand in the sand, the water room and
 * the sand puffs. */
void overlay4_basket_pop_update(ActorRecord* actor);
/* The lid (282) opens when the player comes within 500 on its opening side and shuts
 * once the player is beyond 700; the coffin (580) opens 33 frames after progress flag
 * 163 and stands open with progress flag 164. */
void overlay4_switch_lid_update(ActorRecord* actor);
void overlay4_switch_lid_init(ActorRecord* actor);
void overlay4_coffin_update(ActorRecord* actor);
/* The path riders and their ground shadows (290): the flyer (281) makes one trip along
 * its path each time its linked pot sets its moving word, firing while it moves and on
 * screen; the phantom (291) flickers out over 45 frames when its path pauses it at a
 * node, waits there unseen and flickers back in. Each spawns its shadow through the
 * spawn queue (the argument is its marker) and keeps the shadow's marker as its owner. */
void overlay4_shadow_update(ActorRecord* actor);
void overlay4_shadow_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay4_flyer_spawn_shadow(uintptr_t marker);
void overlay4_phantom_spawn_shadow(uintptr_t marker);
void overlay4_charmer_update(ActorRecord* actor);
void overlay4_target_mover_update(ActorRecord* actor);
void overlay4_target_mover_path_update(ActorRecord* actor);
void overlay4_phantom_update(ActorRecord* actor);
void overlay4_phantom_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay4_flyer_update(ActorRecord* actor);
void overlay4_flyer_path_update(ActorRecord* actor);
void overlay4_flyer_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay4_stomper_update(ActorRecord* actor);
void overlay4_hand_update(ActorRecord* actor);
void overlay4_sand_cloud_update(ActorRecord* actor);
void overlay4_sand_cloud_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay4_basket_snake_update(ActorRecord* actor);
void overlay4_basket_snake_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay4_pot_update(ActorRecord* actor);
void overlay4_sand_puffs_update(ActorRecord* actor);
void overlay4_water_room_update(ActorRecord* actor);

/* The snake charmer's chamber: the world counter of hits on the moving target (285;
 * target 5, its path speed 100 + 40 a hit), the charmer (283) who explains the first
 * time and plays once it is reached, the snake (284) that then rises 33 frames later
 * and stays up 295 frames to be climbed, the basket creature (484) that pops on his
 * notes, and the pots (289) that, hit, send their linked flyer on one trip. */
void overlay4_counter_set(int32_t value);
bool overlay4_charmer_done_signal(void);
void overlay4_charmer_done_signal_set(bool done);
void overlay4_basket_pop_signal(void);
void overlay4_basket_raise_signal_set(void);
void overlay4_basket_raise_signal_clear(void);
void overlay4_charmer_finish(ActorRecord* charmer);
void overlay4_charmer_play_cb(ActorMarker* marker, int32_t textId, int8_t answer);
void overlay4_basket_snake_rest(ActorRecord* snake);
void overlay4_basket_snake_sound_release(ActorRecord* snake);
void overlay4_basket_pop_rest(ActorRecord* pop);
bool overlay4_pot_can_be_hit(ActorMarker* pot);
void overlay4_pot_hit(ActorMarker* pot);

/* The charging stomper (288): 1 home, 2 waking, 3 charging, 4 face-off, 5 stomp, 6
 * recovering, 7 re-charge, 8 stopped, 9 smashed, 10 dying (removed 240 frames on). Its
 * marker's collision callbacks: bumped, hit, smashed. */
void overlay4_stomper_charge(ActorRecord* stomper);
void overlay4_stomper_bumped(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay4_stomper_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay4_stomper_smashed(ActorMarker* marker, ActorMarker* other, int32_t flag);
struct ParticleEmitter;
void overlay4_stomper_dust_setup(struct ParticleEmitter* emitter, const Vec3f* point);
void overlay4_stomper_dust_small(const Vec3f* point, int32_t n);
void overlay4_stomper_dust_big(const Vec3f* point, int32_t n);
void overlay4_stomper_rocks(const Vec3f* point, int32_t n);

/* The hand in the sand (280) and its sand cloud (286): the hand rises with piece 62
 * when the player comes within the ring 1380 to 1560, sinks back with it after the
 * player has stayed within 600 for a closeness of 12 (+4 a frame, +1 in movement class
 * 6), and once the piece is taken speaks and sinks away for good. The cloud mirrors
 * the hand's state (3 while the hand speaks) and goes with it. */
struct ParticleEmitter;
int32_t overlay4_hand_state_get(void);
void overlay4_hand_gone_set(bool gone);
bool overlay4_hand_gone(void);
void overlay4_hand_piece_spawned(ActorRecord* piece, void* handMarker);
void overlay4_hand_piece_taken(ActorRecord* hand);
void overlay4_hand_dialog_closed(ActorMarker* marker, int32_t textId, int8_t answer);
void overlay4_hand_music_duck(void);
/* Sand dust: the emitter's look at point, and a burst of n particles there. */
void overlay4_dust_emitter_setup(struct ParticleEmitter* emitter, const Vec3f* point);
void overlay4_dust_burst(const Vec3f* point, int32_t n);

/* The timed chamber of the water pyramid (controller 793): states 0 done, 1 waiting,
 * 2 running (59 s on item counter 0), 3 time over, 4 floor dropping, 5 safe, 6 player
 * held high. Every entry into state 2 shuts the door and restarts the countdown. */
void overlay4_water_room_set_state(ActorRecord* room, int32_t state);
/* The delayed form: the controller's marker and the state. */
void overlay4_water_room_set_state_cb(uint64_t marker, uint64_t state);
void overlay4_water_room_free(ActorRecord* room);

/* The pyramid's change once piece 66 is collected in map 21: the map-21 scene (stages
 * 0 none, 1 waiting for the piece, 2 scene, 3 leaving for map 18 with level flag 6),
 * the level-flag-6 scene in the valley (0 none, 1 scene, 2 leaving for map 21 by
 * entrance 1) and the valley's own short movement when the piece comes another way. */
void overlay4_map21_set_stage(int32_t stage);
int32_t overlay4_map21_stage(void);
void overlay4_map21_door_anim(void);
void overlay4_flag6_set_stage(int32_t stage);
int32_t overlay4_flag6_stage(void);

/* The tile-matching game of map 19, run by its level hooks: stages 0 off, 1 armed, 2
 * running, 3 lost, 4 won; the countdown is item counter 0 while item counter 6 is 1.
 * With global flag 2 (the hub's board game) it starts at once on global flag 3, runs
 * 4499 sixtieths instead of 5999 and answers in global flags 3 and 5 instead of giving
 * piece 64. */
struct EnvMover;
void overlay4_tiles_set_stage(int32_t stage);
int32_t overlay4_tiles_stage(void);
int32_t overlay4_tiles_pairs(void);
/* The picture under tile tileId (400 to 415), -1 for another id. */
int32_t overlay4_tiles_picture(int32_t tileId);
/* Piece 64 at (0, 100, 0). */
void overlay4_tiles_award(void);
/* The motion callback of a turning tile: the flip sound as it starts, the land sound
 * as it ends. */
void overlay4_tiles_flip_sound(struct EnvMover* tile, int32_t motionState);
void overlay4_tiles_land_sound(struct EnvMover* tile, int32_t motionState);

/* The critter of the tile floor (shared kind 847); on map 19 it drops honeycomb
 * bundle 28 when the turned tile is the one under it, or when the game is won with
 * the player within 250. */
void overlay4_critter_update(ActorRecord* actor);
void overlay4_critter_knocked(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay4_critter_smashed(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay4_critter_drop_comb(ActorMarker* marker);
void overlay4_critter_tile_flipped(ActorMarker* marker, int32_t tileId);

#ifdef __cplusplus
}
#endif
