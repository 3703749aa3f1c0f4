// Retained notes, wimbits and consumables in the running game: a file loaded from its
// slot keeps what play collects in its record, the slot's save file holds the retention
// blocks, what is collected between two saves of the same slot survives the second, and
// a collected consumable is not spawned again where it stood; a note the player runs
// into stays gone when the map is entered again.
#include "core2/actor/actor.h"
#include "core2/actor/spawnable.h"
#include "core2/gc/fileselect.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/ConsumableRetention.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/Enhancements/Retention/Retention.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/SaveSlotFile.h"
#include "port/Save/SaveManager.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace retention_save_test {

namespace {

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
    { &PortEventIds::OnActorSpawn, "OnActorSpawn" },
};

constexpr const char* kNotes = "gEnhancements.Gameplay.NoteRetention";
constexpr const char* kConsumables = "gEnhancements.Gameplay.ConsumableRetention";

// What a test collects and later asks for.
struct Pickups {
    int32_t noteMap;
    int32_t note;
    int32_t wimbitLevel;
    uint8_t wimbitBits;
    uint64_t consumable;
};

constexpr Pickups kBeforeFirstSave = { 3, 17, 2, 0x05, 0x0000'0100'0200'0300 };
constexpr Pickups kBetweenSaves = { 9, 101, 6, 0x30, 0x0000'0700'0800'0900 };

void Collect(const Pickups& pickups) {
    NoteRetention_MarkBit(pickups.noteMap, pickups.note);
    Retention_Record()[RETENTION_CREATURE_MASKS + pickups.wimbitLevel] |= pickups.wimbitBits;
    ConsumableRetention_SetCollected(pickups.consumable);
}

bool Holds(const Pickups& pickups) {
    const uint8_t* record = Retention_Record();
    return record != nullptr && NoteRetention_IsCollected(pickups.noteMap, pickups.note) &&
           (record[RETENTION_CREATURE_MASKS + pickups.wimbitLevel] & pickups.wimbitBits) == pickups.wimbitBits &&
           ConsumableRetention_IsCollected(pickups.consumable);
}

// Saves the slot the way the game does: packs the game into it and commits it.
void SaveSlot(int32_t pos) {
    fileselect_slot_save(pos);
    fileselect_open_slot(pos);
}

// A booted game with the save files' events and the save manager, as start-up has them.
class RetentionSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& [id, name] : kFileEvents) {
            *id = EventSystemRegisterEvent(name);
        }
        SaveManager_Init();
        RandoFileLoad_Register();
        game.Boot();
        ASSERT_TRUE(game.RunTurns(3));
    }

    void TearDown() override {
        game.Shutdown();
        CVarClear(kNotes);
        CVarClear(kConsumables);
        PortFeature_RunCommitted(kNotes);
        PortFeature_RunCommitted(kConsumables);
        RandoFileLoad_Unregister();
        for (const auto& [id, name] : kFileEvents) {
            *id = EVENT_ID_NONE;
        }
    }

    qztest::GameLoopHarness game;
};

TEST_F(RetentionSaveTest, RetentionCollectedBetweenTwoSavesReachesTheSlotFileAndLoadsBack) {
    CVarSetInteger(kNotes, 1);

    bool answered = false;
    bool firstKept = false;
    bool bothKept = false;
    game.OnGameThread([&] {
        fileselect_slots_init();
        fileselect_state_set(0);
        fileselect_slot_load(0);
        answered = SaveManager_GetActiveSlotSave() != nullptr;
        if (!answered) {
            return;
        }
        Collect(kBeforeFirstSave);
        SaveSlot(0);
        firstKept = Holds(kBeforeFirstSave);
        Collect(kBetweenSaves);
        SaveSlot(0);
        bothKept = Holds(kBeforeFirstSave) && Holds(kBetweenSaves);
    });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_TRUE(answered) << "no active save record while a loaded file plays";
    EXPECT_TRUE(firstKept);
    EXPECT_TRUE(bothKept) << "the second save lost what was collected after the first";

    std::ifstream in("saves/file1.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json file = nlohmann::json::parse(in);
    for (const char* block : { "noteRetention", "wimbitRetention", "consumableRetention" }) {
        EXPECT_TRUE(file["corran"].contains(block)) << block;
        EXPECT_FALSE(file["corran"][block].empty()) << block;
    }

    // Back on the file-select screen the slots are read from the files again.
    bool loadedBack = false;
    game.OnGameThread([&] {
        PortEventArgs args = {};
        EventSystemCallEvent(PortEventIds::OnLoadFileSelect, &args, __FILE__, __LINE__, "RetentionSaveTest");
        fileselect_slots_init();
        fileselect_state_set(0);
        fileselect_slot_load(0);
        loadedBack = Holds(kBeforeFirstSave) && Holds(kBetweenSaves) &&
                     !NoteRetention_IsCollected(kBetweenSaves.noteMap, kBetweenSaves.note + 1);
    });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_TRUE(loadedBack);

}

// Leaving a level ("save and quit" and the level exit) saves the played slot: the file
// is written and holds what was collected, and reads back with it.
TEST_F(RetentionSaveTest, TheLevelLeaveSaveWritesTheSlotFileWithTheRetainedNotes) {
    CVarSetInteger(kNotes, 1);

    game.OnGameThread([&] {
        fileselect_slots_init();
        fileselect_state_set(1);
        fileselect_slot_load(1);
        Collect(kBeforeFirstSave);
        fileselect_autosave();
    });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_TRUE(std::filesystem::is_regular_file(SaveManager_GetSavePath(SaveManager_SlotFileName(1))));

    bool loadedBack = false;
    game.OnGameThread([&] {
        PortEventArgs args = {};
        EventSystemCallEvent(PortEventIds::OnLoadFileSelect, &args, __FILE__, __LINE__, "RetentionSaveTest");
        fileselect_slots_init();
        fileselect_slot_load(1);
        loadedBack = Holds(kBeforeFirstSave);
    });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_TRUE(loadedBack);

}

// Kind 73 is one of the consumables the option remembers by where they stood.
TEST_F(RetentionSaveTest, ACollectedConsumableIsNotSpawnedAgainWhenTheMapIsEntered) {
    // Switched on once the game's events exist, as the settings menu does.
    CVarSetInteger(kConsumables, 1);
    PortFeature_RunCommitted(kConsumables);

    bool applies = false;
    bool freshSpawns = false;
    bool collectedSpawns = true;
    bool otherSpawns = false;
    game.OnGameThread([&] {
        fileselect_slots_init();
        fileselect_state_set(0);
        fileselect_slot_load(0);
        const Vec3i collected = { 120, 0, -340 };
        const Vec3i other = { 400, 0, 80 };
        applies = Retention_Applies();
        freshSpawns = spawnable_spawn(73, &collected, 0) != nullptr;
        ConsumableRetention_SetCollected(ConsumableRetention_MakeKey(collected.x, collected.y, collected.z, 0));
        collectedSpawns = spawnable_spawn(73, &collected, 0) != nullptr;
        otherSpawns = spawnable_spawn(73, &other, 0) != nullptr;
    });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_TRUE(applies);
    EXPECT_TRUE(freshSpawns);
    EXPECT_FALSE(collectedSpawns);
    EXPECT_TRUE(otherSpawns);

}

// Note sprites are loaded as static props; with retention on the game's note actor
// stands in their place, made at the map's next actor spawn (here the kit's walker).
constexpr int32_t kNoteSpriteIndex = 356;
constexpr int32_t kNoteActor = 81;

TEST_F(RetentionSaveTest, ANoteThePlayerRunsIntoStaysGoneWhenTheMapIsEnteredAgain) {
    CVarSetInteger(kNotes, 1);
    constexpr int32_t kNoteMap = 2;
    constexpr int32_t kOtherMap = 3;
    auto noteMap = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    noteMap->Node(qztest::KitEntryPoint(1, { 0, 0, -600 }))
        .Prop(qztest::KitSpriteProp(kNoteSpriteIndex, { 0, 0, 0 }))
        .Spawn(qztest::kWorldKitWalkerId, { 1500, 0, 1500 });
    auto otherMap = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    otherMap->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    game.OnGameThread([&] {
        // The features as the program starts them, the option read from its setting.
        PortFeature_RunStartup();
        qztest::Seams().kitMaps[kNoteMap] = noteMap;
        qztest::Seams().kitMaps[kOtherMap] = otherMap;
        qztest::Seams().extraKinds = { qztest::WorldKitWalker() };
        // The kit maps have no map model: their box is the flat map's cubes.
        qztest::Seams().mapBounds = std::make_pair(Vec3i { -2000, -1000, -2000 }, Vec3i { 2000, 1000, 2000 });
        fileselect_slots_init();
        fileselect_state_set(0);
        fileselect_slot_load(0);
    });
    ASSERT_TRUE(game.EnterMap(kNoteMap));
    bool noteStands = false;
    game.OnGameThread([&] { noteStands = actor_find_by_id(kNoteActor) != nullptr; });
    ASSERT_TRUE(noteStands) << "the note did not come in the game's note actor";

    // The player runs forward, through the note.
    game.deck->SetPad(0, 0, 0, 61);
    ASSERT_TRUE(game.RunTurns(60));
    game.deck->SetPad(0, 0);
    bool collected = false;
    game.OnGameThread([&] {
        noteStands = actor_find_by_id(kNoteActor) != nullptr;
        collected = NoteRetention_IsCollected(kNoteMap, 0);
    });
    EXPECT_FALSE(noteStands);
    EXPECT_TRUE(collected);

    ASSERT_TRUE(game.EnterMap(kOtherMap));
    ASSERT_TRUE(game.EnterMap(kNoteMap));
    ASSERT_TRUE(game.RunTurns(3));
    game.OnGameThread([&] { noteStands = actor_find_by_id(kNoteActor) != nullptr; });
    EXPECT_FALSE(noteStands) << "the collected note came back";
}

} // namespace

}  // namespace retention_save_test
