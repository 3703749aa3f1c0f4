/*
 * Springs the camera toward a point 200 out from the player along the yaw it already has, then
 * springs its rotation toward a point above the player. The camera's own position decides the
 * side, so no yaw is stored between updates.
 */
#include "core2/nc/camera_follow_high.h"

#include "core1/math_trig.h"
#include "core2/nc/camera.h"
#include "core2/zv/player.h"

namespace {

constexpr float kRaise = 120.0f;
constexpr float kDistance = 200.0f;

float sAimHeight = 30.0f;

} // namespace

void player_camera_height_set(float height) {
    sAimHeight = height;
}

void camera_controller_default_springs(void) {
    camera_rotation_spring_set_params(4.0f, 16.0f);
    camera_spring_set_params(1.4f, 14.0f);
}

void camera_controller_follow_high(void) {
    Vec3f player;
    player_pos_get(&player);
    const Vec3f above = { player.x, player.y + kRaise, player.z };
    Vec3f eye;
    camera_position_get(&eye);
    float yaw = 0.0f;
    vec3f_yaw_between(&above, &eye, &yaw);
    Vec3f offset;
    vec3f_rotate_pitch_yaw_deg(&offset, 0.0f, yaw, 0.0f, 0.0f, kDistance);
    Vec3f target;
    vec3f_add(&target, &above, &offset);
    camera_spring_update(&target);
    // Read again because the spring has moved the camera.
    camera_position_get(&eye);
    const Vec3f aim = { player.x, player.y + sAimHeight, player.z };
    Vec3f rotation;
    camera_angles_from_points(&rotation, &aim, &eye);
    camera_rotation_spring_update(&rotation);
}
