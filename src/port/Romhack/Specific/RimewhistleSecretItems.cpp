// Rimewhistle's hidden-items page: its three items spin side by side, each before a
// camera of its own, and an item not yet found shows faded. It replaces the pause
// menu's own drawing of the items (behaviour 93).
#include "port/Romhack/Specific/RimewhistleInternal.h"

#include "core1/math_trig.h"
#include "core1/stopnjubb.h"
#include "core1/viewport.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Romhack/Shared/HackListen.h"

#include <algorithm>

namespace {

constexpr int32_t kHookSecretItems = 93;
constexpr int32_t kVariantSelectors = 6;
constexpr int32_t kNotFoundAlpha = 80;
constexpr float kCameraDistance = 1000.0f;

// One item: its rotation slot of the menu's angles and its spin in degrees a second,
// the camera's x, the draw's pivot height, roll and scale, and which of the menu's two
// models draws it.
struct ShownItem {
    int32_t item;
    int32_t slot;
    float speed;
    float cameraX;
    float pivotY;
    float roll;
    float scale;
    int32_t model;
};
constexpr ShownItem kShownItems[] = {
    { 5, 5, 79, -290, 100, 0, 0.8f, 0 },
    { 6, 6, -31, 290, 100, 0, 0.8f, 0 },
    { 7, 0, 79, 0, 0, 45, 1.0f, 1 },
};

ListenerID sListener = LISTENER_ID_NONE;

void DrawItem(const ShownItem& shown, int32_t alpha, int16_t* angles, void* const models[2], Gfx** gfx, Mtx** mtx) {
    FrameInterpolation_RecordOpenChild("rmw_snj", static_cast<uint64_t>(shown.item));
    int16_t& angle = angles[shown.slot];
    angle = static_cast<int16_t>(math_angle_wrap_360(angle + shown.speed * frametime_delta()));
    viewport_backup();
    viewport_position_set_xyz(shown.cameraX, 0.0f, kCameraDistance);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_update_frustum();
    viewport_setup(gfx, mtx);
    for (int32_t selector = 1; selector <= kVariantSelectors; selector++) {
        model_draw_selector_mask_set(selector, selector == shown.item ? 1 : 0);
    }
    model_draw_mode_set(0);
    model_draw_alpha_set(secretitem_has(shown.item, 0) ? alpha : std::min(alpha, kNotFoundAlpha));
    const Vec3f rotation = { 0.0f, static_cast<float>(angle), shown.roll };
    const Vec3f pivot = { 0.0f, shown.pivotY, 0.0f };
    if (void* model = models[shown.model]) {
        model_draw(gfx, mtx, nullptr, &rotation, shown.scale, &pivot, model);
    }
    viewport_restore();
    viewport_setup(gfx, mtx);
    FrameInterpolation_RecordCloseChild();
}

void OnSecretItems(void* event) {
    VanillaBehaviorArgs* args = HackListen_Behaviour(event, kHookSecretItems);
    if (args == nullptr) {
        return;
    }
    *args->result = false;
    auto* angles = static_cast<int16_t*>(PortEnhancements_ExtraPointer(args, 1));
    void* const models[2] = { PortEnhancements_ExtraPointer(args, 2), PortEnhancements_ExtraPointer(args, 3) };
    auto** gfx = static_cast<Gfx**>(PortEnhancements_ExtraPointer(args, 4));
    auto** mtx = static_cast<Mtx**>(PortEnhancements_ExtraPointer(args, 5));
    if (angles == nullptr || gfx == nullptr || mtx == nullptr) {
        return;
    }
    const int32_t alpha = PortEnhancements_ExtraInt(args, 0);
    for (const ShownItem& shown : kShownItems) {
        DrawItem(shown, alpha, angles, models, gfx, mtx);
    }
}

} // namespace

void Rimewhistle_RegisterSecretItems(void) {
    HackListen_On(&sListener, PortEventIds::VanillaBehavior, OnSecretItems, HACK_LISTENER_PRIORITY);
}
