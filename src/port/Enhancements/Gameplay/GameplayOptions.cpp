// The small gameplay options, each a single listener switched by its own variable:
// no shark in deep water, voices at normal pitch, slower race rivals and a longer
// pyramid countdown.
#include "port/Enhancements/Gameplay/GameplayOptions.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr int32_t kBehaviourSharkSpawn = 30;
constexpr int32_t kBehaviourQuickVoice = 33;
// A speed of 400 becomes 380.
constexpr float kRivalSpeedFactor = 0.95f;
constexpr int32_t kPyramidSeconds = 29;

bool IsOn(const char* key) {
    return CVarGetInteger(key, 0) != 0;
}

// The behaviour id is a template argument because a listener receives nothing but the event. Each
// instance is a plain function of its own, and it leaves the result alone for other ids, which
// arrive through the same event.
template <int32_t Id> void AnswerFalse(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == Id) {
        *args->result = false;
    }
}

// Scales the event's speed in place, so it must be registered once per event: two registrations
// would compound to 0.9025 instead of 0.95.
void SlowDown(void* event) {
    auto* args = static_cast<SpeedArgs*>(event);
    if (args->speed != nullptr) {
        *args->speed *= kRivalSpeedFactor;
    }
}

// Replaces the seconds outright, whatever they were, unlike SlowDown, which works from the value
// it is given.
void LengthenPyramidTimer(void* event) {
    auto* args = static_cast<WaterPyramidTimerArgs*>(event);
    if (args->seconds != nullptr) {
        *args->seconds = kPyramidSeconds;
    }
}

// One id per option lets each be switched without disturbing the others, even where two listen to
// the same event or share a handler.
ListenerID sShark = LISTENER_ID_NONE;
ListenerID sVoice = LISTENER_ID_NONE;
ListenerID sRace = LISTENER_ID_NONE;
ListenerID sDrasp = LISTENER_ID_NONE;
ListenerID sPyramid = LISTENER_ID_NONE;

} // namespace

void DisableMawkoSpawn_Init(void) {
    // The romhack test is made when this function runs, not when the event fires, so the listener
    // keeps its state until the next run.
    PortFeature_Switch(&sShark, PortEventIds::VanillaBehavior, AnswerFalse<kBehaviourSharkSpawn>, EVENT_PRIORITY_NORMAL,
                       IsOn("gEnhancements.Gameplay.DisableMawkoSpawn") && !GameConfig_IsRomhackActive(), __FILE__,
                       __LINE__);
}

void DisableVoicePitchShift_Init(void) {
    // No romhack test here, so this option works under a romhack too.
    PortFeature_Switch(&sVoice, PortEventIds::VanillaBehavior, AnswerFalse<kBehaviourQuickVoice>, EVENT_PRIORITY_NORMAL,
                       IsOn("gEnhancements.Gameplay.DisableVoicePitchShift"), __FILE__, __LINE__);
}

void EasierTundryRaces_Init(void) {
    PortFeature_Switch(&sRace, PortEventIds::OnTundryRaceSetSpeed, SlowDown, EVENT_PRIORITY_NORMAL,
                       IsOn("gEnhancements.Gameplay.EasierTundryRaces") && !GameConfig_IsRomhackActive(), __FILE__,
                       __LINE__);
}

// Shares SlowDown with the tundry races but has its own event, variable and id, so either can be
// on without the other.
void EasierMrDrasp_Init(void) {
    PortFeature_Switch(&sDrasp, PortEventIds::OnMrDraspSetSpeed, SlowDown, EVENT_PRIORITY_NORMAL,
                       IsOn("gEnhancements.Gameplay.EasierMrDrasp") && !GameConfig_IsRomhackActive(), __FILE__,
                       __LINE__);
}

void WaterPyramidTimer_Init(void) {
    PortFeature_Switch(&sPyramid, PortEventIds::OnWaterPyramidTimer, LengthenPyramidTimer, EVENT_PRIORITY_NORMAL,
                       IsOn("gEnhancements.Gameplay.WaterPyramidTimer") && !GameConfig_IsRomhackActive(), __FILE__,
                       __LINE__);
}

namespace {

// The key given here has to match the one the init function reads; with a different key, a change
// to the option would not be tied to its init function.
RegisterInitFunc sMawko(DisableMawkoSpawn_Init, { "gEnhancements.Gameplay.DisableMawkoSpawn" });
RegisterInitFunc sVoiceInit(DisableVoicePitchShift_Init, { "gEnhancements.Gameplay.DisableVoicePitchShift" });
RegisterInitFunc sRaceInit(EasierTundryRaces_Init, { "gEnhancements.Gameplay.EasierTundryRaces" });
RegisterInitFunc sDraspInit(EasierMrDrasp_Init, { "gEnhancements.Gameplay.EasierMrDrasp" });
RegisterInitFunc sPyramidInit(WaterPyramidTimer_Init, { "gEnhancements.Gameplay.WaterPyramidTimer" });

} // namespace
