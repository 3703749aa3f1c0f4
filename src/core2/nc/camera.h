#pragma once
/* The game camera. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Camera shake, per axis (0 to 3): start with an amplitude and decay, set either,
 * trigger, read the amplitude, and ramp the amplitude from start to end over
 * seconds. */
void camera_shake_start(int32_t axis, float amplitude, float decay);
void camera_shake_set_amplitude(int32_t axis, float amplitude);
void camera_shake_set_decay(int32_t axis, float decay);
void camera_shake_trigger(int32_t axis);
float camera_shake_amplitude_get(int32_t axis);
void camera_shake_ramp_set(int32_t axis, float start, float end, float seconds);

/* The camera mode: 1, 2 dynamic, 3 static, 4 random; other values none. */
int32_t camera_get_mode(void);
/* Gives the view back to the player: the camera takes the current view and
 * re-enters its active controller. */
void camera_reset_to_player(void);
/* Switches to dynamic mode 2. */
void camera_set_mode_dynamic(void);
/* Switches to the static camera with the position and rotation of setup n. */
void camera_static_use_setup(int32_t n);
/* Switches to the static camera with this position and rotation. */
void camera_static_set(const Vec3f* position, const Vec3f* rotation);

/* Map load: the camera system reset, the set-ups read from the map's setup data and
 * the start at the entrance; map unload: the set-ups freed, the mode left, the script
 * ended. */
void camera_init(void);
void camera_setups_reset_flags(void);
struct SetupStream;
void camera_setups_load(struct SetupStream* stream);
void camera_map_start(void);
void camera_setups_clear(void);
void camera_setups_relocate(void);
void camera_reset_mode_none(void);
void camera_script_clear(void);

/* Per frame: the script end check and the late update after the world. */
void camera_script_end_check(void);
void camera_update_late(void);

/* Told of every world state change (old, new). */
void camera_set_world_mode(int32_t oldState, int32_t newState);
/* The near and far clip distances. */
void camera_get_clip_planes(float* nearDistance, float* farDistance);
/* The camera fog of the world pass. */
void camera_fog_draw_hook(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;
/* Switches the dynamic-camera controller kind (1 to 19). */
void camera_controller_select(int32_t kind);
/* Switches the dynamic camera on or off. */
void camera_dynamic_set_active(bool on);
/* The camera's trigger handlers: camera-zone triggers (event ids 22 to 41) and the
 * second trigger kind (event id 42). */
void camera_trigger_handler(NodeProp* node, ActorMarker* marker, int32_t argument);
void camera_trigger_handler_2(NodeProp* node, ActorMarker* marker, int32_t argument);

/* The dynamic camera's controller kind (the stick camera is 21). */
int32_t camera_controller_kind(void);
/* The dynamic camera's sub-kind. */
void camera_dynamic_set_kind(int32_t kind);
/* The position spring's two parameters. */
void camera_spring_set_params(float a, float b);
/* Recomputes the camera-to-target distance and direction and the stick-camera yaw. */
void camera_target_distance_update(void);
/* Stops the rotation spring. */
void camera_rotation_spring_clear(void);
/* Whether the current camera zone allows zoom level 3. */
bool camerazone_allows_zoom3(void);

/* The stick camera's yaw in degrees. */
float camera_stick_yaw_get(void);
void camera_stick_yaw_set(float degrees);
/* The camera's position; stored as the snapshot's end point. */
void camera_position_get(Vec3f* out);
void camera_snapshot_position(void);
/* The point the camera looks at, and the height it wants above it. */
void camera_target_get(Vec3f* out);
float camera_target_height(void);
/* The dynamic camera's distance parameter. */
float camera_height_param_get(void);
/* The snapshot's start point; moving the camera toward it on its spring. */
void camera_snapshot_target_set(const Vec3f* position);
void camera_spring_update(void);
/* Pushes the camera out of geometry; true when it had to. */
bool camera_collision_adjust(void);
/* The controllers' common follow step; 0 when the snapshot must be checked. */
int32_t camera_controller_follow(int32_t mode);
void camera_snapshot_check_passed(void);
/* The pitch and yaw that look from from at to (degrees); setting the camera's rotation. */
void camera_angles_to(const Vec3f* from, const Vec3f* to, Vec3f* out);
void camera_rotation_set(const Vec3f* rotation);

#ifdef __cplusplus
}
#endif
