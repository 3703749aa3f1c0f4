// The engine's timed event: once both halves of the engine are stopped, a delay of
// 6.5 seconds, then a 65-second countdown in which the engine stays stopped; at its
// end the engine runs again. Leaving the level during the countdown ends the event
// until the next world reset.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core2/hud/hudcounters.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"

using namespace bay;

namespace {

enum EventStage : uint8_t {
    kIdle = 0,
    kDelay = 1,
    kCountdown = 2,
    kLeft = 4,
};

constexpr int32_t kCountdownItem = 3;
constexpr int32_t kRunningItem = 9;
constexpr int32_t kCountdownFrames = 3899;
constexpr int32_t kCounter = 3;
constexpr float kStartDelay = 6.5f;
constexpr int32_t kPiece = 87;
constexpr int32_t kRestartText = 2973;

uint8_t sStage = kIdle;
float sDelay = 0.0f;

void StartCountdown() {
    gamestate_item_set(kCountdownItem, kCountdownFrames);
    gamestate_item_set(kRunningItem, 1);
}

void EngineRuns() {
    flags_level_set(kFirstHalfFlag, 0);
    flags_level_set(kSecondHalfFlag, 0);
    gamestate_item_set(kRunningItem, 0);
}

void HideCounter(uint64_t counter) {
    hud_counter_hide(static_cast<int32_t>(counter));
}

} // namespace

void overlay8_reset_state(void) {
    sDelay = 0.0f;
    sStage = kIdle;
}

void overlay8_event_end(void) {
    if (sStage != kCountdown) {
        return;
    }
    sDelay = 0.0f;
    EngineRuns();
    hud_counter_hide(kCounter);
    sStage = kLeft;
}

void overlay8_event_restart_timer(void) {
    if (sStage == kCountdown) {
        sDelay = 0.0f;
        StartCountdown();
    }
}

int32_t overlay8_event_stage(void) {
    return sStage;
}

void overlay8_event_update(void) {
    if (sStage == kIdle && flags_level_get(kFirstHalfFlag) && flags_level_get(kSecondHalfFlag)) {
        sDelay = kStartDelay;
        sStage = kDelay;
    }
    if (sStage == kDelay) {
        sDelay -= frametime_delta();
        if (sDelay <= 0.0f) {
            StartCountdown();
            sStage = kCountdown;
        }
    }
    if (sStage == kCountdown && gamestate_item_get(kCountdownItem) == 0) {
        EngineRuns();
        if (puzzlepiece_is_collected(kPiece)) {
            hud_counter_hide(kCounter);
        } else {
            delay_call_1(0.5f, HideCounter, kCounter);
            delay_dialog_start(1.0f, kRestartText, 4, nullptr, nullptr, nullptr, nullptr);
        }
        sDelay = 0.0f;
        sStage = kIdle;
    }
}
