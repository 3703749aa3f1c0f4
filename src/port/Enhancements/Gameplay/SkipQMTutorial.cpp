// The starting world's lesson skipped: a new game starts in the lair with the moves,
// honeycombs and progress the lesson would have given.
#include "port/Enhancements/Gameplay/GameplayOptions.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"
#include "port/Save/SaveManager.h"

#include "core2/hud/honeycombscore.h"
#include "core2/qm/startarea.h"
#include "core2/state/gamestate.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.SkipQMTutorial";
constexpr int32_t kLessonAbilities[] = { 15, 4, 12, 11, 0, 10, 7, 8, 5 };
// Both ends are included, which makes six pieces.
constexpr int32_t kFirstLessonHoneycomb = 19;
constexpr int32_t kLastLessonHoneycomb = 24;
constexpr int32_t kLairCutsceneSeen = 189;
constexpr int32_t kStartingLevel = 11;
constexpr float kStartingLevelSeconds = 122.0f;
constexpr uint8_t kRandomizerFile = 1;

ListenerID sNewGame = LISTENER_ID_NONE;

// Looks at the first byte of the active slot's port save. With no such save the answer is false
// and the lesson is skipped as usual.
bool RandomizerFile() {
    const uint8_t* port = SaveManager_GetActiveSlotSave();
    return port != nullptr && port[0] == kRandomizerFile;
}

void OnNewGame(void* event) {
    auto* args = static_cast<NewGameArgs*>(event);
    // Tested before anything is granted, so these games keep their own start entirely, with
    // skipIntro untouched.
    if (GameConfig_IsRomhackActive() || RandomizerFile()) {
        return;
    }
    const GameServices& game = *GameServices_Get();
    for (int32_t ability : kLessonAbilities) {
        game.abilitySet(ability, 1);
    }
    overlay11_grant_tutorial_moves();
    for (int32_t piece = kFirstLessonHoneycomb; piece <= kLastLessonHoneycomb; piece++) {
        bonuspiece_set(piece, 1);
    }
    // The order matters: the pieces are set, the maximum is brought up to date, and only then is
    // health filled from it. Filling first would use the old maximum.
    gamestate_max_health_update();
    // The call adds rather than sets, so it is passed the gap: health 5 of 6 adds 1, and full
    // health adds 0.
    gamestate_item_add_quiet(ITEM_HEALTH, gamestate_item_get(ITEM_HEALTH_MAX) - gamestate_item_get(ITEM_HEALTH));
    game.flagSet(GAME_FLAG_PROGRESS, kLairCutsceneSeen, 1);
    gamestate_level_time_set(kStartingLevel, kStartingLevelSeconds);
    // The pointer may be null; the grants above stand either way.
    if (args->skipIntro != nullptr) {
        *args->skipIntro = 1;
    }
}

} // namespace

void SkipQMTutorial_Init(void) {
    // The variable is read here and not in OnNewGame, so the handler itself tests only the kind of
    // game.
    PortFeature_Switch(&sNewGame, PortEventIds::OnNewGame, OnNewGame, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kCVar, 0) != 0, __FILE__, __LINE__);
}

namespace {

RegisterInitFunc sInit(SkipQMTutorial_Init, { kCVar });

} // namespace
