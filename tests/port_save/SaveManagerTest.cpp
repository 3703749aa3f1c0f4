// The save manager on the game's save events: slot files read, written, erased and
// kept aside, atomic replacement, the global file and the save folders.
#include "port/Save/SaveManager.h"
#include "core1/stopnjubb.h"
#include "core2/shared_actors.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <regex>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kBonusCVar = "gEnhancements.Saving.PersistDorrelsBonus";

const std::pair<EventID*, const char*> kSaveEvents[] = {
    { &PortEventIds::OnSaveFileLoad, "OnSaveFileLoad" },
    { &PortEventIds::OnSaveFileSave, "OnSaveFileSave" },
    { &PortEventIds::OnSaveClear, "OnSaveClear" },
    { &PortEventIds::OnSaveLoad, "OnSaveLoad" },
    { &PortEventIds::OnGameErase, "OnGameErase" },
    { &PortEventIds::OnGameFileErase, "OnGameFileErase" },
    { &PortEventIds::OnGameLoad, "OnGameLoad" },
    { &PortEventIds::OnDorrelsBonusComplete, "OnDorrelsBonusComplete" },
};

// A slot file written by hand: only the members a file must have.
constexpr const char* kMinimalSlot = R"({"savedItems": {"zorbleTokens": 1, "eggs": 2, "redFeathers": 3,
    "goldFeathers": 4, "plinketTotal": 5}, "corran": {"fileType": 0, "fileCreatedAt": 77}})";

void Raise(EventID id, void* record) {
    EventSystemCallEvent(id, record, "test", 1, "test:1");
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        mContext.Get()->InitEventSystem();
        for (const auto& [id, name] : kSaveEvents) {
            *id = EventSystemRegisterEvent(name);
        }
        secretitem_word_set(0);
        std::memset(bonus_completed, 0, sizeof(bonus_completed));
        SaveManager_Init();
        mRecord = std::make_unique<SaveBuffer>();
        std::memset(mRecord.get(), 0, sizeof(SaveBuffer));
    }

    void TearDown() override {
        SaveManager_SetAtomicWriteFault(AtomicWriteFault::None);
        CVarSetInteger(kBonusCVar, 0);
        SaveManager_RegisterPersistBonusHook();
        for (const auto& [id, name] : kSaveEvents) {
            *id = EVENT_ID_NONE;
        }
    }

    int32_t QuerySlot(int32_t slot, SaveBuffer* destination) {
        SaveFileLoadEvent event = {};
        event.slot = slot;
        event.data = destination;
        Raise(PortEventIds::OnSaveFileLoad, &event);
        EXPECT_TRUE(event.handled);
        return event.result;
    }

    void Commit(int32_t slot, SaveBuffer* record) {
        SaveFileSaveEvent event = {};
        event.record = record;
        event.slot = slot;
        Raise(PortEventIds::OnSaveFileSave, &event);
        EXPECT_TRUE(event.handled);
    }

    qztest::ContextScope mContext;
    qztest::LogCapture mLog;
    std::unique_ptr<SaveBuffer> mRecord;
};

TEST_F(SaveManagerTest, StartUpMakesTheSaveFolderAndAGlobalFile) {
    EXPECT_EQ(SaveManager_GetSavePath("file1.json"), "./saves/file1.json");
    EXPECT_TRUE(fs::is_regular_file("saves/global.json"));
}

TEST_F(SaveManagerTest, RomhackSaveFoldersStayBelowTheRomhackSaves) {
    EXPECT_EQ(SaveManager_RomhackSaveFolder("My Hack"), "./saves/~romhacks/My Hack");
    for (const char* name : { "../outside", "a/b", "a\\b", "..", "x..y" }) {
        EXPECT_EQ(SaveManager_RomhackSaveFolder(name), "") << name;
    }
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, "SaveManager: refusing the romhack save folder name"));
}

TEST_F(SaveManagerTest, ASlotLoadsFromItsFile) {
    qztest::WriteFile("saves/file3.json", kMinimalSlot);
    SaveBuffer destination = {};
    EXPECT_EQ(QuerySlot(1, &destination), 0);
    EXPECT_EQ(destination.game[0], 17);
    EXPECT_EQ(destination.game[1], 2);
    EXPECT_EQ(destination.game[102], 2);
    EXPECT_EQ(QuerySlot(0, &destination), 2);
    EXPECT_EQ(QuerySlot(3, &destination), 2);
}

TEST_F(SaveManagerTest, EmptyDocumentsLoadAsEmptySlotsAndStayInPlace) {
    for (const char* text : { "{}", "[]", "null" }) {
        qztest::WriteFile("saves/file1.json", text);
        SaveBuffer destination = {};
        EXPECT_EQ(QuerySlot(0, &destination), 2) << text;
        EXPECT_EQ(qztest::ReadFile("saves/file1.json"), text);
    }
}

TEST_F(SaveManagerTest, AnUnreadableSlotFileIsKeptAsideAndReported) {
    const std::string broken = "{\"savedItems\": ";
    qztest::WriteFile("saves/file1.json", broken);
    SaveBuffer destination = {};
    destination.game[5] = 99;
    EXPECT_EQ(QuerySlot(0, &destination), 2);
    EXPECT_EQ(destination.game[5], 99);

    const auto files = FilesIn("saves");
    ASSERT_EQ(files.size(), 2u) << testing::PrintToString(files);
    EXPECT_EQ(files[0], "file1_invalid_" + files[0].substr(14));
    EXPECT_TRUE(std::regex_match(files[0], std::regex("file1_invalid_[0-9]+\\.json")));
    EXPECT_EQ(files[1], "global.json");
    EXPECT_EQ(qztest::ReadFile("saves/" + files[0]), broken);
    EXPECT_TRUE(mLog.Has(spdlog::level::info,
                         "Something went wrong trying to load file1.json. Original save file has been backed up."));

    // The next save of the slot writes a fresh file beside the one kept aside.
    mRecord->game[0] = 17;
    Commit(0, mRecord.get());
    EXPECT_EQ(FilesIn("saves").size(), 3u);
    EXPECT_EQ(QuerySlot(0, &destination), 0);
}

TEST_F(SaveManagerTest, ACommitWritesTheSlotsFileAndTheGlobalFile) {
    mRecord->game[0] = 17;
    mRecord->game[102] = 42;
    fs::remove("saves/global.json");
    Commit(1, mRecord.get());
    ASSERT_TRUE(fs::is_regular_file("saves/file3.json"));
    EXPECT_FALSE(fs::exists("saves/file2.json"));
    EXPECT_TRUE(fs::is_regular_file("saves/global.json"));
    const std::string text = qztest::ReadFile("saves/file3.json");
    EXPECT_EQ(json::parse(text)["savedItems"]["eggs"], 42);
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.find("\"honeycombs\": [0, 0]"), std::string::npos);
}

TEST_F(SaveManagerTest, ACommitOfAnEmptyRecordRemovesTheFile) {
    qztest::WriteFile("saves/file2.json", kMinimalSlot);
    Commit(2, mRecord.get());
    EXPECT_FALSE(fs::exists("saves/file2.json"));
    Commit(2, mRecord.get());
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "erased"), 0u) << mLog.Text();
}

class AtomicWriteFaultTest : public SaveManagerTest, public testing::WithParamInterface<AtomicWriteFault> {};

TEST_P(AtomicWriteFaultTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    qztest::WriteFile("saves/file1.json", kMinimalSlot);
    SaveManager_SetAtomicWriteFault(GetParam());
    mRecord->game[0] = 17;
    Commit(0, mRecord.get());
    EXPECT_EQ(qztest::ReadFile("saves/file1.json"), kMinimalSlot);
    for (const std::string& name : FilesIn("saves")) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    const char* message =
        GetParam() == AtomicWriteFault::Write
            ? "SaveManager: failed writing \"./saves/file1.json.tmp\"; leaving the existing file alone"
            : "SaveManager: failed to replace \"./saves/file1.json\": ";
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, message)) << mLog.Text();
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicWriteFaultTest,
                         testing::Values(AtomicWriteFault::Write, AtomicWriteFault::Rename));

TEST_F(SaveManagerTest, ATemporaryFileThatCannotBeOpenedLeavesTheTargetAlone) {
    qztest::WriteFile("saves/file1.json", "old");
    fs::create_directories("saves/file1.json.tmp");
    EXPECT_FALSE(WriteFileAtomically("saves/file1.json", "new"));
    EXPECT_EQ(qztest::ReadFile("saves/file1.json"), "old");
    EXPECT_TRUE(mLog.Has(spdlog::level::err, "SaveManager: failed to open \"saves/file1.json.tmp\" for writing"));
    EXPECT_TRUE(WriteFileAtomically("saves/file2.json", "new\r\n"));
    EXPECT_EQ(qztest::ReadFile("saves/file2.json"), "new\r\n");
}

TEST_F(SaveManagerTest, ClearingASaveKeepsThePortsArea) {
    std::memset(mRecord.get(), 0xAB, sizeof(SaveBuffer));
    SaveBufferEvent event = {};
    event.buffer = mRecord.get();
    Raise(PortEventIds::OnSaveClear, &event);
    EXPECT_TRUE(event.handled);
    EXPECT_EQ(mRecord->game[119], 0);
    EXPECT_EQ(mRecord->extension[0], 0xAB);
    EXPECT_EQ(mRecord->extension[sizeof(mRecord->extension) - 1], 0xAB);
}

TEST_F(SaveManagerTest, ANewGameGetsItsCreationTimeALoadedOneKeepsIt) {
    SaveBufferEvent event = {};
    event.buffer = mRecord.get();
    Raise(PortEventIds::OnSaveLoad, &event);
    uint64_t created;
    std::memcpy(&created, reinterpret_cast<uint8_t*>(mRecord.get()) + 128, 8);
    EXPECT_NE(created, 0u);

    std::memset(mRecord.get(), 0, sizeof(SaveBuffer));
    mRecord->game[0] = 17;
    Raise(PortEventIds::OnSaveLoad, &event);
    std::memcpy(&created, reinterpret_cast<uint8_t*>(mRecord.get()) + 128, 8);
    EXPECT_EQ(created, 0u);
}

TEST_F(SaveManagerTest, ErasingASlotRemovesItsFile) {
    qztest::WriteFile("saves/file3.json", kMinimalSlot);
    SaveSlotEvent event = {};
    event.slot = 1;
    Raise(PortEventIds::OnGameErase, &event);
    EXPECT_FALSE(fs::exists("saves/file3.json"));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "SaveManager: deleted erased save file \"file3.json\""));
    mLog.Clear();
    Raise(PortEventIds::OnGameErase, &event);
    EXPECT_TRUE(mLog.Texts().empty()) << mLog.Text();
}

TEST_F(SaveManagerTest, TheGlobalFileCarriesTheSecretItemsAndBonusPuzzles) {
    secretitem_word_set((1u << 0) | (1u << 6) | (1u << 13));
    bonus_completed[2] = 1;
    SaveManager_SaveGlobal();
    EXPECT_EQ(json::parse(qztest::ReadFile("saves/global.json")), json::parse(R"({
        "dorrelsBonusCompleted": [0, 0, 1, 0, 0, 0, 0],
        "snjItems": {
            "unlocked": {"eggYellow": 1, "eggRed": 0, "eggGreen": 0, "eggBlue": 0, "eggPink": 0, "eggCyan": 0, "iceKey": 1},
            "collected": {"eggYellow": 0, "eggRed": 0, "eggGreen": 0, "eggBlue": 0, "eggPink": 0, "eggCyan": 0, "iceKey": 1}
        }})"));
    EXPECT_NE(qztest::ReadFile("saves/global.json").find("[0, 0, 1, 0, 0, 0, 0]"), std::string::npos);

    secretitem_word_set(0);
    SaveManager_LoadGlobal();
    EXPECT_EQ(secretitem_word_get(), (1u << 0) | (1u << 6) | (1u << 13));
}

struct GlobalCase {
    const char* text;
    uint32_t mask;
};

class GlobalSecretItems : public SaveManagerTest, public testing::WithParamInterface<GlobalCase> {};

TEST_P(GlobalSecretItems, ReadAsTheMask) {
    secretitem_word_set(0x7);
    qztest::WriteFile("saves/global.json", GetParam().text);
    SaveManager_LoadGlobal();
    EXPECT_EQ(secretitem_word_get(), GetParam().mask);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GlobalSecretItems,
    testing::Values(GlobalCase { R"({"snjItems": 24576})", 24576 },
                    GlobalCase { R"({"snjItems": {"collected": {"eggRed": 1}}})", 0 },
                    GlobalCase { R"({"snjItems": {"unlocked": {"eggRed": true}, "collected": {"eggRed": 2}}})",
                                 (1u << 1) | (1u << 8) },
                    GlobalCase { R"({"snjItems": "x"})", 0 }, GlobalCase { R"({})", 0 }));

TEST_F(SaveManagerTest, AWholeMaskLosesItsBitsPastTheItemsOnTheNextSave) {
    qztest::WriteFile("saves/global.json", R"({"snjItems": 24576})");
    SaveManager_LoadGlobal();
    SaveManager_SaveGlobal();
    SaveManager_LoadGlobal();
    EXPECT_EQ(secretitem_word_get(), 1u << 13);
}

TEST_F(SaveManagerTest, BonusPuzzlesAreRestoredOnlyWithTheEnhancement) {
    qztest::WriteFile("saves/global.json", R"({"dorrelsBonusCompleted": [1, 0, 1]})");
    bonus_completed[1] = 1;
    bonus_completed[5] = 1;
    SaveManager_LoadGlobal();
    EXPECT_EQ(bonus_completed[0], 0);

    CVarSetInteger(kBonusCVar, 1);
    SaveManager_LoadGlobal();
    EXPECT_EQ(std::vector<uint8_t>(bonus_completed, bonus_completed + 7),
              (std::vector<uint8_t> { 1, 0, 1, 0, 0, 1, 0 }));
}

TEST_F(SaveManagerTest, AnUnreadableGlobalFileChangesNothingAndIsKeptAside) {
    secretitem_word_set(5);
    qztest::WriteFile("saves/global.json", R"({"snjItems": {"unlocked": {"eggRed": "yes"}}})");
    EXPECT_NO_THROW(SaveManager_LoadGlobal());
    EXPECT_EQ(secretitem_word_get(), 5u);
    EXPECT_FALSE(fs::exists("saves/global.json"));
    EXPECT_EQ(FilesIn("saves").size(), 1u);
}

TEST_F(SaveManagerTest, ThePersistedBonusListenerExistsOnceWhileTheEnhancementIsOn) {
    CVarSetInteger(kBonusCVar, 1);
    for (int i = 0; i < 3; i++) {
        SaveManager_RegisterPersistBonusHook();
    }
    // Each listener's write fails and says so: one message, one listener.
    SaveManager_SetAtomicWriteFault(AtomicWriteFault::Rename);
    FrameDrawEndArgs event = {};
    Raise(PortEventIds::OnDorrelsBonusComplete, &event);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "global.json"), 1u) << mLog.Text();

    CVarSetInteger(kBonusCVar, 0);
    SaveManager_RegisterPersistBonusHook();
    mLog.Clear();
    Raise(PortEventIds::OnDorrelsBonusComplete, &event);
    EXPECT_TRUE(mLog.Texts().empty()) << mLog.Text();
}

} // namespace
