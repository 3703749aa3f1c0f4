// The debug sequence runner and its demo hooks.
#include "DevSequences.h"

#include "Enhancements/Events/PortEvents.h"
#include "Enhancements/PortFeature.h"
#include "InitRegistry.h"
#include "core1/music.h"
#include "core2/gc/dialog.h"
#include "core2/gc/parade.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/map/demo.h"
#include "core2/map/world_reset.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"

#include <atomic>

namespace {

// Starts parades, endings, map changes and demos on request from a menu. A request is a single
// number in sPendingState, which RunPendingSequence polls on the frame event and hands to
// StartSequence once the game can accept it. The parade demo needs a second stage, so it puts a
// waiting state back into the same variable. The two other listeners adjust the world state only
// while a demo's map load is pending.
constexpr const char* kSourceFile = "src/port/DevTools/DevSequences.cpp";

// The numbers are the ones callers pass to DevSequences_SetState. SEQUENCE_DEMO_FIRST has to stay
// the highest, because each value from there up is taken as a demo number.
enum SequenceState : int32_t {
    SEQUENCE_NONE = 0,
    SEQUENCE_PARADE = 1,
    SEQUENCE_PARADE_FORCED = 2,
    SEQUENCE_PARADE_DEMO = 3,
    SEQUENCE_AWAIT_PARADE_DEMO = 4,
    SEQUENCE_ENDING = 5,
    SEQUENCE_ENDING_ALTERNATE = 6,
    SEQUENCE_QUEUED_MAP = 7,
    SEQUENCE_DEMO_FIRST = 8,
};

constexpr int32_t kParadeMode = 9;
constexpr int32_t kParadeGlobalFlag = 31;
constexpr int32_t kParadeDemoMap = 1;
constexpr int32_t kParadeDemoEntrance = 93;
constexpr int32_t kParadeActorId = 0x11C9;
constexpr int32_t kParadeActorArgument = 160;
constexpr float kParadeStepDelay = 1.0f;
constexpr int32_t kEndingMap = 149;
constexpr int32_t kEndingAlternateMap = 131;
constexpr int32_t kMapTransition = 1;
constexpr int32_t kMusicFadeStep = 5000;
constexpr int32_t kMusicFadeSlot = 11;

// Written by the menu (main thread), taken by the runner (game thread).
std::atomic<int32_t> sPendingState = SEQUENCE_NONE;
// Meaningful only together with SEQUENCE_QUEUED_MAP.
std::atomic<int32_t> sQueuedMap = 0;
// Set when the parade demo's steps are scheduled, cleared once the parade mode has ended.
// RunPendingSequence alone uses it, so it need not be atomic.
bool sParadeCleanupPending = false;
bool sDemoMapLoadPending = false;

ListenerID sRunnerListener = LISTENER_ID_NONE;
ListenerID sLevelResetListener = LISTENER_ID_NONE;
ListenerID sMapLoadListener = LISTENER_ID_NONE;

RegisterInitFunc sInit(RegisterDevSequences_Init, {});

// Adapts the dialog setter to the integer argument of a delayed call: 0 is off, anything else on.
void KeepDialogCamera(uint64_t keep) {
    dialog_set_keep_camera(keep != 0);
}

// All three steps share one delay, so the actor is spawned between off and on only if equal delays
// fire in the order they were queued. Keep this order.
void ScheduleParadeSteps() {
    delay_call_1(kParadeStepDelay, KeepDialogCamera, 0);
    delay_actor_spawn(kParadeStepDelay, kParadeActorId, kParadeActorArgument, nullptr);
    delay_call_1(kParadeStepDelay, KeepDialogCamera, 1);
}

void StartSequence(int32_t state) {
    switch (state) {
        case SEQUENCE_PARADE:
            credits_parade_start();
            break;
        case SEQUENCE_PARADE_FORCED:
            credits_parade_force_start();
            break;
        case SEQUENCE_PARADE_DEMO:
            demo_start_parade(kParadeDemoMap, kParadeDemoEntrance);
            // Starting the demo is only half of this sequence; the runner now waits for the parade
            // mode before it schedules the steps.
            sPendingState = SEQUENCE_AWAIT_PARADE_DEMO;
            break;
        case SEQUENCE_ENDING:
            gameloop_map_change_request(kEndingMap, 0, kMapTransition);
            break;
        case SEQUENCE_ENDING_ALTERNATE:
            gameloop_transition_request(1, 0);
            gameloop_map_change_request(kEndingAlternateMap, 0, kMapTransition);
            break;
        case SEQUENCE_QUEUED_MAP:
            gameloop_map_change_request(sQueuedMap, 0, kMapTransition);
            break;
        default:
            // State 8 plays demo position 0 and state 11 position 3. Lower numbers without a case
            // do nothing here.
            if (state >= SEQUENCE_DEMO_FIRST) {
                demo_position_set(state - SEQUENCE_DEMO_FIRST);
                demo_start_next();
                sDemoMapLoadPending = true;
            }
            break;
    }
}

void RunPendingSequence(void*) {
    // Comes before the early returns, so the clean-up also happens on frames without a request.
    // The flag is reset only after the parade mode has been left and no transition is running.
    if (sParadeCleanupPending && !transition_is_busy() && gameloop_mode_get() != kParadeMode) {
        sParadeCleanupPending = false;
        flags_global_set(kParadeGlobalFlag, 0);
    }
    const int32_t state = sPendingState;
    if (state == SEQUENCE_NONE || transition_is_busy()) {
        return;
    }
    // Handled before the level check and the music fade, which belong to starting a sequence, not
    // to waiting for one.
    if (state == SEQUENCE_AWAIT_PARADE_DEMO) {
        if (gameloop_mode_get() == kParadeMode) {
            ScheduleParadeSteps();
            sPendingState = SEQUENCE_NONE;
            sParadeCleanupPending = true;
        }
        return;
    }
    // The request stays pending and is tried again on the next frame.
    if (map_current_level() <= 0) {
        return;
    }
    // Cleared before StartSequence, because the parade demo stores its waiting state there;
    // clearing afterwards would wipe it.
    sPendingState = SEQUENCE_NONE;
    music_main_fade_request(0, kMusicFadeStep, kMusicFadeSlot);
    music_main_release();
    StartSequence(state);
}

void ClearEnteredFromHubForDemo(void*) {
    // Level resets outside a demo start keep their value.
    if (sDemoMapLoadPending) {
        world_entered_from_hub_set(false);
    }
}

void EndDemoMapLoad(void*) {
    sDemoMapLoadPending = false;
}

} // namespace

void RegisterDevSequences_Init(void) {
    PortFeature_Switch(&sRunnerListener, PortEventIds::GameFrameUpdate, RunPendingSequence, EVENT_PRIORITY_NORMAL,
                       true, kSourceFile, __LINE__);
    PortFeature_Switch(&sLevelResetListener, PortEventIds::OnLevelReset, ClearEnteredFromHubForDemo,
                       EVENT_PRIORITY_NORMAL, true, kSourceFile, __LINE__);
    PortFeature_Switch(&sMapLoadListener, PortEventIds::OnMapLoad, EndDemoMapLoad, EVENT_PRIORITY_NORMAL, true,
                       kSourceFile, __LINE__);
}

// The number is stored without a check. Passing 0 withdraws a request that the runner has not yet
// taken.
void DevSequences_SetState(int32_t state) {
    sPendingState = state;
}

void DevSequences_Queue(int32_t map) {
    // The map is stored before the state, so a runner that sees the new state also finds the new
    // map.
    sQueuedMap = map;
    sPendingState = SEQUENCE_QUEUED_MAP;
}
