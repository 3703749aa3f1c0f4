// Save enhancements: lives kept in the slot file, bonus puzzles kept across files and
// the hidden items a finished file unlocks.
#include "port/Enhancements/SaveEnhancements.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Save/SaveRecordLayout.h"
#include "port/SaveSlotFile.h"

#include "core1/stopnjubb.h"
#include "core2/ch/dorrelsbonus.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/savedata.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

// Three independent listeners act on game events, each switched by its own setting: one restores
// lives from the slot file's JSON, one marks the bonus introductions as seen, and one unlocks the
// hidden items at game start. They share no state with each other.
// SaveEnhancements_ApplyDorrelsBonus stands apart: it is called directly and reads no setting
// itself, so the decision to use it lies with the caller.
constexpr const char* kSource = "SaveEnhancements";
constexpr const char* kLivesCVar = "gEnhancements.Saving.PersistExtraLives";
constexpr const char* kBonusCVar = "gEnhancements.Saving.PersistDorrelsBonus";
constexpr const char* kHiddenItemsCVar = "gEnhancements.Gameplay.StopNJubb100";
constexpr int32_t kLastRecord = 3;
constexpr int32_t kAllPieces = 100;
constexpr int32_t kFinalBossBeaten = 252;

// The lives the slot file kept; a file, key or value that says nothing changes nothing.
void RestoreLives(void* event) {
    const int32_t slot = static_cast<const SaveSlotEvent*>(event)->slot;
    if (slot < 0 || slot > kLastRecord) {
        return;
    }
    const nlohmann::json doc = SaveManager_ReadSlotFile(slot);
    if (!doc.is_object()) {
        return;
    }
    const auto extras = doc.find("enhancements");
    if (extras == doc.end() || !extras->is_object()) {
        return;
    }
    const auto life = extras->find("life");
    if (life == extras->end()) {
        return;
    }
    int32_t lives;
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values.
    // Large numbers are capped before the cast: 3000000000 becomes 2147483647 instead of wrapping
    // to a negative count.
    if (life->is_number_unsigned()) {
        lives = static_cast<int32_t>(std::min<uint64_t>(life->get<uint64_t>(), INT32_MAX));
    } else if (life->is_number_integer()) {
        lives = static_cast<int32_t>(std::clamp<int64_t>(life->get<int64_t>(), INT32_MIN, INT32_MAX));
    } else if (life->is_number_float()) {
        // Clamped as a double first, since converting an out-of-range double to int32_t is
        // undefined. The cast then drops the fraction, so 3.7 gives 3 lives.
        lives = static_cast<int32_t>(std::clamp(life->get<double>(), double(INT32_MIN), double(INT32_MAX)));
    } else {
        SPDLOG_WARN("[SaveEnhancements] the lives kept for game file {} are not a number ({}); they are left as they are",
                    SaveManager_SlotFileNumber(slot), life->type_name());
        return;
    }
    GameServices_Get()->itemSet(SaveRecord::kLivesItem, lives);
}

// A completed puzzle means its introductions were already seen.
void SkipKnownIntroductions(void*) {
    // One completed puzzle is enough to mark the dialogs as seen; which puzzle it was does not
    // matter.
    if (std::any_of(std::begin(bonus_completed), std::end(bonus_completed), [](uint8_t done) { return done != 0; })) {
        bonus_dialogs_mark_seen();
    }
}

void UnlockHiddenItems(void*) {
    // Both conditions must hold: a total of exactly 100 pieces and the progress flag set.
    // Otherwise the items keep their present state.
    if (puzzlepiece_total() != kAllPieces ||
        GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, kFinalBossBeaten) == 0) {
        return;
    }
    for (int32_t item = SECRETITEM_FIRST; item <= SECRETITEM_LAST; item++) {
        secretitem_set(item, 1, 1);
    }
    // Stored once after the loop, when every item from first to last, both included, has been set.
    secretitem_store();
}

ListenerID sHiddenItems = LISTENER_ID_NONE;
void RegisterStopNJubb100_Init() {
    // The setting is read when this function runs, and the listener id lives in a static so that
    // later calls work on the same registration.
    PortFeature_Switch(&sHiddenItems, PortEventIds::OnGameStart, UnlockHiddenItems, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kHiddenItemsCVar, 0) != 0, kSource, 63);
}
RegisterInitFunc sHiddenItemsInit(RegisterStopNJubb100_Init, { kHiddenItemsCVar });

ListenerID sLives = LISTENER_ID_NONE;
void RegisterPersistExtraLives_Init() {
    PortFeature_Switch(&sLives, PortEventIds::OnGameLoad, RestoreLives, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kLivesCVar, 0) != 0, kSource, 81);
}
RegisterInitFunc sLivesInit(RegisterPersistExtraLives_Init, { kLivesCVar });

ListenerID sIntroductions = LISTENER_ID_NONE;
void RegisterPersistDorrelsBonus_Init() {
    PortFeature_Switch(&sIntroductions, PortEventIds::OnGameLoad, SkipKnownIntroductions, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger(kBonusCVar, 0) != 0, kSource, 101);
}
RegisterInitFunc sIntroductionsInit(RegisterPersistDorrelsBonus_Init, { kBonusCVar });

} // namespace

void SaveEnhancements_ApplyDorrelsBonus(void) {
    // Searches from the top, so the highest completed puzzle decides and gaps below it are
    // ignored: with puzzles 0 and 2 done the index becomes 3. If none is done, the index is left
    // as it was; if the last one is done, it becomes BONUS_PUZZLE_COUNT, one past the last valid
    // position in bonus_completed.
    for (int32_t puzzle = BONUS_PUZZLE_COUNT - 1; puzzle >= 0; puzzle--) {
        if (bonus_completed[puzzle] != 0) {
            bonus_puzzle_index_set(puzzle + 1);
            return;
        }
    }
}
