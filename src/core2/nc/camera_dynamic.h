#pragma once
/* The dynamic camera (camera mode 2): the camera that follows the player. It keeps its
 * own position and rotation, moves them through one controller kind at a time and
 * copies them to the viewport at the end of every update. Every controller aims at
 * the focus point, a point on or above the player chosen by the focus kind, and
 * moves through the shared smoothing tools of camera_smoothing.h.
 *
 * Controller kinds: 1 behind, 3 swim, 4 flight, 5 launch, 6 wall check only,
 * 8 pivot setup, 10 turn, 11 follow, 12 high orbit, 13 high follow, 15 hold,
 * 16 fixed yaw, 17 dolly setup, 18 path, 19 swing; the port's 20 free look,
 * 21 stick camera and 22 aiming; 2, 7, 9 and 14 do nothing. Game thread. */
#include "core1/vec3.h"
#include "core2/nc/camera_smoothing.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;

/* Map load: every default, kind 1 selected. The per-frame step of mode 2. */
void camera_dynamic_init(void);
void camera_dynamic_update(void);
/* Switches the dynamic camera on or off; while off its update does nothing. */
void camera_dynamic_set_active(bool on);

/* Switches the controller kind: the current kind's leave action, then the new kind's
 * enter action; nothing when the kind is already current. */
void camera_controller_select(int32_t kind);
int32_t camera_controller_kind(void);
/* Runs the leave action of the current kind and sets kind 0. */
void camera_controller_leave(void);

/* Gives the view back to the player: the camera takes the viewport's view and
 * re-enters its controller kind, its springs at rest. */
void camera_reset_to_player(void);
/* For kinds 1, 3 and 11: places the viewport behind the player, then as
 * camera_reset_to_player. */
void camera_place_behind_player(void);

void camera_position_get(Vec3f* out);
void camera_position_set(const Vec3f* position);
void camera_rotation_get(Vec3f* out);
void camera_rotation_set(const Vec3f* rotation);
/* Holds the camera still at position and rotation: the previous position becomes the
 * same and the camera's motion stops (both springs' velocities, the turn's two
 * velocities, the swing's speed and any blend under way). */
void camera_hold_at(const Vec3f* position, const Vec3f* rotation);

/* The focus kind: 1 above the player's ground, 2 and 6 that point with the look-ahead,
 * 3 the player's carry point, 4 60 above the player, 5 the look-ahead point at 60
 * above the player. Default 2. */
void camera_dynamic_set_kind(int32_t kind);
int32_t camera_dynamic_get_kind(void);
void camera_dynamic_kind_reset(void);
/* The focus point for the current focus kind (other kinds leave out alone). */
void camera_target_get(Vec3f* out);
void camera_focus_get(Vec3f* out);
/* Focus kinds 1 and 2. */
void camera_focus_height_point(Vec3f* out);
void camera_focus_point(Vec3f* out);
/* View angles (roll 0) from eye to the focus point. */
void camera_look_at_focus(Vec3f* rotation, const Vec3f* eye);

/* The height the follow controllers move the camera toward: the target height above
 * the player's ground (or water surface), never below 55 above the camera's floor. */
float camera_target_height(void);
/* Follow distance, a second value kept with it, and the target height above the
 * ground; the follow distance alone. */
void camera_height_params_set(float distance, float second, float height);
float camera_height_param_get(void);
/* The look-ahead's lengths with the camera behind the player and facing it. */
void camera_lookahead_set(float nearValue, float farValue);
void camera_lookahead_reset(void);

/* The first-person view takes over the camera's result until it is left. */
void camera_first_person_enter(void);
void camera_first_person_leave(void);

/* Kind 3: the swim distance. Kind 4: gain, maximum speed and distance; the yaw gain
 * and step limit for flying (nonzero) or not. Kind 5: the launch direction. */
void camera_controller_set_param(float distance);
void camera_dynamic_set_distance_params(float gain, float maxSpeed, float distance);
void camera_dynamic_set_flight_mode(uint8_t flying);
void camera_launch_direction_set(const Vec3f* direction);

/* Kind 11: its yaw from the current view (also the stick camera's yaw), and the
 * snapshot of one update: start point, target point and the check that puts the
 * camera back at the start when a wall pushed it past it. */
void camera_target_distance_update(void);
float camera_stick_yaw_get(void);
void camera_stick_yaw_set(float degrees);
void camera_snapshot_position(void);
void camera_snapshot_target_set(const Vec3f* position);
void camera_snapshot_check_passed(void);

/* Kind 19: whether the swing's yaw is within 4 degrees of its target; turning its
 * target behind the player again. */
bool camera_controller_yaw_settled(void);
void camera_controller_face_player_back(void);

/* Kinds 8 and 17: load the pivot or dolly setup with that index of the map's camera
 * setups (another kind of setup is ignored). */
void camera_controller_load_setup_b(int32_t setup);
void camera_controller_load_setup_a(int32_t setup);
/* Kind 10: prepares a turn by angle degrees around the player and selects kind 10
 * when the first fifth of the arc is free; its done flag. */
bool camera_controller_pivot_update(float angle);
bool camera_controller_flag(void);

/* Kind 18: the map's path-camera triggers (event ids 22 to 41) and the trigger that
 * blocks them (event id 42); whether no path camera runs; the path state's reset. */
void camera_path_trigger(NodeProp* node, ActorMarker* marker, int32_t argument);
void camera_path_block(NodeProp* node, ActorMarker* marker, int32_t argument);
bool camera_controller_timer_done(void);
void camera_path_reset(void);

/* Whether the current camera zone allows zoom level 3. */
bool camerazone_allows_zoom3(void);

#ifdef __cplusplus
}
#endif
