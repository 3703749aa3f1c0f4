// Making a seed in the running game: on a new file, the glitchless generation leaves
// the game's flags, item counters, note scores and abilities as they were and raises
// none of the game's item, flag or ability events.
#include "core2/actor/abilityprogress.h"
#include "core2/gc/fileselect.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveManager.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace rando_generation_game_test {

namespace {

// Boots a harnessed game with the randomizer setting off, then generates a seed by direct call on
// the game thread and compares copies of the game's state taken on either side of that call. The
// events in this table get their ids before the listeners attach, since a listener is registered
// by id. Three of the events feed one shared counter, which covers only the generation itself.
// Results leave the game-thread callback through locals and are checked afterwards. The ids and
// the run state are globals, so the test resets them when it ends.
const std::pair<EventID*, const char*> kEvents[] = {
    { &PortEventIds::OnSaveFileLoad, "OnSaveFileLoad" },
    { &PortEventIds::OnSaveFileSave, "OnSaveFileSave" },
    { &PortEventIds::OnSaveLoad, "OnSaveLoad" },
    { &PortEventIds::OnGameLoad, "OnGameLoad" },
    { &PortEventIds::OnGameSave, "OnGameSave" },
    { &PortEventIds::OnLoadFileSelect, "OnLoadFileSelect" },
    { &PortEventIds::OnGameStart, "OnGameStart" },
    { &PortEventIds::InitRandoEvents, "InitRandoEvents" },
    { &PortEventIds::OnItemCountChanged, "OnItemCountChanged" },
    { &PortEventIds::OnGameFlagSet, "OnGameFlagSet" },
    { &PortEventIds::OnAbilityLearned, "OnAbilityLearned" },
};

std::atomic<int> sGameEvents { 0 };

void CountGameEvent(void*) {
    sGameEvents++;
}

// In each vector the position is the flag, item, level or ability number, so two snapshots can be
// compared whole.
struct GameSnapshot {
    std::vector<int32_t> progressFlags;
    std::vector<int32_t> globalFlags;
    std::vector<int32_t> levelFlags;
    std::vector<int32_t> items;
    std::vector<int32_t> noteScores;
    std::vector<int32_t> abilities;
};

// Progress and global flags are reduced to 0 or 1, so two different nonzero results count as
// equal; the other values are kept as the getters return them and must match exactly.
GameSnapshot Snapshot() {
    GameSnapshot game;
    for (int32_t flag = 0; flag < PROGRESS_FLAG_COUNT; flag++) {
        game.progressFlags.push_back(flags_progress_get(flag) ? 1 : 0);
    }
    for (int32_t flag = 0; flag < GLOBAL_FLAG_COUNT; flag++) {
        game.globalFlags.push_back(flags_global_get(flag) ? 1 : 0);
    }
    for (int32_t flag = 0; flag < LEVEL_FLAG_COUNT; flag++) {
        game.levelFlags.push_back(flags_level_get(flag));
    }
    for (int32_t item = 0; item < ITEM_COUNT; item++) {
        game.items.push_back(gamestate_item_get(item));
    }
    for (int32_t level = 0; level < 14; level++) {
        game.noteScores.push_back(gamestate_level_score_get(level));
    }
    for (int32_t ability = 0; ability < 32; ability++) {
        game.abilities.push_back(ability_test_bit(ability));
    }
    return game;
}

TEST(RandoGenerationGameTest, ASeedMadeOnANewFileLeavesTheGameAsItWas) {
    qztest::GameLoopHarness game;
    for (const auto& [id, name] : kEvents) {
        *id = EventSystemRegisterEvent(name);
    }
    for (EventID id : { PortEventIds::OnItemCountChanged, PortEventIds::OnGameFlagSet, PortEventIds::OnAbilityLearned }) {
        EventSystemRegisterListener(id, CountGameEvent, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    }
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        unit.build();
    }
    // The file starts as a plain one; the seed is then made for it by hand.
    CVarSetInteger("gRandoSettings.Enable", 0);
    CVarSetInteger("gRandoSettings.ManualInput", 1);
    CVarSetString("gRandoSettings.InputSeed", "12345");
    for (const RandoOption& option : Rando_OptionTable()) {
        // This depends on the order of the option ids: RO_SHUFFLE_EMPTY_HONEYCOMBS and every id
        // after it are set to 1, those before it to 0.
        CVarSetInteger(option.cvar, option.id >= RO_SHUFFLE_EMPTY_HONEYCOMBS ? 1 : 0);
    }
    SaveManager_Init();
    Rando_Init();
    game.Boot();
    ASSERT_TRUE(game.RunTurns(3));

    GameSnapshot before;
    GameSnapshot after;
    bool generated = false;
    // Starts at -1 so that a callback that never ran cannot pass the check for 0 events.
    int eventsDuring = -1;
    game.OnGameThread([&] {
        fileselect_slots_init();
        fileselect_slot_load(0);
        // Taken after the slot is loaded, so what loading changes is already part of the state
        // compared against.
        before = Snapshot();
        // Zeroed last before the generation, which keeps events raised by booting or loading out
        // of the count.
        sGameEvents = 0;
        generated = Rando::Logic::GenerateShufflePool(fileselect_record_get(fileselect_slot_record_index(0)));
        eventsDuring = sGameEvents;
        after = Snapshot();
    });
    ASSERT_TRUE(game.RunTurns(3));
    // Unchanged state proves nothing if no seed was made, so success is required before the
    // comparisons.
    ASSERT_TRUE(generated);
    EXPECT_TRUE(Rando_GetGenerationStatus().complete);
    EXPECT_FALSE(Rando_RunState().empty());
    EXPECT_EQ(eventsDuring, 0);
    EXPECT_EQ(after.progressFlags, before.progressFlags);
    EXPECT_EQ(after.globalFlags, before.globalFlags);
    EXPECT_EQ(after.levelFlags, before.levelFlags);
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.noteScores, before.noteScores);
    EXPECT_EQ(after.abilities, before.abilities);

    game.Shutdown();
    // The run state outlives the harness; clearing it keeps this seed's entries from later tests
    // in the same process.
    Rando_RunState().clear();
    for (const auto& [id, name] : kEvents) {
        *id = EVENT_ID_NONE;
    }
}

} // namespace

}  // namespace rando_generation_game_test
