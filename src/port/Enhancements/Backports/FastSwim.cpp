// Fast swimming: A held during the under-water strokes kicks the legs as well, and
// each stroke pushes 120 harder.
#include "port/Enhancements/Backports/Backports.h"

#include "port/Enhancements/Backports/BackportPose.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core2/state/frametime.h"
#include "core2/zv/movestate.h"
#include "core2/zv/playerinput.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <cmath>
#include <iterator>

namespace {

// Adds a leg kick and extra speed to the under-water stroke while A is held. OnFrame decides each
// frame whether the kick runs and installs or removes the KickLegs pose hook when that changes.
// sActive records that the hook is in, and OnStroke reads it to decide on the boost.
constexpr const char* kCVar = "gEnhancements.Backports.FastSwim";
constexpr int32_t kStrokeState = 44;
constexpr int32_t kKickAnimation = 113;
constexpr float kKickSeconds = 0.75f;
constexpr float kStrokeBoost = 120.0f;
constexpr int32_t kLegBones[] = { 6, 7, 10, 12, 14, 20, 21, 24, 26, 28 };

ListenerID sFrame = LISTENER_ID_NONE;
ListenerID sStroke = LISTENER_ID_NONE;
ListenerID sMapLoad = LISTENER_ID_NONE;
bool sActive = false;
// The kick's phase, in [0, 1).
float sPhase = 0.0f;
BonePose* sKick = nullptr;

void KickLegs(BonePose* pose, void*) {
    // Runs on its own clock, apart from the stroke's animation: a frame of 0.05 seconds adds about
    // 0.067, and a phase of 0.98 wraps to about 0.047.
    sPhase = std::fmod(sPhase + frametime_delta() / kKickSeconds, 1.0f);
    BackportPose_Sample(&sKick, kKickAnimation, sPhase);
    // Only the leg bones are replaced, so the rest of the body keeps the stroke.
    BackportPose_CopyBones(pose, sKick, kLegBones, std::size(kLegBones));
}

// Removes the hook only if it was installed, and can therefore be called at any time.
void Stop() {
    if (sActive) {
        BackportPose_Remove(KickLegs);
    }
    sActive = false;
    sPhase = 0.0f;
}

void OnFrame(void*) {
    // Releasing A and leaving the stroke state both end the kick on the next frame.
    const bool kicking = movestate_current() == kStrokeState && player_button_state(PLAYER_BUTTON_A) != 0;
    // Acts on the change alone; otherwise the hook would be installed again and the phase sent
    // back to 0 every frame.
    if (kicking && !sActive) {
        sActive = true;
        sPhase = 0.0f;
        BackportPose_Sample(&sKick, kKickAnimation, sPhase);
        BackportPose_Install(KickLegs);
    } else if (!kicking && sActive) {
        Stop();
    }
}

void OnStroke(void* event) {
    auto* args = static_cast<SpeedArgs*>(event);
    // Added on top of the speed the event carries, so a stroke of 300 becomes 420. It goes by the
    // state found in the last OnFrame.
    if (sActive && args->speed != nullptr) {
        *args->speed += kStrokeBoost;
    }
}

void OnMapLoad(void*) {
    Stop();
}

} // namespace

void FastSwim_Init(void) {
    // Takes out a running kick first, since with the frame listener off nothing would notice that
    // A was released.
    Stop();
    const bool on = CVarGetInteger(kCVar, 0) != 0;
    PortFeature_Switch(&sFrame, PortEventIds::GameFrameUpdate, OnFrame, EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
    PortFeature_Switch(&sStroke, PortEventIds::OnBeakSwimVelocitySet, OnStroke, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, OnMapLoad, EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
}

namespace {

RegisterInitFunc sInit(FastSwim_Init, { kCVar });

} // namespace
