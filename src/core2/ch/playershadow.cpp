// The player's shadow (shared kind 23).
#include "core2/ch/playershadow.h"

#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

namespace {

// Each update parks the actor 180 units from the player toward the camera, while the draw ignores
// that spot and builds its own from the player's x and z, the probed floor height and the floor's
// normal.
constexpr float kTowardCamera = 180.0f;
constexpr float kAboveFloor = 4.0f;
constexpr float kAboveFloorUnderWater = 8.0f;
constexpr int32_t kUnderWater = 2;
constexpr float kHighest = 300.0f;
constexpr float kScaleOnFloor = 0.43f;
constexpr float kScaleHigh = 0.28f;

void ShadowPredraw(void*) {
    model_draw_alpha_set(255);
    model_draw_mode_set(2);
}

} // namespace

float shadow_scale_for_height(float height) {
    // Heights outside 0 to 300 take the end values; 150 gives the midpoint, 0.355.
    return math_remap_clamped(height, 0.0f, kHighest, kScaleOnFloor, kScaleHigh);
}

void shadow_update(ActorRecord* actor) {
    marker_collidable_clear(actor);
    // Between the player and the camera, so the marker lies in the cubes the camera sees.
    Vec3f player;
    Vec3f camera;
    player_pos_get(&player);
    viewport_position_get(&camera);
    Vec3f toward;
    vec3f_sub(&toward, &camera, &player);
    vec3f_set_length(&toward, kTowardCamera);
    vec3f_add(&actor->position, &player, &toward);
}

void shadow_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    if (!player_in_play() || !player_model_visible() || player_option_get() == 0) {
        return;
    }
    ActorRecord* actor = marker_get_actor(marker);
    Vec3f player;
    player_pos_get(&player);
    const float floor = groundprobe_floor_height();
    // The lift is measured from the floor: with a floor at 100 the model is drawn at 104, or at
    // 108 in water mode 2.
    const float lift = player_water_mode() == kUnderWater ? kAboveFloorUnderWater : kAboveFloor;
    const Vec3f at = { player.x, floor + lift, player.z };
    Vec3f normal;
    groundprobe_floor_normal_get(&normal);
    float yaw;
    Vec3f tilt = {};
    vec3f_yaw_and_tilt(&normal, &yaw, &tilt);
    // The floor's normal supplies the pitch and yaw, so the flat model lies along a slope; the
    // roll comes from the actor.
    const Vec3f rotation = { tilt.x, yaw, actor->roll };
    model_draw_predraw_hook_set(ShadowPredraw, nullptr);
    // The scale uses the height above the bare floor, without the lift.
    model_draw(gfx, mtx, &at, &rotation, shadow_scale_for_height(player.y - floor), nullptr, marker_model_get(marker));
}

const ActorDescriptor gSharedKind23 = {
    0x32, 0x17, 0x3BF, 1, nullptr, shadow_update, actor_path_step, shadow_draw, 0, 0, 0.0f, 0
};
