#pragma once
/* The game camera. The core owns the camera's mode and drives it once per frame:
 * the mode's step writes the viewport's position and rotation, then the shakes are
 * layered on, and the frustum, the under-surface tint and the clip distances are
 * refreshed. It also places the camera when a map starts and tears it down when the
 * map is unloaded. Game thread only.
 *
 * Modes: 1 none (writes nothing), 2 dynamic (follows the player), 3 static (a fixed
 * view, usually a map camera setup), 4 random (a random place in the map each frame);
 * 0 only inside camera_init. */
#include "core1/vec3.h"
#include "core2/nc/camera_clip.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/nc/camera_fog.h"
#include "core2/nc/camera_script.h"
#include "core2/nc/camera_setups.h"
#include "core2/nc/camera_shake.h"
#include "core2/nc/camera_static.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum CameraMode {
    CAMERA_MODE_NONE = 1,
    CAMERA_MODE_DYNAMIC = 2,
    CAMERA_MODE_STATIC = 3,
    CAMERA_MODE_RANDOM = 4,
};

/* Switches the mode: leaves the current one and enters the new one, both even when
 * they are the same (so setting mode 3 again clears the static view). A change of
 * mode is a cut for frame interpolation. */
void camera_set_mode(int32_t mode);
int32_t camera_get_mode(void);
void camera_set_mode_dynamic(void);

/* A full immediate update: the dynamic camera snaps to its targets. */
void camera_update(void);
void camera_update_now(void);
/* Once per frame from the world update: as camera_update, but the mode's step runs
 * only while the world is active (or an immediate update runs). */
void camera_update_late(void);
/* True only while camera_update runs. */
bool camera_is_updating(void);
/* Told of every world state change; the world is active in state 2. */
void camera_set_world_state(int32_t oldState, int32_t newState);

/* Map load, before the map's setup data is read: every camera part reset, mode 2. */
void camera_init(void);
/* Map load, last: places the camera at the map's entrance (99: no start point). */
void camera_map_start(int32_t entrance);
/* Map unload: mode 1, the dynamic controller left, the clip probe marker freed. */
void camera_reset_mode_none(void);
/* Spawn-queue callback: spawns actor 102 at the camera's start view (two Vec3f
 * pointers: position and rotation). */
void camera_spawn_actor102(uintptr_t position, uintptr_t rotation);

/* Mode 4's enter, per-frame and leave actions. */
void camera_random_view_enter(void);
void camera_random_view_update(void);
void camera_random_view_leave(void);

/* View angles for an eye looking at target: pitch (negated, wrapped into [0, 360))
 * and yaw of the direction from target to eye, roll 0. */
void camera_angles_from_points(Vec3f* out, const Vec3f* target, const Vec3f* eye);

#ifdef __cplusplus
}
#endif
