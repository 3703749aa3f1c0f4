#pragma once
/* The player as the rest of the game queries and steers it. */
#include "core1/vec3.h"
#include "core2/zv/physics.h"
#include "core2/zv/splineops.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the player exists and is in play. */
bool player_in_play(void);
/* Whether the player's movement is its own (no cutscene or scripted control). */
bool player_movement_free(void);
/* The player's hurt immunity (3: cannot be hurt at all), and whether the current
 * movement state has an interrupt handler. */
int32_t player_hurt_immunity_get(void);
bool player_state_interruptible(void);
/* The point actors measure their distance to the player from. */
void player_pos_fetch(Vec3f* out);
/* The kind of the player's topmost lock, 0 when there is none. */
int32_t player_lock_kind_get(void);
/* Pushes a player lock of kind 1 to 3, or pops the topmost lock for 0. */
void player_lock_push_or_pop(int32_t kind);
/* The movement state that the current form enters after a movement request. */
int32_t movestate_by_form_a(void);
/* 0 on land, 1 swimming at the surface, 2 under water. */
int32_t player_water_mode(void);
/* Whether the player model is drawn, and the player's option byte. */
bool player_model_visible(void);
int32_t player_option_get(void);
typedef struct ActorMarker ActorMarker;
/* The player's marker in the prop grid; null before the player exists. */
ActorMarker* player_marker_get(void);
/* Whether the ground pound hit the ground this frame. */
bool buster_impact_get(void);
/* Sends movement interrupt n to the player's current movement state. */
int32_t player_interrupt(int32_t n);
/* Clears player flag n (0 to 27). */
void player_flag_clear(int32_t n);
/* The player's carry point: between the two hand nodes of its model. */
void player_node_pos(Vec3f* out);
/* The player's pitch, yaw and roll in degrees. */
void player_rotation_get(Vec3f* out);
/* New game: abilities, transformation and the values carried between maps. */
void player_carry_state_reset(void);


void player_pos_get(Vec3f* out);
/* The height of the floor under the player, as the ground probe found it. */
float player_floor_height_get(void);
/* The player's facing in degrees. */
float player_facing_get(void);
/* The movement class of the current state (0 to 13). */
int32_t player_movement_class(void);
bool player_flag_test(int32_t n);
/* Whether the camera pulls its near distance in toward the player: while the player's
 * model is shown (not in the first-person view). */
bool player_flag_2964_get(void);
/* Whether the ground that carries the player is of the kind: the ground probe's
 * contact status (4: a floor of the map's surface class 3). */
bool player_is_carry_kind(int32_t kind);
/* The player's contact word: 1 while the ground probe has the player on a floor, else 0. */
void player_wall_info_get(uint32_t* out);
/* The map's hazard test at the player's spot (player_in_hazard_water): true where the
 * ground or water hurts, which rules out diving. */
bool player_can_stand_here(void);
/* Water splash particles at the player for the vertical velocity. */
void player_splash_effect(float velocityY);
/* Pending exit override: the next map exit leads to map and exit. */
void player_exit_override_set(int32_t map, int32_t exit);
/* Hands the offset from the player to point to the player. */
void player_offset_to(const Vec3f* point);
/* Asks for transformation change n. */
bool player_interrupt_transform(int32_t n);

/* The player at map load and unload: model and start at the entrance. */
void player_model_asset_load(void);
void player_model_asset_release(void);
void player_map_start(void);
void player_end(void);
/* Per frame: the player update, the music timer and the draw. */
void player_frame_update(void);
void player_music_timer_check(void);
void player_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
typedef struct AnimController AnimController;
/* Told of every animation controller start; acts only for the player's. */
void player_anim_change_notify(AnimController* ctl);
/* Heap compaction step of the player. */
void player_relocate_step(void);
/* Whether the movement state is 65. */
bool player_state_is_65(void);
/* The timed player effect's steps: flags, timers, jingle, movement state, model and
 * ground modes, fixed camera, respawn. */
void player_flag_set(int32_t n);
void player_timer_set(int32_t n, float seconds);
bool player_timer_step(int32_t n);
void player_jingle_reset(void);
void player_model_mode_set(int32_t mode);
void player_camera_fixed_set(int32_t n);
/* When a dying state's timer runs out: the closing dialog on the first death of a
 * game, else the respawn (core2/zk/player_spawn.h). */
void player_death_respawn(void);

/* Clears the two timer values carried between maps. */
void player_saved_timers_clear(void);
/* Resets the player's music mode (and plays its track). */
void player_music_reset(void);
/* Puts the level music back unless the music mode is 3 or 5. */
void player_music_restore(void);
/* Music for player mode n. */
void player_music_mode_apply(int32_t mode);
/* Sends interrupt n with a point to the current movement state. */
int32_t player_interrupt_with_point(int32_t n, const Vec3f* point);
/* Enters the movement state the path routine chooses toward target. */
void player_state_from_path(const Vec3f* target);
/* The same with the move's value (seconds) and a callback that the movement state
 * runs with marker when the move ends. */
void player_state_from_path_with(const Vec3f* target, float value, void (*callback)(struct ActorMarker* marker),
                                 struct ActorMarker* marker);
/* The transformation id: 1 normal, 2 to 6 transformations, 7 special. */
int32_t player_transform_get_fwd(void);
/* A one-shot override for the next spawn on a map. */
void player_spawn_override_set(int32_t kind, float a, float b);

/* Whether movement state is one of the trot states. */
bool movestate_is_trot(int32_t state);
/* Whether movement state is one of the long-leg states. */
bool movestate_is_longleg(int32_t state);
/* The kind of the player's top lock; 0 when the player has none. */
int32_t player_lock_top_kind(void);
/* The button checks the camera code makes: C-left and C-right pressed with their camera
 * turns enabled, and C-up pressed where the first-person look is allowed. */
bool player_button_held10(void);
bool player_button_held13(void);
bool player_button_ability12(void);
/* The player camera state; the special camera mode. */
int32_t player_camera_state_get(void);
void player_camera_state_set(int32_t state);
void player_camera_special_set(int32_t mode);
/* The zoom level (1 to 3) and setting it. */
int32_t player_camera_request_get(void);
void player_camera_request_set(int32_t level);
/* What player countdown timer n has left, in seconds. */
float player_timer_get(int32_t n);
/* Plays sound on the player's effort slot at pitch and volume. */
void player_sound_param_set(int32_t sound, float pitch, int32_t volume);

/* The stick's magnitude (0 to 1) and its direction as a world yaw in degrees. */
float player_stick_magnitude_get(void);
float player_stick_world_yaw(void);
/* The surface mask of the player's ground probe: 0x400000 with at most one of the
 * bits 27 to 30. */
uint32_t player_collision_mask_get(void);
typedef struct ActorMarker ActorMarker;
/* The kind of harm the player deals to the marker (or to anything, for null) right
 * now: 0 none, 1 to 10 by the movement state. */
int32_t player_attack_kind(ActorMarker* marker);
/* Interrupt 31 (lose one health, hurt from ahead) with its argument; answers the
 * handler's result (2 = handled). */
int32_t player_interrupt31(int32_t argument);
/* Sends the player back after it left the map: a respawn, or the change to the
 * respawn map. */
void player_void_out(void);
/* Stops the player's step sound slot (it stays allocated). */
void player_step_stop(void);

#ifdef __cplusplus
}
#endif
