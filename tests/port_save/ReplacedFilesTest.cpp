// Every file the program writes by replacing it, met on the real disk with what a home
// unpacked from someone's archive may hold at the file's temporary names: links to a
// file outside the home and to a save of the home, and named pipes. The replacement
// neither writes through nor opens any of them: the linked files keep their bytes and
// the target becomes a regular file with the new contents. Start-up removes the links
// and pipes themselves, and what writes killed before their move left at each name,
// and nothing of the player's beside them. The folders the program lists and reads
// refuse links.
#include "archive/ZWrapper.h"
#include "corran/config/Config.h"
#include "corran/utils/filesystemtools/DurableFile.h"
#include "corran/window/gui/GuiLayoutFile.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Controller/Mapper/UserMappingsFile.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/HomeFolder.h"
#include "port/Patches/Presets.h"
#include "port/Rando/RandoSpoiler.h"
#include "port/Save/SaveFileNames.h"
#include "port/Save/SaveManager.h"
#include "port/UI/Notification.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/HeadlessGui.h"
#include "support/KilledWrites.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TemporaryNames.h"
#include "utils/OutputFiles.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace replaced_files_test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOutsideBytes = "bytes of a file outside the home";
constexpr const char* kSaveBytes = "{\"savedItems\": {}, \"note\": \"the player's game 3\"}";
constexpr const char* kNewMark = "NewContentsMark";
using qztest::TemporaryName;
constexpr int kTemporaryNames = qztest::kTemporaryNameCount;

fs::file_type TypeAt(int index) {
    return qztest::HostileNameAt(qztest::HostileName::OutsideLink, index) == qztest::HostileName::Pipe
               ? fs::file_type::fifo
               : fs::file_type::symlink;
}

struct ReplacedFile {
    const char* name;
    // Below the home.
    fs::path target;
    // What the target holds before the write; nothing when empty.
    std::string old;
    // Writes the target through the program's own code.
    std::function<void()> write;
    // What the new contents hold and the old ones do not.
    const char* mark;
    // The start-up clean-up of the target's temporary names by their owner; null where
    // it is not this area's (the writer then only passes them by).
    std::function<void()> startUp;
    // Whether the writer itself removes what stands at the names before writing (the
    // layout's writer is made at start-up).
    bool writerRemoves = false;
    // Files of the player's beside the target, which look like leftovers of the files
    // the folder's owner writes there but are none.
    std::vector<std::string> playersFiles = {};
};

void PrintTo(const ReplacedFile& file, std::ostream* out) {
    *out << file.name;
}

class ReplacedFilesTest : public testing::TestWithParam<ReplacedFile> {
  protected:
    void SetUp() override {
        mContext.Get()->InitEventSystem();
        PortEventIds::OnSaveFileSave = EventSystemRegisterEvent("OnSaveFileSave");
        SaveManager_Init();
        char pattern[] = "/tmp/qz-outside-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mOutside = fs::path(pattern);
        qztest::WriteFile(mOutside / "outside.txt", kOutsideBytes);
        qztest::WriteFile("saves/file3.json", kSaveBytes);
        fs::create_directories(GetParam().target.parent_path().empty() ? "." : GetParam().target.parent_path());
        if (!GetParam().old.empty()) {
            qztest::WriteFile(GetParam().target, GetParam().old);
        }
    }

    void TearDown() override {
        PortEventIds::OnSaveFileSave = EVENT_ID_NONE;
        fs::remove_all(mOutside);
    }

    // Lays a link or a pipe at each of the target's temporary names up to last.
    void LayHostileNames(int last) {
        qztest::LayHostileNames(GetParam().target, last, qztest::HostileName::OutsideLink, mOutside / "outside.txt",
                                "saves/file3.json");
    }

    void ExpectLinkedFilesUnchanged() {
        EXPECT_EQ(qztest::ReadFile(mOutside / "outside.txt"), kOutsideBytes);
        EXPECT_EQ(qztest::ReadFile("saves/file3.json"), kSaveBytes);
        EXPECT_EQ(fs::symlink_status("saves/file3.json").type(), fs::file_type::regular);
    }

    qztest::ContextScope mContext;
    qztest::LogCapture mLog;
    fs::path mOutside;
};

TEST_P(ReplacedFilesTest, TheWriteTakesAFreeTemporaryNameAndGoesThroughNoLinkOrPipe) {
    const ReplacedFile& file = GetParam();
    // Every name but the last is held.
    LayHostileNames(kTemporaryNames - 1);
    file.write();

    ExpectLinkedFilesUnchanged();
    EXPECT_EQ(fs::symlink_status(file.target).type(), fs::file_type::regular) << mLog.Text();
    EXPECT_NE(qztest::ReadFile(file.target).find(file.mark), std::string::npos) << qztest::ReadFile(file.target);
    for (int index = 1; index <= kTemporaryNames; index++) {
        const fs::path at = TemporaryName(file.target, index);
        const fs::file_type left = index == kTemporaryNames || file.writerRemoves ? fs::file_type::not_found
                                                                                  : TypeAt(index);
        EXPECT_EQ(fs::symlink_status(at).type(), left) << at;
    }
}

TEST_P(ReplacedFilesTest, StartUpRemovesTheLinksAndPipesAtTheTemporaryNamesThemselves) {
    const ReplacedFile& file = GetParam();
    if (!file.startUp) {
        GTEST_SKIP() << "its owner's start-up is the extractor's run";
    }
    LayHostileNames(kTemporaryNames);
    file.startUp();

    ExpectLinkedFilesUnchanged();
    for (int index = 1; index <= kTemporaryNames; index++) {
        EXPECT_EQ(fs::symlink_status(TemporaryName(file.target, index)).type(), fs::file_type::not_found) << index;
    }
}

TEST_P(ReplacedFilesTest, WritesKilledBeforeTheirMoveAtEachNameLeaveWhatStartUpRemoves) {
    const ReplacedFile& file = GetParam();
    if (!file.startUp) {
        GTEST_SKIP() << "its owner's start-up is the extractor's run";
    }
    const std::string before = qztest::ReadFile(file.target);
    for (int index = 1; index <= kTemporaryNames; index++) {
        ASSERT_TRUE(qztest::WriteKilledBeforeItsMove(file.write)) << index;
        // A writer that clears the names first leaves one leftover at a time.
        const int left = file.writerRemoves ? 1 : index;
        EXPECT_NE(qztest::ReadFile(TemporaryName(file.target, left)).find(file.mark), std::string::npos) << left;
        EXPECT_FALSE(fs::exists(TemporaryName(file.target, left + 1))) << left + 1;
        EXPECT_EQ(qztest::ReadFile(file.target), before);
    }

    file.startUp();
    for (int index = 1; index <= kTemporaryNames; index++) {
        EXPECT_EQ(fs::symlink_status(TemporaryName(file.target, index)).type(), fs::file_type::not_found) << index;
    }
    // The archive's start-up is its next write.
    if (file.target != "qz.v2k") {
        EXPECT_EQ(qztest::ReadFile(file.target), before);
    }
    file.write();
    EXPECT_NE(qztest::ReadFile(file.target).find(file.mark), std::string::npos) << qztest::ReadFile(file.target);
    EXPECT_EQ(fs::symlink_status(TemporaryName(file.target, 1)).type(), fs::file_type::not_found);
}

TEST_P(ReplacedFilesTest, ThePlayersFilesBesideTheLeftoversOutlastStartUp) {
    const ReplacedFile& file = GetParam();
    if (!file.startUp) {
        GTEST_SKIP() << "its owner's start-up is the extractor's run";
    }
    const fs::path folder = file.target.parent_path();
    const std::string name = file.target.filename().string();
    std::vector<std::string> players = { name + ".17.tmp",  name + ".1.tmp",   name + ".02.tmp",
                                         name + ".bak.tmp", name + ".tmp.bak", "notes.tmp" };
    players.insert(players.end(), file.playersFiles.begin(), file.playersFiles.end());
    for (const std::string& player : players) {
        qztest::WriteFile(folder / player, "the player's " + player);
    }
    for (int index = 1; index <= kTemporaryNames; index++) {
        qztest::WriteFile(TemporaryName(file.target, index), "left by a killed write");
    }
    file.startUp();

    for (const std::string& player : players) {
        EXPECT_EQ(qztest::ReadFile(folder / player), "the player's " + player) << player;
    }
    for (int index = 1; index <= kTemporaryNames; index++) {
        EXPECT_FALSE(fs::exists(TemporaryName(file.target, index))) << index;
    }
}

void SaveSlotOne() {
    SaveBuffer record {};
    record.game[0] = 17;
    SaveFileSaveEvent event {};
    event.record = &record;
    event.slot = 0;
    EventSystemCallEvent(PortEventIds::OnSaveFileSave, &event, "test", 1, "test:1");
}

void SaveLayout() {
    qztest::HeadlessImGui imgui;
    Corran::GuiLayoutFile layout("imgui.ini");
    layout.Load();
    ImGui::LoadIniSettingsFromMemory("[Window][NewContentsMark]\nPos=1,2\nSize=30,40\nCollapsed=0\n\n");
    layout.Save();
}

void WriteArchive() {
    QZ64::ZWrapper archive("qz.v2k", 1);
    archive.CreateArchive();
    archive.AddFile(kNewMark, std::vector<char>(64, 'x'));
    archive.Close();
}

void SavePresetFile() {
    SetPresetsFolder("presets");
    ASSERT_TRUE(SavePreset(kNewMark));
}

void KeepSlotCopy(const std::string& stem) {
    std::error_code error;
    ASSERT_FALSE(Corran::KeepCopyDurably("saves", stem, ".json", kNewMark, error).empty()) << error.message();
}

// Names of the player's in a save folder, none of them a name the saves write.
const std::vector<std::string> kPlayersSaveFiles = {
    "file1.json.bak.tmp",
    "file4.json.tmp",
    "file1_invalid_5.json.tmp",
    "file1_backup_5.json.tmp",
    "mine.json.tmp",
    "file1_version9.json.tmp",
    "file1_before_team_1.json.tmp",
    "file1_before_team_1001.json.tmp",
    "copy of file1.json.tmp",
    "global.json.old.tmp",
};

const ReplacedFile kReplacedFiles[] = {
    { "Settings", "quorvane.cfg.json", "{}",
      [] {
          CVarSetString("gNewContentsMark", "1");
          CVarSave();
      },
      kNewMark, [] { Corran::Config settings("quorvane.cfg.json"); } },
    { "GuiLayout", "imgui.ini", "[Window][Old]\nPos=0,0\nSize=10,10\nCollapsed=0\n\n", SaveLayout, kNewMark,
      [] { Corran::GuiLayoutFile layout("imgui.ini"); }, true },
    { "GlobalSave", "saves/global.json", "{}", [] { ASSERT_TRUE(SaveManager_SaveGlobal()); }, "dorrelsBonusCompleted",
      SaveManager_Init, false, kPlayersSaveFiles },
    { "SlotSave", "saves/file1.json", "", SaveSlotOne, "savedItems", SaveManager_Init, false, kPlayersSaveFiles },
    { "VersionCopy", "saves/file3_version9_1700000000.json", "",
      [] { KeepSlotCopy(SaveManager_VersionCopyStem("file3", 9, 1700000000)); }, kNewMark, SaveManager_Init, false,
      kPlayersSaveFiles },
    { "NumberedTeamCopy", "saves/file2_before_team_2.json", "",
      [] {
          qztest::WriteFile("saves/file2_before_team.json", "an earlier copy");
          KeepSlotCopy(SaveManager_TeamCopyStem("file2"));
      },
      kNewMark, SaveManager_Init, false, kPlayersSaveFiles },
    { "GamepadMappings", "usergamepadmappings.txt", "# old\n",
      [] { ASSERT_TRUE(Mapper::WriteUserMappingLines({ kNewMark })); }, kNewMark, Mapper::RemoveLeftMappingsFiles },
    { "Preset", "presets/NewContentsMark.json", "", SavePresetFile, kNewMark,
      [] {
          SetPresetsFolder("presets");
          RemoveLeftPresetFiles();
      },
      false, { "a:b.json.tmp", "Mine .json.tmp", "Mine.JSON.tmp", "Mine.txt.tmp" } },
    { "Spoiler", "randomizer/77.json", "",
      [] {
          ASSERT_EQ(Rando_SaveSpoilerFile("77.json", { { "type", kRandoSpoilerType }, { "seed", 77 },
                                                       { "note", kNewMark } }),
                    "77.json");
      },
      kNewMark, Rando_RemoveLeftSpoilerFiles, false,
      { "probe.json.3.tmp", "12a.json.tmp", "12_1.json.tmp", "12_101.json.tmp", "12_02.json.tmp", "_2.json.tmp" } },
    { "ExtractedArchive", "qz.v2k", "old archive", WriteArchive, kNewMark, WriteArchive, true },
    { "ExtractionChangeCache", "kindrel.hash.yml", "old: cache",
      [] { QZ64::ReplaceOutputFile("kindrel.hash.yml", std::string("mark: ") + kNewMark); }, kNewMark,
      {} },
};

INSTANTIATE_TEST_SUITE_P(Files, ReplacedFilesTest, testing::ValuesIn(kReplacedFiles),
                         [](const testing::TestParamInfo<ReplacedFile>& info) { return std::string(info.param.name); });

// The folders of the home that the program lists and reads, each holding links to files
// outside the home that it would take if it followed them.
class LinkedFolderEntriesTest : public testing::Test {
  protected:
    void SetUp() override {
        mContext.Get()->InitEventSystem();
        PortEventIds::OnSaveFileLoad = EventSystemRegisterEvent("OnSaveFileLoad");
        PortEventIds::OnSaveFileSave = EventSystemRegisterEvent("OnSaveFileSave");
        SaveManager_Init();
        char pattern[] = "/tmp/qz-outside-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mOutside = fs::path(pattern);
    }

    void TearDown() override {
        PortEventIds::OnSaveFileLoad = EVENT_ID_NONE;
        PortEventIds::OnSaveFileSave = EVENT_ID_NONE;
        fs::remove_all(mOutside);
    }

    // Writes bytes outside the home and links name to them.
    void LinkOutside(const fs::path& name, const std::string& bytes) {
        qztest::WriteFile(mOutside / name.filename(), bytes);
        fs::create_directories(name.parent_path());
        fs::create_symlink(mOutside / name.filename(), name);
    }

    qztest::ContextScope mContext;
    qztest::LogCapture mLog;
    fs::path mOutside;
};

TEST_F(LinkedFolderEntriesTest, PresetsRefuseLinksAndFilesThatAreNotRegular) {
    SetPresetsFolder("presets");
    LinkOutside("presets/out.json", R"({"presetName": "Outside", "fileType": 2})");
    fs::create_directory_symlink(mOutside, "presets/folder.json");
    ASSERT_EQ(mkfifo("presets/pipe.json", 0600), 0);
    qztest::WriteFile("presets/own.json", R"({"presetName": "Own", "fileType": 2})");
    LoadPresets();

    EXPECT_EQ(PresetList().count("Outside"), 0u);
    EXPECT_EQ(PresetList().count("Own"), 1u);
    EXPECT_TRUE(mLog.Contains("Refusing preset presets/out.json: it is a link, which is not followed"))
        << mLog.Text();
    EXPECT_TRUE(mLog.Contains("Refusing preset presets/folder.json: it is a link, which is not followed"))
        << mLog.Text();
    EXPECT_TRUE(mLog.Contains("Refusing preset presets/pipe.json: it is not a regular file"))
        << mLog.Text();

    // The folder itself a link out of the home.
    fs::remove_all("presets");
    fs::create_directory_symlink(mOutside, "presets");
    LoadPresets();
    EXPECT_EQ(PresetList().count("Outside"), 0u);
    EXPECT_TRUE(mLog.Contains("Refusing the presets folder presets: it is a link, which is not followed"))
        << mLog.Text();
    // Nor is a preset saved through it.
    EXPECT_FALSE(SavePreset("Through"));
    EXPECT_FALSE(fs::exists(mOutside / "Through.json"));
    EXPECT_TRUE(mLog.Contains("Failed to save preset 'Through': the presets folder presets is a link")) << mLog.Text();
}

TEST_F(LinkedFolderEntriesTest, SpoilersRefuseLinksInTheListingTheLoadAndTheSave) {
    const std::string outside = R"({"type": ")" + std::string(kRandoSpoilerType) + R"(", "seed": 5})";
    LinkOutside("randomizer/out.json", outside);
    Rando_ListSpoilerFiles();
    const std::vector<std::string> listed = Rando_SpoilerFiles();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "out.json"), listed.end());
    EXPECT_TRUE(mLog.Has(spdlog::level::err,
                         "[Rando] Refusing the spoiler ./randomizer/out.json: it is a link, which is not followed"))
        << mLog.Text();

    std::string refusal;
    EXPECT_TRUE(Rando_LoadSpoilerFile("out.json", &refusal).is_null());
    EXPECT_EQ(refusal, "it is a link, which is not followed");

    // The same seed's file is replaced by a save, but a link is not read to learn its seed.
    EXPECT_EQ(Rando_SaveSpoilerFile("out.json", { { "type", kRandoSpoilerType }, { "seed", 5 } }), "out_2.json");
    EXPECT_EQ(qztest::ReadFile(mOutside / "out.json"), outside);
    EXPECT_EQ(fs::symlink_status("randomizer/out.json").type(), fs::file_type::symlink);

    // The folder itself a link out of the home: no spoiler is written through it.
    fs::remove_all("randomizer");
    fs::create_directory_symlink(mOutside, "randomizer");
    EXPECT_EQ(Rando_SaveSpoilerFile("6.json", { { "type", kRandoSpoilerType }, { "seed", 6 } }), "");
    EXPECT_FALSE(fs::exists(mOutside / "6.json"));
    EXPECT_TRUE(mLog.Contains("[Rando] Not writing the spoiler 6.json: the folder ./randomizer is a link")) << mLog.Text();
}

// What differs between the files of a folder and expected (names and bytes), one name
// a line; empty when nothing does.
std::string ChangesIn(const fs::path& folder, const std::map<std::string, std::string>& expected) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = qztest::ReadFile(entry.path());
    }
    std::string changes;
    for (const auto& [name, bytes] : files) {
        const auto kept = expected.find(name);
        changes += kept == expected.end() ? name + " was written\n" : kept->second != bytes ? name + " changed\n" : "";
    }
    for (const auto& [name, bytes] : expected) {
        changes += files.count(name) == 0 ? name + " was removed\n" : "";
    }
    return changes;
}

size_t NoticesHolding(const std::string& text) {
    size_t count = 0;
    for (const Notification::Options& notice : Notification::GetQueued()) {
        count += notice.message.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// A save folder linked into a synced folder, or into another folder of the home, is
// refused as the mods folder is: told once on the screen, and nothing of the games is
// read, written or removed through it, however many saves the game makes; once the
// player makes it a folder of the home again, the games are saved there.
TEST_F(LinkedFolderEntriesTest, ALinkedSaveFolderIsRefusedAndNothingIsReadWrittenOrRemovedThroughIt) {
    const std::map<std::string, std::string> players = {
        { "report.tmp", "the user's report" },
        { "file1.json.tmp", "the user's draft" },
        { "global.json.2.tmp", "the user's other draft" },
        { "file1.json", R"({"savedItems": {"eggs": 2}, "corran": {"fileType": 0}})" },
        { "global.json", R"({"dorrelsBonusCompleted": [1, 1, 1]})" },
    };
    for (const bool inside : { false, true }) {
        SCOPED_TRACE(inside ? "a link inside the home" : "a link out of the home");
        const fs::path elsewhere = inside ? fs::absolute("elsewhere") : mOutside;
        for (const auto& [name, bytes] : players) {
            qztest::WriteFile(elsewhere / name, bytes);
        }
        fs::remove_all("saves");
        fs::create_directory_symlink(inside ? fs::path("elsewhere") : mOutside, "saves");
        const std::string fault = "it is a link to " + fs::read_symlink("saves").string();

        SaveManager_Init();
        SaveBuffer destination {};
        SaveFileLoadEvent load {};
        load.slot = 0;
        load.data = &destination;
        EventSystemCallEvent(PortEventIds::OnSaveFileLoad, &load, "test", 1, "test:1");
        EXPECT_EQ(load.result, 2) << "a game was read through the link";
        SaveSlotOne();
        SaveSlotOne();
        EXPECT_FALSE(SaveManager_SaveGlobal());

        EXPECT_EQ(ChangesIn(elsewhere, players), "");
        EXPECT_EQ(fs::symlink_status("saves").type(), fs::file_type::symlink);
        EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "SaveManager: refusing the save folder \"./saves\": " +
                                                               fault + "; games are neither read nor saved"),
                  1u)
            << mLog.Text();
        EXPECT_EQ(NoticesHolding("Games are not saved: the save folder \"./saves\" is refused (" + fault + ")."), 1u);
        EXPECT_EQ(NoticesHolding("was not saved"), 0u);

        // Mended: a folder of the home.
        fs::remove("saves");
        fs::create_directories("saves");
        SaveSlotOne();
        EXPECT_NE(qztest::ReadFile("saves/file1.json").find("savedItems"), std::string::npos);
        EXPECT_EQ(ChangesIn(elsewhere, players), "");
    }
}

TEST(SaveFolderFaultTest, ALinkAnywhereBetweenTheHomeAndTheSaveFolderIsNamed) {
    qztest::TempDir home;
    const struct {
        const char* name;
        std::function<void()> lay;
        const char* fault;
    } cases[] = {
        { "missing", [] {}, "" },
        { "folders", [] { fs::create_directories("saves/~romhacks/Hack"); }, "" },
        { "the romhacks' folder a link",
          [] {
              fs::create_directories("saves/elsewhere");
              fs::create_directory_symlink("elsewhere", "saves/~romhacks");
          },
          "\"~romhacks\" is a link to elsewhere" },
        { "the romhack's folder a link",
          [] {
              fs::create_directories("saves/~romhacks");
              fs::create_directory_symlink("/", "saves/~romhacks/Hack");
          },
          "it is a link to /" },
        { "the saves folder a link to nothing", [] { fs::create_directory_symlink("nowhere", "saves"); },
          "\"saves\" is a link to nowhere" },
    };
    for (const auto& entry : cases) {
        fs::remove_all("saves");
        entry.lay();
        EXPECT_EQ(HomeFolder_Fault(".", "./saves/~romhacks/Hack"), entry.fault) << entry.name;
    }
}

TEST_F(LinkedFolderEntriesTest, SavesRefuseLinksWhenReadAndWhenSavedOver) {
    const std::string slot = R"({"savedItems": {"zorbleTokens": 1, "eggs": 2, "redFeathers": 3,
        "goldFeathers": 4, "plinketTotal": 5}, "corran": {"fileType": 0, "fileCreatedAt": 77}})";
    LinkOutside("saves/file1.json", slot);
    SaveBuffer destination {};
    SaveFileLoadEvent event {};
    event.slot = 0;
    event.data = &destination;
    EventSystemCallEvent(PortEventIds::OnSaveFileLoad, &event, "test", 1, "test:1");
    EXPECT_EQ(event.result, 2);
    EXPECT_TRUE(mLog.Contains("SaveManager: could not open \"file1.json\"; leaving it as it is: it is a link"))
        << mLog.Text();
    // Nor is a save of the game written over it: the link stays, and so do its file's bytes.
    SaveSlotOne();
    EXPECT_TRUE(mLog.Contains("SaveManager: game 1 was not saved: file1.json is a link, which is not followed"))
        << mLog.Text();
    EXPECT_EQ(fs::symlink_status("saves/file1.json").type(), fs::file_type::symlink);

    fs::remove("saves/global.json");
    LinkOutside("saves/global.json", R"({"dorrelsBonusCompleted": [1, 1, 1]})");
    SaveManager_LoadGlobal();
    EXPECT_TRUE(mLog.Contains("SaveManager: \"./saves/global.json\" cannot be read: a link")) << mLog.Text();
    EXPECT_EQ(qztest::ReadFile(mOutside / "file1.json"), slot);
}

} // namespace

} // namespace replaced_files_test
