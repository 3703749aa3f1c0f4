// When the game camera swings behind the player: while R is held (the game's way),
// always, or toggled by each press of R.
#include "port/Enhancements/Camera/FollowCamera.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/UI/Notification.h"

#include "core2/zv/playerinput.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

// Answers the game's question whether the camera should follow, according to one console variable.
// In the toggle mode OnFrame flips sToggled on each press of R, and OnBehaviour returns that
// state; in the always mode it returns true. With the value 0 neither listener is registered and
// the game decides by itself.
constexpr const char* kCVar = "gEnhancements.Camera.Follow";
constexpr int32_t kAlways = 1;
constexpr int32_t kToggleWithR = 2;
constexpr int32_t kBehaviourFollow = 5;
constexpr int32_t kButtonR = 3;
constexpr int32_t kNormalPlay = 3;

ListenerID sFrame = LISTENER_ID_NONE;
ListenerID sBehaviour = LISTENER_ID_NONE;
// Becomes true only in the toggle mode, the one in which OnFrame is registered.
bool sToggled = false;

bool InNormalPlay() {
    return GameServices_Get()->gameMode() == kNormalPlay;
}

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Outside normal play the result is not written, so the game's own decision stands there.
    if (args->behaviourId != kBehaviourFollow || !InNormalPlay()) {
        return;
    }
    *args->result = CVarGetInteger(kCVar, 0) == kAlways || sToggled;
}

void OnFrame(void*) {
    // 1 is the first frame of a press, so holding R flips the state once and not every frame.
    if (!InNormalPlay() || player_button_state(kButtonR) != 1) {
        return;
    }
    sToggled = !sToggled;
    Notification::Emit({ .prefix = "Follow Camera",
                         .prefixColor = ImVec4(0.5f, 0.5f, 1.0f, 1.0f),
                         .message = sToggled ? "on" : "off",
                         .messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f),
                         .suffix = "",
                         .suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f) });
}

} // namespace

void FollowCamera_Init(void) {
    const int32_t value = CVarGetInteger(kCVar, 0);
    // Forgotten on each change of mode; a toggle left on would make OnBehaviour answer true for
    // any later value other than 0.
    sToggled = false;
    PortFeature_Switch(&sFrame, PortEventIds::GameFrameUpdate, OnFrame, EVENT_PRIORITY_NORMAL, value == kToggleWithR,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sBehaviour, PortEventIds::VanillaBehavior, OnBehaviour, EVENT_PRIORITY_NORMAL, value != 0,
                       __FILE__, __LINE__);
}

namespace {

RegisterInitFunc sInit(FollowCamera_Init, { kCVar });

} // namespace
