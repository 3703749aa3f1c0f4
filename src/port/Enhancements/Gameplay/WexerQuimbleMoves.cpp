// The moves the quiz board's glitch hands out on consoles: every move but eggs,
// flight and invulnerability, given to a new game at once (1) or when it first leaves
// the lair's release point (2), as the console timing has it.
#include "port/Enhancements/Gameplay/GameplayOptions.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"

#include "core2/actor/abilityprogress.h"
#include "core2/gc/fileselect.h"
#include "core2/qm/startarea.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.WexerQuimbleMoves";
constexpr int32_t kAtStart = 1;
constexpr int32_t kConsoleTiming = 2;
constexpr int32_t kLastBoardAbility = 17;
constexpr int32_t kEggsAbility = 6;
constexpr int32_t kFlightAbility = 9;
constexpr int32_t kExtraAbility = 19;
constexpr int32_t kFlightHint = 9;

ListenerID sNewGame = LISTENER_ID_NONE;
ListenerID sLairRelease = LISTENER_ID_NONE;
// The slot of a new game that gets the moves at the release; -1 when none.
int32_t sPendingSlot = -1;

void Grant() {
    const GameServices& game = *GameServices_Get();
    for (int32_t ability = 0; ability <= kLastBoardAbility; ability++) {
        if (ability != kEggsAbility && ability != kFlightAbility) {
            game.abilitySet(ability, 1);
        }
    }
    game.abilitySet(kExtraAbility, 1);
    overlay11_grant_tutorial_moves();
    ability_hint_shown_mark(kFlightHint);
}

void OnNewGame(void*) {
    if (GameConfig_IsRomhackActive()) {
        return;
    }
    if (CVarGetInteger(kCVar, 0) == kAtStart) {
        Grant();
    } else {
        sPendingSlot = fileselect_state_get();
    }
}

void OnLairRelease(void*) {
    if (sPendingSlot >= 0 && sPendingSlot == fileselect_state_get()) {
        sPendingSlot = -1;
        Grant();
    }
}

} // namespace

void WexerQuimbleMoves_Init(void) {
    const int32_t value = CVarGetInteger(kCVar, 0);
    sPendingSlot = -1;
    PortFeature_Switch(&sNewGame, PortEventIds::OnNewGame, OnNewGame, EVENT_PRIORITY_NORMAL,
                       value == kAtStart || value == kConsoleTiming, __FILE__, __LINE__);
    PortFeature_Switch(&sLairRelease, PortEventIds::OnLairRelease, OnLairRelease, EVENT_PRIORITY_NORMAL,
                       value == kConsoleTiming, __FILE__, __LINE__);
}

namespace {

RegisterInitFunc sInit(WexerQuimbleMoves_Init, { kCVar });

} // namespace
