// The roll as the later game rolls: steered while it lasts, the body held in the
// curled pose from phase 0.6, and walking on at its end instead of slowing to a stand.
#include "port/Enhancements/Backports/Backports.h"

#include "port/Enhancements/Backports/BackportPose.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core2/anim/animctrl.h"
#include "core2/util/heading.h"
#include "core2/zv/facing.h"
#include "core2/zv/physics.h"
#include "core2/zv/playeranim.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <iterator>

namespace {

// Changes the roll through its start and update events and a pose hook. OnRollInit sets the
// steering modes, samples the curled pose and installs HoldCurled, which then overwrites some
// bones in the later part of the animation; OnRollUpdate chooses the state that follows. sActive
// records whether the hook is installed, and Stop takes it out on a map load and whenever the init
// function runs.
constexpr const char* kCVar = "gEnhancements.Backports.Roll";
constexpr int32_t kRollAnimation = 79;
constexpr float kCurledPhase = 0.6f;
constexpr float kRollEndPhase = 0.8011f;
constexpr float kRollSeconds = 0.9f;
constexpr int32_t kWalkOn = 32;
constexpr float kTurnRate = 300.0f;
constexpr float kTurnEase = 6.5f;
constexpr int32_t kCurledBones[] = { 8, 14, 16, 22, 28, 30 };

ListenerID sInit = LISTENER_ID_NONE;
ListenerID sUpdate = LISTENER_ID_NONE;
ListenerID sMapLoad = LISTENER_ID_NONE;
bool sActive = false;
BonePose* sCurled = nullptr;

void HoldCurled(BonePose* pose, void*) {
    // The hook takes itself out as soon as another animation plays, so a roll that is interrupted
    // needs no end event to release the pose.
    if (!player_anim_is(kRollAnimation)) {
        sActive = false;
        BackportPose_Remove(HoldCurled);
        return;
    }
    // Up to this phase the animation's own pose passes through; from it on, the listed bones are
    // frozen and the others keep moving.
    if (player_anim_phase_get() >= kCurledPhase) {
        BackportPose_CopyBones(pose, sCurled, kCurledBones, std::size(kCurledBones));
    }
}

void Stop() {
    if (sActive) {
        BackportPose_Remove(HoldCurled);
    }
    sActive = false;
}

void OnRollInit(void*) {
    heading_mode_set(HEADING_MODE_EASED_OWN_RATES);
    heading_rates_set(kTurnRate, kTurnEase);
    player_move_mode_set(FACING_MODE_STICK);
    player_ground_mode_set(GROUND_MODE_STEER_HEADING);
    // Sampled before the hook goes in, because HoldCurled copies from sCurled without a test.
    BackportPose_Sample(&sCurled, kRollAnimation, kCurledPhase);
    sActive = true;
    BackportPose_Install(HoldCurled);
}

void OnRollUpdate(void* event) {
    auto* args = static_cast<RollUpdateArgs*>(event);
    // True only on the update in which the phase passes the mark, so the next state is set once a
    // roll and the updates before it leave the game's choice alone.
    if (!player_anim_crossed(kRollEndPhase)) {
        return;
    }
    if (AnimController* animation = player_anim_controller_get(); animation != nullptr) {
        anim_controller_duration_set(animation, kRollSeconds);
    }
    if (args->nextState != nullptr) {
        *args->nextState = kWalkOn;
    }
}

void OnMapLoad(void*) {
    Stop();
}

} // namespace

void DuskleRoll_Init(void) {
    // Comes before the switching, so that turning the feature off in the middle of a roll also
    // removes the hook.
    Stop();
    const bool on = CVarGetInteger(kCVar, 0) != 0;
    PortFeature_Switch(&sInit, PortEventIds::OnRollInit, OnRollInit, EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
    PortFeature_Switch(&sUpdate, PortEventIds::OnRollUpdate, OnRollUpdate, EVENT_PRIORITY_NORMAL, on, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, OnMapLoad, EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
}

namespace {

RegisterInitFunc sRegistration(DuskleRoll_Init, { kCVar });

} // namespace
