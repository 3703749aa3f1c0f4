// The camera tools' hooks on the rotations the game authors for its fixed cameras.
#include "CameraTools.h"

#include "Enhancements/Events/PortEvents.h"
#include "Enhancements/PortFeature.h"
#include "InitRegistry.h"
#include "core1/math_trig.h"
#include "libquillon/bridge/eventbridge.h"

namespace {

// The capture has to run before the adjustment, and the adjustment after the other listeners:
// authoredRotation is then the raw value, and the offset goes on top of what the others made of
// it.
constexpr int32_t kCapturePriority = EVENT_PRIORITY_LOW;
constexpr int32_t kMapLoadPriority = EVENT_PRIORITY_NORMAL;
constexpr int32_t kAdjustPriority = EVENT_PRIORITY_HIGH;
constexpr const char* kSourceFile = "src/port/DevTools/CameraTools.cpp";

std::mutex sMutex;
LiveCameraCapture sCapture;
CameraAdjustments sAdjustments;

ListenerID sCaptureSlot = LISTENER_ID_NONE;
ListenerID sAdjustSlot = LISTENER_ID_NONE;
ListenerID sMapLoadSlot = LISTENER_ID_NONE;

RegisterInitFunc sHooksInit(CameraTools_RegisterHooks, {});

} // namespace

LiveCameraCapture& CameraTools_LiveCapture() {
    return sCapture;
}

CameraAdjustments& CameraTools_Adjustments() {
    return sAdjustments;
}

std::unique_lock<std::mutex> CameraTools_Lock() {
    // The caller owns the lock until the returned object goes. The mutex is not recursive and the
    // listeners take it too, so raising their events while holding it would deadlock the thread.
    return std::unique_lock(sMutex);
}

void CameraTools_CaptureAuthoredRotation(void* event) {
    const auto* args = static_cast<const CameraRotationAuthoredArgs*>(event);
    const std::lock_guard lock(sMutex);
    sCapture.hasAuthored = true;
    sCapture.source = args->source;
    sCapture.id = args->id;
    // Copied by value, because CameraTools_ApplyRotationAdjust later changes the pointed-to
    // rotation in place.
    sCapture.authoredRotation = *args->rotation;
    // A raiser without a position leaves the one captured before.
    if (args->position != nullptr) {
        sCapture.position = *args->position;
    }
}

void CameraTools_ApplyRotationAdjust(void* event) {
    auto* args = static_cast<CameraRotationAuthoredArgs*>(event);
    const std::lock_guard lock(sMutex);
    const auto found = sAdjustments.find(CameraAdjustKey { args->source, args->id });
    Vec3f& rotation = *args->rotation;
    // Taken before the offset is added, so the base and applied rotations differ by just the
    // offset, apart from wrapping.
    sCapture.baseRotation = rotation;
    if (found != sAdjustments.end()) {
        const Vec3f& offset = found->second.adjust;
        // The sum can leave the circle: 350 with an offset of 20 is 370, which wraps to 10.
        rotation.x = math_angle_wrap_360(offset.x + rotation.x);
        rotation.y = math_angle_wrap_360(offset.y + rotation.y);
        rotation.z = math_angle_wrap_360(offset.z + rotation.z);
    }
    // Also recorded when no offset is found; it then equals baseRotation.
    sCapture.appliedRotation = rotation;
}

void CameraTools_OnMapLoad(void*) {
    const std::lock_guard lock(sMutex);
    // Offsets are keyed by source and id, with no map in the key, so any left over would turn a
    // camera of the next map that shares both.
    sCapture = LiveCameraCapture {};
    sAdjustments.clear();
}

void CameraTools_RegisterHooks() {
    // Each slot drops the registration of the run before; before start-up registers
    // the port's events nothing is registered.
    PortFeature_Switch(&sCaptureSlot, PortEventIds::CameraRotationAuthored, CameraTools_CaptureAuthoredRotation,
                       kCapturePriority, true, kSourceFile, __LINE__);
    PortFeature_Switch(&sAdjustSlot, PortEventIds::CameraRotationAuthored, CameraTools_ApplyRotationAdjust,
                       kAdjustPriority, true, kSourceFile, __LINE__);
    PortFeature_Switch(&sMapLoadSlot, PortEventIds::OnMapLoad, CameraTools_OnMapLoad, kMapLoadPriority, true,
                       kSourceFile, __LINE__);
}
