#pragma once
/* The player module: makes the player's parts for a map, places the player at the map's
 * entrance, runs the parts every frame in a fixed order and tears them down at map
 * exit. Map start, the frame update, the draw and the end are declared in
 * core2/zv/player.h with the rest the world layer calls. Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where the player waits while it is not placed. */
#define PLAYER_VOID_POSITION (-16000.0f)

/* Resets every part of the player and loads the movement states. */
void player_init(void);
/* Places the player at an entrance's point and gives it its first state. */
void player_spawn_at(int32_t entrance, const Vec3i* point);
/* The carried-over timers started and the first movement state entered: the hub
 * entry's request when the world was entered from the hub, else the form's idle. */
void player_state_start(void);
/* The end of the walk from an entrance's doorway: the form's idle state, the stored
 * flag and the spawn flags cleared. */
struct ActorMarker;
void player_state_default_callback(struct ActorMarker* marker);
/* The per-frame update itself (player_frame_update gates it). */
void player_update(void);
void player_shutdown(void);
void player_relocate(void);

/* Run once at the end of the next update. */
void player_post_update_set(void (*callback)(void));
void player_hidden_set(bool hidden);
void player_visible_set(void);
void player_visible_clear(void);
bool player_present(void);
bool player_visible(void);
bool player_hidden(void);
/* Places the player at a point without a state change. */
void player_respawn_at(const Vec3f* point);

/* The snapshot entrance 99 returns to. */
void player_pose_snapshot(void);
void player_pose_snapshot_set(const Vec3f* point, float yaw, int32_t entryKind);
/* The entrance the player was last placed through. */
int32_t player_snapshot_value_get(void);
/* Arms a pose restore count map starts from now, at the current position and angles. */
void player_spawn_hook(uint8_t count);

/* The model asset id of the current transformation (and map, for the normal form);
 * the asset fetched for it at map load (player_model_asset_load), null when the world was
 * entered from the hub. */
int32_t player_model_asset_choose(void);
void* player_model_asset_get(void);

#ifdef __cplusplus
}
#endif
