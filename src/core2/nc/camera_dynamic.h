#pragma once
/* The dynamic camera (camera mode 2): its controller kinds, springs, snapshot and
 * focus point, and the operations the camera core and the port's control schemes
 * call on it. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;

/* Map load: every default, kind 1 selected. The per-frame step of mode 2. */
void camera_dynamic_init(void);
void camera_dynamic_update(void);
/* View angles (roll 0) from eye to the dynamic camera's focus point. */
void camera_look_at_focus(Vec3f* rotation, const Vec3f* eye);
/* Gives the view back to the player: the camera takes the current view and
 * re-enters its active controller. */
void camera_reset_to_player(void);
/* For the follow kinds: places the viewport behind the player, then as
 * camera_reset_to_player. */
void camera_place_behind_player(void);
/* Runs the leave action of the current controller kind and sets kind 0. */
void camera_controller_leave(void);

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

/* The controllers the player's camera choice drives: kind 10's turn around the
 * player (selected when the first fifth of the arc is free; answers that) and its
 * done flag; whether a path camera has run out; kind 19's settled yaw and its target
 * behind the player; kind 3's swim distance; the follow heights of the zoom levels;
 * a dolly setup into kind 17 (a) and a pivot setup into kind 8 (b). */
bool camera_controller_pivot_update(float angle);
bool camera_controller_flag(void);
bool camera_controller_timer_done(void);
bool camera_controller_yaw_settled(void);
void camera_controller_face_player_back(void);
void camera_controller_set_param(float value);
void camera_height_params_set(float distance, float second, float height);
void camera_controller_load_setup_a(int32_t setup);
void camera_controller_load_setup_b(int32_t setup);

#ifdef __cplusplus
}
#endif
