/*
 * Keeps, animates and draws the model that stands for another player. Reset builds the nodes, the
 * model and the animation controller for the current transformation; PlayAnimation and SetSubrange
 * then steer the controller, Update steps it, and Draw poses and draws the model. RefreshModel
 * swaps the model alone when the transformation or the detail setting calls for another asset. A
 * missing controller or model is tolerated: the steps that need it are skipped.
 */
#include "DummyPlayer.h"

#include "core2/anim/animctrl.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/zv/playeranim.h"
#include "port/Game.h"
#include "port/Patches/GraphicsPatches.h"

#include <algorithm>
#include <cmath>

namespace {

// Body part slots.
constexpr size_t kLower = 0;
constexpr size_t kFeet = 1;
constexpr size_t kTurbos = 2;
constexpr size_t kUpper = 3;
constexpr size_t kBoots = 4;
constexpr size_t kWalrus = 5;

constexpr float kDrawLift = 2.0f;

void ApplyPoseBits(BonePose* pose, void* argument) {
    player_pose_wiggle(pose, static_cast<const DummyPlayer*>(argument)->poseBits);
}

// Maps a..b linearly onto c..d without clamping, so an x outside a..b lands outside c..d. An empty
// input range gives d instead of dividing by zero.
float Remap(float x, float a, float b, float c, float d) {
    if (a == b) {
        return d;
    }
    return c + (x - a) / (b - a) * (d - c);
}

// Selector values start at 1: with 7 steps, an eye of 0 gives 1, 0.5 gives 4 (4.5 rounded down)
// and 1 gives 8.
int32_t EyeSelector(float eye, float steps) {
    return static_cast<int32_t>(std::floor(1.0f + steps * eye));
}

} // namespace

DummyPlayer::~DummyPlayer() {
    FreeParts();
}

int32_t DummyPlayer::ModelAssetFor(int32_t transformation) {
    switch (transformation) {
    case 2:
        return 847;
    case 3:
        return 879;
    case 4:
        return 857;
    case 5:
        return 884;
    case 6:
        return 866;
    case 7:
        return 854;
    // Every value outside 2 to 7 lands here. The choice follows the detail setting, so a change of
    // that setting alone makes RefreshModel swap the model.
    default:
        return GraphicsPatches_GetDisableLod() != 0 ? 846 : 845;
    }
}

// Each pointer is cleared once its part is freed, so a repeated call frees nothing twice; both
// Reset and the destructor rely on this.
void DummyPlayer::FreeParts() {
    if (animation != nullptr) {
        anim_controller_free(animation);
        animation = nullptr;
    }
    if (nodes != nullptr) {
        model_nodes_free(nodes);
        nodes = nullptr;
    }
    if (model != nullptr) {
        asset_release(model);
        model = nullptr;
    }
}

// The transformation must be set before the call, since it picks the model. It is not reset here,
// and neither are the position, velocity, pose bits and colours.
void DummyPlayer::Reset() {
    FreeParts();
    alpha = 255;
    modelId = 0;
    nodes = model_nodes_new();
    secondPoint = {};
    drawOffset = {};
    oneShot = false;
    pitch = roll = yaw = 0.0f;
    active = true;
    scale = 1.0f;
    direction = 1;
    modelId = ModelAssetFor(transformation);
    model = asset_fetch_model(modelId);
    animation = anim_controller_new();
    if (animation != nullptr) {
        anim_controller_frameskip_set(animation, 0);
        anim_controller_blend_set(animation, 0);
        anim_controller_pose_callback_set(animation, ApplyPoseBits);
        // The controller keeps this pointer for its callback, so the puppet must stay at the same
        // address for as long as the controller exists.
        anim_controller_pose_callback_arg_set(animation, this);
        if (model != nullptr) {
            anim_controller_pose_update(animation, &position);
        }
    }
    updateType = 0;
    durationMin = 0.01f;
    durationMax = 100.0f;
    speedMap = { 0.0f, 1000.0f, 0.1f, 10.0f };
    scalable = false;
    durationScale = 1.0f;
    bodyParts = {};
    leftEye = rightEye = 0.0f;
}

void DummyPlayer::PlayAnimation(int32_t id, float duration, int32_t control, float start, float end, bool smooth) {
    if (animation == nullptr) {
        return;
    }
    anim_controller_reset(animation);
    anim_controller_blend_set(animation, smooth ? 1 : 0);
    anim_controller_anim_id_set(animation, id);
    anim_controller_duration_set(animation, duration);
    // A negative start counts as 0. The same value opens the range and sets the first phase, so
    // playback begins inside the range.
    const float from = start > 0.0f ? start : 0.0f;
    anim_controller_range_set(animation, from, end);
    anim_controller_start_phase_set(animation, from);
    anim_controller_mode_set(animation, control);
    anim_controller_start(animation);
}

// Changes the running animation without a reset or a start, keeping its id. The range begins at 0
// here, whatever start PlayAnimation was given.
void DummyPlayer::SetSubrange(float end, float duration) {
    if (animation == nullptr) {
        return;
    }
    anim_controller_range_set(animation, 0.0f, end);
    anim_controller_duration_set(animation, duration);
    anim_controller_mode_set(animation, 1);
}

void DummyPlayer::RefreshModel() {
    const int32_t wanted = ModelAssetFor(transformation);
    if (wanted == modelId) {
        return;
    }
    // Graphics work in flight may still read the old model, so it has to finish before the
    // release.
    Game_WaitGfxIdleIfGameThread(nullptr);
    if (model != nullptr) {
        asset_release(model);
    }
    modelId = wanted;
    model = asset_fetch_model(modelId);
}

float DummyPlayer::AnimationDuration() const {
    return animation != nullptr ? anim_controller_duration_get(animation) : 0.0f;
}

void DummyPlayer::Update() {
    if (animation == nullptr) {
        return;
    }
    float duration = anim_controller_duration_get(animation);
    if (updateType == PLAYER_ANIM_DURATION_HORIZONTAL) {
        const float s = scalable ? durationScale : 1.0f;
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
        // With Reset's values, a velocity of 300 in x and 400 in z is a speed of 500, halfway
        // through 0 to 1000, and gives 0.1 + 0.5 * 9.9 = 5.05. A scale of 2 doubles both ends of
        // the output and gives 10.1; the vertical case takes no scale.
        duration = Remap(speed, speedMap[0], speedMap[1], s * speedMap[2], s * speedMap[3]);
        // std::clamp needs a lower bound no greater than the upper one, so durationMin wins when
        // the two are crossed.
        duration = std::clamp(duration, durationMin, std::max(durationMin, durationMax));
    } else if (updateType == PLAYER_ANIM_DURATION_VERTICAL) {
        duration = Remap(std::fabs(velocity.y), speedMap[0], speedMap[1], speedMap[2], speedMap[3]);
        duration = std::clamp(duration, durationMin, std::max(durationMin, durationMax));
    }
    anim_controller_duration_set(animation, duration);
    anim_controller_update(animation);
}

void DummyPlayer::ApplyModelParts() const {
    // The selectors belong to the draw state, not to this puppet: without the clear, those set for
    // a previous model could carry over to one that sets fewer.
    model_draw_selectors_clear();
    const auto set = [](std::initializer_list<int32_t> slots, int32_t value) {
        for (const int32_t slot : slots) {
            model_draw_selector_set(slot, value);
        }
    };
    switch (modelId) {
    // Both detail variants use the same slots. Turbos and boots are stored from 0 but selected
    // from 1, hence the added 1.
    case 845:
    case 846:
        set({ 1, 9, 12, 15 }, bodyParts[kUpper]);
        set({ 2, 10, 13, 16 }, bodyParts[kFeet]);
        set({ 8, 11, 14, 17 }, bodyParts[kLower]);
        set({ 18, 19, 20, 21, 22, 23, 24, 25 }, bodyParts[kTurbos] + 1);
        set({ 34, 35, 36, 37, 38, 39, 40, 41 }, bodyParts[kBoots] + 1);
        set({ 27, 29, 31, 33 }, EyeSelector(leftEye, 7.0f));
        set({ 26, 28, 30, 32 }, EyeSelector(rightEye, 7.0f));
        break;
    case 857:
        set({ 3 }, bodyParts[kWalrus]);
        set({ 27 }, EyeSelector(leftEye, 5.0f));
        set({ 26 }, EyeSelector(rightEye, 5.0f));
        break;
    case 884:
        set({ 4, 5, 6, 7 }, bodyParts[kTurbos] + 1);
        set({ 27 }, EyeSelector(leftEye, 5.0f));
        set({ 26 }, EyeSelector(rightEye, 5.0f));
        break;
    case 847:
    case 879:
        set({ 27 }, EyeSelector(leftEye, 5.0f));
        set({ 26 }, EyeSelector(rightEye, 5.0f));
        break;
    case 854:
        set({ 1 }, EyeSelector(rightEye, 3.0f));
        break;
    default:
        break;
    }
}

void DummyPlayer::Draw(Gfx** gfx, Mtx** mtx, Vtx**) {
    if (!active || model == nullptr) {
        return;
    }
    // The lift and the offset affect only what is drawn; position itself stays as it was. The
    // pivot takes the offset but not the lift.
    Vec3f at = { position.x + drawOffset.x, position.y + kDrawLift + drawOffset.y, position.z + drawOffset.z };
    Vec3f pivot = { secondPoint.x + drawOffset.x, secondPoint.y + drawOffset.y, secondPoint.z + drawOffset.z };
    const Vec3f rotation = { pitch, yaw, roll };
    if (animation != nullptr) {
        anim_controller_pose_update(animation, &position);
    }
    ApplyModelParts();
    Vec3f light;
    player_light_color_get(&light);
    // Adding 0.5 before the cast rounds to the nearest whole number: 127.6 becomes 128, not 127.
    model_draw_colour_set(static_cast<int32_t>(light.x + 0.5f), static_cast<int32_t>(light.y + 0.5f),
                          static_cast<int32_t>(light.z + 0.5f), alpha);
    model_draw_scale_set(2.0f);
    model_draw_nodes_set(nodes);
    model_draw_mode_set(1);
    // Replaces the whole drawn position, lift and offset included, for one draw. The early return
    // above leaves the request pending until the puppet is really drawn.
    if (oneShot) {
        oneShot = false;
        at = oneShotPosition;
    }
    PlayerColors_RecolorTexture(ownerId, static_cast<uint32_t>(modelId), model, &colors);
    model_draw(gfx, mtx, &at, &rotation, scale, &pivot, model);
}
