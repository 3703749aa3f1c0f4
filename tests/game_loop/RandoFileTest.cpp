// A randomized file in the running game: a new file started from the file-select slots
// gets a placement from a manual seed, is saved through the save manager into its slot
// file, and comes back with the same run state when the slots are read and it is loaded.
#include "core2/gc/fileselect.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveManager.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

namespace rando_file_test {

namespace {

using Placement = std::map<int32_t, std::tuple<int32_t, int32_t, bool>>;

// The events of the save files and of the randomizer's file-load flow (the harness
// registers the game loop's own).
const std::pair<EventID*, const char*> kFileEvents[] = {
    { &PortEventIds::OnSaveFileLoad, "OnSaveFileLoad" },
    { &PortEventIds::OnSaveFileSave, "OnSaveFileSave" },
    { &PortEventIds::OnSaveClear, "OnSaveClear" },
    { &PortEventIds::OnSaveLoad, "OnSaveLoad" },
    { &PortEventIds::OnGameErase, "OnGameErase" },
    { &PortEventIds::OnGameFileErase, "OnGameFileErase" },
    { &PortEventIds::OnGameLoad, "OnGameLoad" },
    { &PortEventIds::OnGameSave, "OnGameSave" },
    { &PortEventIds::OnLoadFileSelect, "OnLoadFileSelect" },
    { &PortEventIds::OnGameStart, "OnGameStart" },
    { &PortEventIds::InitRandoEvents, "InitRandoEvents" },
    { &PortEventIds::SetRandoInfFlag, "SetRandoInfFlag" },
};

// The item, its source and the obtained flag of every shuffled check in play.
Placement RunPlacement() {
    Placement placement;
    for (const RandoCheckState& state : Rando_RunState()) {
        if (state.shuffled && state.checkId != RC_UNKNOWN) {
            placement[state.checkId] = { state.itemId, state.sourceCheckId, state.obtained };
        }
    }
    return placement;
}

TEST(RandoFileTest, ANewRandomizedFileIsSavedAndLoadsBackWithItsPlacement) {
    qztest::GameLoopHarness game;
    for (const auto& [id, name] : kFileEvents) {
        *id = EventSystemRegisterEvent(name);
    }
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        unit.build();
    }
    CVarSetInteger("gRandoSettings.Enable", 1);
    CVarSetInteger("gRandoSettings.ManualInput", 1);
    CVarSetString("gRandoSettings.InputSeed", "12345");
    for (const RandoOption& option : Rando_OptionTable()) {
        CVarSetInteger(option.cvar, option.id >= RO_SHUFFLE_EMPTY_HONEYCOMBS ? 1 : 0);
    }
    SaveManager_Init();
    Rando_Init();
    game.Boot();
    ASSERT_TRUE(game.RunTurns(3));

    Placement placed;
    int32_t fileType = 0;
    game.OnGameThread([&] {
        fileselect_slots_init();
        fileselect_slot_load(0);
        placed = RunPlacement();
        fileType = RandoRecord_GetFileType(*fileselect_record_get(fileselect_slot_record_index(0)));
        fileselect_slot_save(0);
        fileselect_open_slot(0);
    });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(fileType, kRandoFileType);
    EXPECT_TRUE(std::filesystem::is_regular_file("randomizer/1136836824.json"));

    // The slot file's "rando" member holds the placement.
    std::ifstream in("saves/file1.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json file = nlohmann::json::parse(in);
    EXPECT_EQ(file["corran"]["fileType"], 1);
    const nlohmann::json& rando = file["corran"]["rando"];
    EXPECT_EQ(rando["seedId"], 1136836824);
    for (const auto& [check, item] : placed) {
        const nlohmann::json& state = rando["randoSaveCheck"][Rando_GetCheck(check).name];
        ASSERT_TRUE(state.is_array()) << Rando_GetCheck(check).name;
        EXPECT_EQ(state[0], check);
        EXPECT_EQ(state[1], std::get<0>(item));
        EXPECT_EQ(state[2], std::get<1>(item));
        EXPECT_EQ(state[4], true);
    }

    // Back on the file-select screen, the slots are read again and the file is loaded,
    // with the randomizer switched off meanwhile.
    CVarSetInteger("gRandoSettings.Enable", 0);
    Placement loaded;
    game.OnGameThread([&] {
        PortEventArgs args = {};
        EventSystemCallEvent(PortEventIds::OnLoadFileSelect, &args, __FILE__, __LINE__, "RandoFileTest");
        fileselect_slots_init();
        fileselect_slot_load(0);
        loaded = RunPlacement();
    });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(loaded, placed);
    EXPECT_EQ(Rando_GetCurrentSlot(), fileselect_slot_record_index(0));

    game.Shutdown();
    for (const auto& [id, name] : kFileEvents) {
        *id = EVENT_ID_NONE;
    }
}

} // namespace

}  // namespace rando_file_test
