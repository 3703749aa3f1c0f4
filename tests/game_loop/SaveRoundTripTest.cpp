// The running game saves a game file through the save manager, starts over, and loads
// the file back into the same state.
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/savedata.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Save/SaveManager.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace save_round_trip_test {

namespace {

const std::pair<EventID*, const char*> kSaveEvents[] = {
    { &PortEventIds::OnSaveFileLoad, "OnSaveFileLoad" }, { &PortEventIds::OnSaveFileSave, "OnSaveFileSave" },
    { &PortEventIds::OnSaveClear, "OnSaveClear" },       { &PortEventIds::OnSaveLoad, "OnSaveLoad" },
    { &PortEventIds::OnGameErase, "OnGameErase" },       { &PortEventIds::OnGameFileErase, "OnGameFileErase" },
    { &PortEventIds::OnGameLoad, "OnGameLoad" },
};

// The console block of a record as the game packs its state now.
std::vector<uint8_t> PackedState() {
    SaveBuffer record;
    savedata_pack(&record);
    return std::vector<uint8_t>(record.game, record.game + SAVEBUFFER_GAME_SIZE);
}

// Commits slot's save as the file-select screen does: the packed record and its slot byte.
void CommitSave(int32_t slot) {
    auto record = std::make_unique<SaveBuffer>();
    savedata_pack(record.get());
    record->game[1] = static_cast<uint8_t>(slot + 1);
    SaveFileSaveEvent event = {};
    event.record = record.get();
    event.slot = slot;
    EventSystemCallEvent(PortEventIds::OnSaveFileSave, &event, __FILE__, __LINE__, "SaveRoundTripTest");
}

TEST(SaveRoundTripTest, TheGameSavesRestartsAndLoadsTheSameState) {
    qztest::GameLoopHarness game;
    for (const auto& [id, name] : kSaveEvents) {
        *id = EventSystemRegisterEvent(name);
    }
    SaveManager_Init();
    game.Boot();
    ASSERT_TRUE(game.RunTurns(5));

    std::vector<uint8_t> saved;
    game.OnGameThread([&saved] {
        flags_progress_set(17, 1);
        flags_progress_write_bits(211, 165, 8);
        puzzlepiece_set(3, 1);
        puzzlepiece_set(57, 1);
        bonuspiece_set(5, 1);
        gamestate_item_set(ITEM_EGGS, 42);
        gamestate_item_set(ITEM_RED_FEATHERS, 7);
        gamestate_level_score_record(2, 55);
        saved = PackedState();
        CommitSave(0);
    });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_TRUE(std::filesystem::is_regular_file("saves/file1.json"));

    // Starting over: a new game, then the slots are read from their files.
    int32_t result = -1;
    std::vector<uint8_t> fresh;
    std::vector<uint8_t> loaded;
    game.OnGameThread([&] {
        auto empty = std::make_unique<SaveBuffer>();
        std::memset(empty.get(), 0, sizeof(SaveBuffer));
        savedata_unpack(empty.get());
        fresh = PackedState();

        auto record = std::make_unique<SaveBuffer>();
        result = savedata_port_query(0, record.get());
        savedata_unpack(record.get());
        loaded = PackedState();
    });
    ASSERT_TRUE(game.RunTurns(3));

    EXPECT_EQ(result, 0);
    ASSERT_EQ(saved.size(), loaded.size());
    EXPECT_NE(fresh, saved);
    // The marker and the carried sections; the slot byte is written by the commit.
    EXPECT_EQ(loaded[0], saved[0]);
    EXPECT_EQ(std::vector<uint8_t>(loaded.begin() + 2, loaded.begin() + 114),
              std::vector<uint8_t>(saved.begin() + 2, saved.begin() + 114));
    game.OnGameThread([] {
        EXPECT_TRUE(flags_progress_get(17));
        EXPECT_EQ(flags_progress_read_bits(211, 8), 165u);
        EXPECT_TRUE(puzzlepiece_is_collected(57));
        EXPECT_TRUE(bonuspiece_is_collected(5));
        EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 42);
        EXPECT_EQ(gamestate_level_score_get(2), 55);
    });
    ASSERT_TRUE(game.RunTurns(2));

    game.Shutdown();
    for (const auto& [id, name] : kSaveEvents) {
        *id = EVENT_ID_NONE;
    }
}

} // namespace

}  // namespace save_round_trip_test
