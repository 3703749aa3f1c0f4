/*
 * Holds a single view that the per-frame step copies to the viewport. Entering the mode zeroes
 * that view, so the functions that switch mode do it before they write; camera_static_look_at
 * switches nothing and only turns the stored view.
 */
#include "core2/nc/camera_static.h"

#include "core1/viewport.h"
#include "core2/nc/camera.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

namespace {

constexpr const char* kSourceFile = "src/core2/nc/staticCamera";
constexpr int32_t kAuthoredLine = 47;
// The source the port's listeners know a static setup's view by.
constexpr int32_t kSourceStaticSetup = 3;

struct StaticView {
    Vec3f position;
    Vec3f rotation;
};

StaticView sView;

} // namespace

void camera_static_enter(void) {
    sView = {};
}

void camera_static_apply(void) {
    viewport_position_set(&sView.position);
    viewport_rotation_set(&sView.rotation);
}

void camera_static_position_get(Vec3f* out) {
    *out = sView.position;
}

void camera_static_rotation_get(Vec3f* out) {
    *out = sView.rotation;
}

void camera_static_set(const Vec3f* position, const Vec3f* rotation) {
    // Has to precede the writes, because the mode's enter action clears sView.
    camera_set_mode(CAMERA_MODE_STATIC);
    sView.position = *position;
    sView.rotation = *rotation;
}

// The stored position serves as the eye, so it must be set beforehand.
void camera_static_look_at(const Vec3f* target) {
    camera_angles_from_points(&sView.rotation, target, &sView.position);
}

void camera_static_look_at_from(const Vec3f* position, const Vec3f* target) {
    camera_set_mode(CAMERA_MODE_STATIC);
    sView.position = *position;
    camera_static_look_at(target);
}

void camera_static_use_setup(int32_t n) {
    camera_set_mode(CAMERA_MODE_STATIC);
    // A pivot's or a dolly's record is read as a static setup's too; a zoom preset's is
    // too short to be.
    const auto* setup = static_cast<const CameraSetupStatic*>(camera_setup_get(n));
    // When this fails, sView keeps what the mode switch left in it, and the event below is raised
    // all the same.
    if (setup != nullptr && camera_setup_kind(n) != CAMERA_SETUP_ZOOM_PRESET) {
        sView.position = setup->position;
        sView.rotation = setup->pitchYawRoll;
    }
    // The event carries pointers into sView, so a listener's change to the rotation reaches the
    // viewport with the next camera_static_apply.
    CameraRotationAuthoredArgs args = { false, kSourceStaticSetup, n, &sView.position, &sView.rotation };
    EventSystemCallEvent(PortEventIds::CameraRotationAuthored, &args, kSourceFile, kAuthoredLine,
                         "src/core2/nc/staticCamera:47");
}
