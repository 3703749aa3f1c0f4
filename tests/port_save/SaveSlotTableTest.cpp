// The game's table of save slot records with the save manager listening: slots
// committed, erased and loaded through the real files, and a failed pack that must
// leave the player's file alone.
#include "core2/state/gamestate.h"
#include "core2/gc/fileselect.h"
#include "core2/state/savedata.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Save/SaveManager.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace save_slot_table_test {

namespace {

namespace fs = std::filesystem;

// Each id here is a global that SetUp fills by registering the name beside it and TearDown puts
// back to EVENT_ID_NONE. An event used by a test but left out of this table would have no
// registered id.
const std::pair<EventID*, const char*> kSlotEvents[] = {
    { &PortEventIds::OnSaveFileLoad, "OnSaveFileLoad" }, { &PortEventIds::OnSaveFileSave, "OnSaveFileSave" },
    { &PortEventIds::OnSaveClear, "OnSaveClear" },       { &PortEventIds::OnSaveLoad, "OnSaveLoad" },
    { &PortEventIds::OnGameErase, "OnGameErase" },       { &PortEventIds::OnGameFileErase, "OnGameFileErase" },
    { &PortEventIds::OnGameLoad, "OnGameLoad" },         { &PortEventIds::OnGameSave, "OnGameSave" },
};

// Copies the block from byte 2 on, so bytes 0 and 1 take no part in the comparisons; the tests
// look at game[1] by itself. It has to be a copy, because the record it reads changes with later
// saves.
std::vector<uint8_t> GameBlock(int32_t slot) {
    const SaveBuffer* record = fileselect_record_get(fileselect_slot_record_index(slot));
    return std::vector<uint8_t>(record->game + 2, record->game + SAVEBUFFER_GAME_SIZE);
}

// An "OnGameSave" listener that takes the pack over and leaves no game in the record.
void LoseThePack(void* record) {
    // For OnGameSave the slot field carries a record index, so it goes straight to
    // fileselect_record_get. Mapping it through fileselect_slot_record_index once more would treat
    // an index as a slot.
    const int32_t index = static_cast<SaveSlotEvent*>(record)->slot;
    std::memset(fileselect_record_get(index)->game, 0, SAVEBUFFER_GAME_SIZE);
}

// Kept at namespace scope because the listener is a plain function that receives nothing but the
// event record. SetUp empties it, so values from an earlier test cannot slip into a later one.
std::vector<int32_t> sRaisedValues;
void RecordValue(void* record) {
    sRaisedValues.push_back(static_cast<SaveSlotEvent*>(record)->slot);
}

class SaveSlotTableTest : public testing::Test {
  protected:
    void SetUp() override {
        // The order counts: the event system must exist before names are registered on it, the ids
        // must be set before the save manager starts, and the slot table comes last because it
        // reads the save files.
        mContext.Get()->InitEventSystem();
        for (const auto& [id, name] : kSlotEvents) {
            *id = EventSystemRegisterEvent(name);
        }
        SaveManager_Init();
        savedata_layout_init();
        fileselect_slots_init();
        sRaisedValues.clear();
    }

    void TearDown() override {
        // The ids outlive the fixture's context, so they are reset here; otherwise the next test
        // would begin with ids from an event system that is no longer its own.
        for (const auto& [id, name] : kSlotEvents) {
            *id = EVENT_ID_NONE;
        }
    }

    // Saves the running game into slot as the autosave does.
    void SaveGame(int32_t slot, int32_t eggs) {
        // The eggs go into the running game first, since that is what the save packs into the
        // slot's record.
        gamestate_item_set(ITEM_EGGS, eggs);
        fileselect_slot_save(slot);
        fileselect_open_slot(slot);
    }

    qztest::ContextScope mContext;
    qztest::LogCapture mLog;
};

TEST_F(SaveSlotTableTest, ASavedSlotIsWrittenToItsFileAndReadBack) {
    EXPECT_FALSE(fileselect_any_slot_used());
    SaveGame(1, 42);
    // Slot and file numbers differ: slot 1 is kept in file3.json and slot 0 in file1.json. The
    // missing file1.json shows that saving one slot writes nothing for the other.
    ASSERT_TRUE(fs::is_regular_file("saves/file3.json"));
    EXPECT_FALSE(fs::exists("saves/file1.json"));
    EXPECT_TRUE(fileselect_slot_used(1));
    const std::vector<uint8_t> saved = GameBlock(1);

    // Building the table again takes the records from the files, so the checks below are about
    // what was written and not what was still in memory.
    fileselect_slots_init();
    EXPECT_TRUE(fileselect_slot_used(1));
    EXPECT_FALSE(fileselect_slot_used(0));
    EXPECT_EQ(fileselect_record_get(fileselect_slot_record_index(1))->game[1], 2);
    EXPECT_EQ(GameBlock(1), saved);
    // Clearing the eggs first means that the 42 below can only have come from the loaded record.
    gamestate_item_set(ITEM_EGGS, 0);
    fileselect_slot_load(1);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 42);
}

TEST_F(SaveSlotTableTest, APackThatLeavesNoGameKeepsTheOldFile) {
    SaveGame(1, 42);
    const std::string before = qztest::ReadFile("saves/file3.json");
    // Registered after the first save, so that save leaves a good file to protect and the second
    // one loses its pack.
    const ListenerID listener =
        EventSystemRegisterListener(PortEventIds::OnGameSave, LoseThePack, EVENT_PRIORITY_NORMAL, "test", 1);
    // Seven eggs instead of 42, so a file rewritten with the new game would differ from the text
    // kept in before.
    SaveGame(1, 7);
    // Taken off ahead of the ASSERT below, which returns from the test at once when it fails.
    EventSystemUnregisterListener(PortEventIds::OnGameSave, listener);
    ASSERT_TRUE(fs::is_regular_file("saves/file3.json"));
    EXPECT_EQ(qztest::ReadFile("saves/file3.json"), before);
    EXPECT_TRUE(mLog.Contains("its save is kept")) << mLog.Text();
}

TEST_F(SaveSlotTableTest, ErasingASlotRemovesItsFileAndTheSlotStaysEmpty) {
    SaveGame(0, 5);
    SaveGame(1, 6);
    ASSERT_TRUE(fs::is_regular_file("saves/file1.json"));
    fileselect_slot_erase(0);
    // The test raises the file erase event itself after clearing the record. Slot 1 is saved
    // beforehand to show that its file and record survive.
    SaveSlotEvent event = { false, 0 };
    EventSystemCallEvent(PortEventIds::OnGameFileErase, &event, "test", 1, "test:1");
    EXPECT_FALSE(fs::exists("saves/file1.json"));
    EXPECT_TRUE(fs::is_regular_file("saves/file3.json"));
    EXPECT_FALSE(fileselect_slot_used(0));
    EXPECT_TRUE(fileselect_slot_used(1));
}

TEST_F(SaveSlotTableTest, SlotsOpenedInTurnKeepTheirOwnRecords) {
    SaveGame(0, 11);
    const std::vector<uint8_t> first = GameBlock(0);
    SaveGame(1, 22);
    const std::vector<uint8_t> second = GameBlock(1);
    // Guards the comparisons below: if 11 and 22 eggs gave equal blocks, mixed-up records would go
    // unnoticed.
    EXPECT_NE(first, second);
    fileselect_open_slot(1);
    EXPECT_EQ(GameBlock(0), first);
    EXPECT_EQ(GameBlock(1), second);
    EXPECT_EQ(fileselect_record_get(fileselect_slot_record_index(1))->game[1], 2);

    EXPECT_NE(fileselect_slot_record_index(0), fileselect_slot_record_index(1));
}

TEST_F(SaveSlotTableTest, LoadAndSaveCarryTheRecordIndexEraseTheSlot) {
    // Saved before the listeners are added, so the list holds just the values raised by the three
    // calls under test.
    SaveGame(1, 3);
    const ListenerID onLoad =
        EventSystemRegisterListener(PortEventIds::OnGameLoad, RecordValue, EVENT_PRIORITY_NORMAL, "test", 1);
    const ListenerID onSave =
        EventSystemRegisterListener(PortEventIds::OnGameSave, RecordValue, EVENT_PRIORITY_NORMAL, "test", 1);
    const ListenerID onErase =
        EventSystemRegisterListener(PortEventIds::OnGameErase, RecordValue, EVENT_PRIORITY_NORMAL, "test", 1);
    fileselect_slot_load(1);
    fileselect_slot_save(1);
    fileselect_slot_erase(1);
    EventSystemUnregisterListener(PortEventIds::OnGameLoad, onLoad);
    EventSystemUnregisterListener(PortEventIds::OnGameSave, onSave);
    EventSystemUnregisterListener(PortEventIds::OnGameErase, onErase);
    const int32_t record = fileselect_slot_record_index(1);
    // Were the record index also 1, the list below could not tell an index from a slot number.
    EXPECT_NE(record, 1);
    // The values stand in call order, load, save, erase: the first two events carry the record
    // index and the erase carries the slot, 1.
    EXPECT_EQ(sRaisedValues, (std::vector<int32_t>{ record, record, 1 }));
}

} // namespace

}  // namespace save_slot_table_test
