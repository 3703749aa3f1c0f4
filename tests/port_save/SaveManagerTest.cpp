// The save manager on the game's save events: slot files read, written, erased and
// kept aside, atomic replacement, the global file and the save folders.
#include "port/Save/SaveManager.h"
#include "core1/stopnjubb.h"
#include "core2/ch/shared_actors.h"
#include "corran/utils/StopRequest.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/RecordingFileLayer.h"
#include "support/TemporaryNames.h"
#include "port/UI/Notification.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <regex>
#include <sys/stat.h>

namespace save_manager_test {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kBonusCVar = "gEnhancements.Saving.PersistDorrelsBonus";

// Pointers to the port's global event ids. SetUp fills them in and TearDown resets them, so the
// ids do not outlast the event system they were registered with.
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

// The record must be of the type that the event's listeners expect, as it travels as a plain
// pointer. Listeners write their answer into it.
void Raise(EventID id, void* record) {
    EventSystemCallEvent(id, record, "test", 1, "test:1");
}

// Whether a notification waiting to be shown holds text.
bool Notified(const std::string& text) {
    for (const Notification::Options& notification : Notification::GetQueued()) {
        if (notification.message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// How many of the notifications queued since the last ForgetNotifications hold text.
size_t CountNotified(const std::string& text) {
    size_t count = 0;
    for (const Notification::Options& notification : Notification::GetQueued()) {
        count += notification.message.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Fills the shown queue with blank notifications, so that those queued next are the
// only ones holding a text (up to the queue's size).
void ForgetNotifications() {
    for (size_t i = 0; i < Notification::kMaxShown; i++) {
        Notification::Emit({ .message = " " });
    }
}

// A directory is listed in no particular order, so the names are sorted to let tests compare them
// by index.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Tests act as the game does: they raise save events and look at the record, the files, the log
// and the notifications. QuerySlot and Commit wrap the two events used most.
class SaveManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The order counts: events can be registered only once their system exists, and the
        // manager is started after the ids are known so that its listeners can attach to them.
        mContext.Get()->InitEventSystem();
        for (const auto& [id, name] : kSaveEvents) {
            *id = EventSystemRegisterEvent(name);
        }
        // The secret items and bonus puzzles are globals of the game and would carry over from one
        // test to the next.
        secretitem_word_set(0);
        std::memset(bonus_completed, 0, sizeof(bonus_completed));
        SaveManager_Init();
        mRecord = std::make_unique<SaveBuffer>();
        // An all-zero record stands for an empty slot. Tests set game[0] to 17 to make it a game.
        std::memset(mRecord.get(), 0, sizeof(SaveBuffer));
    }

    void TearDown() override {
        // With the setting off, registering the hook again takes its listener away. This has to
        // happen while the event ids are still valid.
        CVarSetInteger(kBonusCVar, 0);
        SaveManager_RegisterPersistBonusHook();
        for (const auto& [id, name] : kSaveEvents) {
            *id = EVENT_ID_NONE;
        }
    }

    // Returns 0 if the slot was loaded and 2 if it has no game to show. The handled flag proves
    // that the manager answered the event.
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

    // Declared first and so destroyed last, after the log capture and the record.
    qztest::ContextScope mContext;
    qztest::LogCapture mLog;
    std::unique_ptr<SaveBuffer> mRecord;
};

TEST_F(SaveManagerTest, StartUpMakesTheSaveFolderAndAGlobalFile) {
    EXPECT_EQ(SaveManager_GetSavePath("file1.json"), "./saves/file1.json");
    // The file is made at the start, before any game is saved.
    EXPECT_TRUE(fs::is_regular_file("saves/global.json"));
}

TEST_F(SaveManagerTest, RomhackSaveFoldersStayBelowTheRomhackSaves) {
    EXPECT_EQ(SaveManager_RomhackSaveFolder("My Hack"), "./saves/~romhacks/My Hack");
    // A slash, a backslash or two dots anywhere is enough for a refusal, so even the harmless
    // looking "x..y" is turned down. The answer is then an empty path.
    for (const char* name : { "../outside", "a/b", "a\\b", "..", "x..y" }) {
        EXPECT_EQ(SaveManager_RomhackSaveFolder(name), "") << name;
    }
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, "SaveManager: refusing the romhack save folder name"));
}

// The romhack's name comes from its overlay file: a forged one is refused on one line.
TEST_F(SaveManagerTest, AForgedRomhackNameIsRefusedOnOneEscapedLine) {
    // Start-up messages are dropped so that the checks below see only those about this name.
    mLog.Clear();
    // The name holds a line break that would start a false log entry, a terminal escape sequence
    // and a tail of 100000 letters.
    EXPECT_EQ(SaveManager_RomhackSaveFolder("a/forged\n[error] fake\x1b[2J" + std::string(100000, 'h')), "");
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "refusing the romhack save folder name \"a/forged\\n[error] "
                                                       "fake\\x1B[2Jhhh"),
              1u)
        << mLog.Text().substr(0, 1000);
    // No control character may reach the log unescaped, in this or any other message of the call.
    EXPECT_EQ(mLog.UnsafeMessages(), std::vector<std::string>());
}

TEST_F(SaveManagerTest, ASlotLoadsFromItsFile) {
    // Slot 1 is kept in file3.json, not in file2.json.
    qztest::WriteFile("saves/file3.json", kMinimalSlot);
    SaveBuffer destination = {};
    EXPECT_EQ(QuerySlot(1, &destination), 0);
    // 17 marks a game in use, and the next byte is the slot counted from one, so slot 1 gives 2.
    EXPECT_EQ(destination.game[0], 17);
    EXPECT_EQ(destination.game[1], 2);
    // The eggs of the file end up in byte 102.
    EXPECT_EQ(destination.game[102], 2);
    EXPECT_EQ(QuerySlot(0, &destination), 2);
    // Slot 3 is past the three slots and is answered like an empty one.
    EXPECT_EQ(QuerySlot(3, &destination), 2);
}

TEST_F(SaveManagerTest, EmptyDocumentsLoadAsEmptySlotsAndStayInPlace) {
    // These are valid JSON without a game. Unlike a broken file, they are neither renamed nor
    // reported as damaged.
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
    // A marker in the destination: a failed load must not write to it, not even in part.
    destination.game[5] = 99;
    EXPECT_EQ(QuerySlot(0, &destination), 2);
    EXPECT_EQ(destination.game[5], 99);

    const auto files = FilesIn("saves");
    ASSERT_EQ(files.size(), 2u) << testing::PrintToString(files);
    // The prefix "file1_invalid_" has 14 characters, so this compares just the start of the name
    // and leaves the number open.
    EXPECT_EQ(files[0], "file1_invalid_" + files[0].substr(14));
    EXPECT_TRUE(std::regex_match(files[0], std::regex("file1_invalid_[0-9]+\\.json")));
    EXPECT_EQ(files[1], "global.json");
    EXPECT_EQ(qztest::ReadFile("saves/" + files[0]), broken);
    EXPECT_TRUE(mLog.Has(spdlog::level::info,
                         "Something went wrong trying to load file1.json. Original save file has been backed up."));

    // The next save of the slot writes a fresh file beside the one kept aside.
    mRecord->game[0] = 17;
    Commit(0, mRecord.get());
    // The copy kept aside, the new file1.json and global.json.
    EXPECT_EQ(FilesIn("saves").size(), 3u);
    EXPECT_EQ(QuerySlot(0, &destination), 0);
}

TEST_F(SaveManagerTest, ACommitWritesTheSlotsFileAndTheGlobalFile) {
    mRecord->game[0] = 17;
    mRecord->game[102] = 42;
    // Removed so that finding it again shows that the commit writes it too.
    fs::remove("saves/global.json");
    Commit(1, mRecord.get());
    ASSERT_TRUE(fs::is_regular_file("saves/file3.json"));
    EXPECT_FALSE(fs::exists("saves/file2.json"));
    EXPECT_TRUE(fs::is_regular_file("saves/global.json"));
    const std::string text = qztest::ReadFile("saves/file3.json");
    EXPECT_EQ(json::parse(text)["savedItems"]["eggs"], 42);
    // The text ends with its last brace, without a line break.
    EXPECT_NE(text.back(), '\n');
    // Short lists of numbers stay on one line, which is visible only in the text and not in the
    // parsed document.
    EXPECT_NE(text.find("\"honeycombs\": [0, 0]"), std::string::npos);
}

TEST_F(SaveManagerTest, ACommitOfAnEmptyRecordRemovesTheFile) {
    qztest::WriteFile("saves/file2.json", kMinimalSlot);
    // The record is all zero, so saving it means erasing the slot.
    Commit(2, mRecord.get());
    EXPECT_FALSE(fs::exists("saves/file2.json"));
    // The second time there is no file to remove, which must not be logged as an error.
    Commit(2, mRecord.get());
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "erased"), 0u) << mLog.Text();
}

// A save survives a power loss: each file is written beside itself, forced to the
// disk, moved over the old one, and the folder's new entry forced to the disk.
TEST_F(SaveManagerTest, ACommitWritesFlushesRenamesAndFlushesTheFolder) {
    // Created after SetUp, so the recorded steps are those of the commit alone.
    qztest::RecordingFileLayer layer;
    mRecord->game[0] = 17;
    Commit(0, mRecord.get());
    // Syncing the file before the replacement ensures that the new name does not point to data
    // still missing from the disk. The folder is synced last because the rename is a change to the
    // folder.
    const auto replaced = [](const std::string& name) {
        return std::vector<std::string> { "create " + name + ".tmp", "write " + name + ".tmp", "sync " + name + ".tmp",
                                          "close " + name + ".tmp", "replace " + name + ".tmp " + name,
                                          "sync folder saves" };
    };
    std::vector<std::string> expected = replaced("file1.json");
    for (const std::string& step : replaced("global.json")) {
        expected.push_back(step);
    }
    // Comparing the full list fixes the order, slot file before global file, and rules out further
    // steps.
    EXPECT_EQ(layer.Steps(), expected);
    SaveBuffer destination = {};
    // The layer records the steps but still carries them out, so the game can be read back.
    EXPECT_EQ(QuerySlot(0, &destination), 0);
}

// Runs its test once for each step that can fail, with a fresh fixture and save folder state each
// time.
class SaveWriteFaultTest : public SaveManagerTest,
                           public testing::WithParamInterface<qztest::RecordingFileLayer::Fault> {};

// Whichever step fails, the old file stays whole, nothing temporary is left, and the
// player is told which game was not saved and why.
TEST_P(SaveWriteFaultTest, AFailedSaveKeepsTheOldFileAndTellsThePlayer) {
    using Fault = qztest::RecordingFileLayer::Fault;
    qztest::WriteFile("saves/file3.json", kMinimalSlot);
    qztest::RecordingFileLayer layer(GetParam());
    mRecord->game[0] = 17;
    // Both files fail here. The global file is still tried after the slot's, as the two
    // notifications at the end show.
    Commit(1, mRecord.get());
    EXPECT_EQ(qztest::ReadFile("saves/file3.json"), kMinimalSlot);
    for (const std::string& name : FilesIn("saves")) {
        // A temporary file that was already created has to be removed again after a failed write,
        // sync or replacement.
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    // A failed write and a failed sync share the last message, since either leaves an incomplete
    // temporary file.
    const char* message =
        GetParam() == Fault::Create    ? "SaveManager: failed to open \"./saves/file3.json.tmp\" for writing"
        : GetParam() == Fault::Replace ? "SaveManager: failed to replace \"./saves/file3.json\": "
                                       : "SaveManager: failed writing \"./saves/file3.json.tmp\"; leaving the existing file alone";
    // The layer fails each step with its own error: permission denied for create, an input/output
    // error for replace, a full disk for the others. The wording is taken from the system, as it
    // differs between platforms.
    const std::string reason = GetParam() == Fault::Create    ? std::make_error_code(std::errc::permission_denied).message()
                               : GetParam() == Fault::Replace ? std::make_error_code(std::errc::io_error).message()
                                                              : std::make_error_code(std::errc::no_space_on_device).message();
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, message)) << mLog.Text();
    // The message for a failed replacement already ends with a colon and a space.
    const std::string line = std::string(message) + (GetParam() == Fault::Replace ? "" : ": ") + reason;
    EXPECT_TRUE(mLog.Has(spdlog::level::err, line)) << "the failure logs its reason\n" << mLog.Text();
    // The player sees the number of the file, so slot 1 is Game 3.
    EXPECT_TRUE(Notified("Game 3 was not saved: " + reason + ". Its previous save is kept.")) << reason;
    EXPECT_TRUE(Notified("The shared save data was not saved: " + reason + ". The previous global.json is kept."));
}

// A read-only home or a full disk fails every save: the player is told once per file,
// not at each save, and again only once saves have worked in between.
TEST_F(SaveManagerTest, SavesThatKeepFailingAreToldOnceUntilOneWorks) {
    using Fault = qztest::RecordingFileLayer::Fault;
    const std::string game = "Game 3 was not saved";
    const std::string shared = "The shared save data was not saved";
    // Earlier tests may have queued the same texts, which would spoil the counts below.
    ForgetNotifications();
    qztest::RecordingFileLayer layer(Fault::Write);
    mRecord->game[0] = 17;
    for (int attempt = 0; attempt < 3; attempt++) {
        Commit(1, mRecord.get());
    }
    // Three commits failed, but each file has one notification. The log, checked below, still has
    // a line for each failure.
    EXPECT_EQ(CountNotified(game), 1u);
    EXPECT_EQ(CountNotified(shared), 1u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "SaveManager: game 3 was not saved"), 3u) << mLog.Text();

    layer.SetFault(Fault::None);
    // One successful save of both files resets what the player has been told, so the failure after
    // it is news again.
    Commit(1, mRecord.get());
    layer.SetFault(Fault::Write);
    Commit(1, mRecord.get());
    // Four failures in all, told twice: the first of the three and the one after the success.
    EXPECT_EQ(CountNotified(game), 2u);
    EXPECT_EQ(CountNotified(shared), 2u);
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveWriteFaultTest,
                         testing::Values(qztest::RecordingFileLayer::Fault::Create,
                                         qztest::RecordingFileLayer::Fault::Write,
                                         qztest::RecordingFileLayer::Fault::Sync,
                                         qztest::RecordingFileLayer::Fault::Replace));

// A file of a later version loads by the same rules, but this version would drop what
// it does not know: the first save over it keeps a copy with the version in its name.
TEST_F(SaveManagerTest, AFileOfANewerVersionIsCopiedAsideBeforeTheFirstSaveOverIt) {
    // Besides the higher version number, the file has a member "later" that this version does not
    // know and would lose.
    const std::string newer = R"({"version": 3, "later": {"kept": true}, "savedItems": {"zorbleTokens": 1, "eggs": 2,
        "redFeathers": 3, "goldFeathers": 4, "plinketTotal": 5}, "corran": {"fileType": 0}})";
    qztest::WriteFile("saves/file1.json", newer);
    SaveBuffer destination = {};
    ASSERT_EQ(QuerySlot(0, &destination), 0);
    // The record just loaded is saved unchanged, so the copy is made because of the version and
    // not because the game differs.
    Commit(0, &destination);

    std::vector<std::string> copies;
    for (const std::string& name : FilesIn("saves")) {
        if (std::regex_match(name, std::regex("file1_version3_[0-9]+\\.json"))) {
            copies.push_back(name);
        }
    }
    ASSERT_EQ(copies.size(), 1u) << testing::PrintToString(FilesIn("saves"));
    // The copy is the file's text byte for byte, including the unknown member.
    EXPECT_EQ(qztest::ReadFile("saves/" + copies[0]), newer);
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::info,
                               "SaveManager: \"./saves/file1.json\" was written by a newer version (3); kept a copy as"))
        << mLog.Text();
    // The slot file itself is rewritten with this version's number, while the known values are
    // carried over.
    EXPECT_EQ(json::parse(qztest::ReadFile("saves/file1.json"))["version"], 1);
    EXPECT_EQ(json::parse(qztest::ReadFile("saves/file1.json"))["savedItems"]["eggs"], 2);

    // The file is now this version's own: the next save makes no further copy.
    Commit(0, &destination);
    // The one copy, file1.json and global.json; a second copy would make four.
    EXPECT_EQ(FilesIn("saves").size(), 3u) << testing::PrintToString(FilesIn("saves"));
}

// Copies of newer-version files made in the same second never overwrite each other,
// and each is forced to the disk before the save goes on.
TEST_F(SaveManagerTest, NewerVersionCopiesAreSyncedAndNeverOverwriteEachOther) {
    // The number of eggs tells the two files apart once they have been copied.
    const auto newer = [](int eggs) {
        return R"({"version": 3, "savedItems": {"zorbleTokens": 1, "eggs": )" + std::to_string(eggs) +
               R"(, "redFeathers": 3, "goldFeathers": 4, "plinketTotal": 5}, "corran": {"fileType": 0}})";
    };
    qztest::RecordingFileLayer layer;
    // Both rounds will usually fall within one second, so a name made from the time alone would be
    // used twice.
    for (const int eggs : { 2, 7 }) {
        qztest::WriteFile("saves/file1.json", newer(eggs));
        SaveBuffer destination = {};
        ASSERT_EQ(QuerySlot(0, &destination), 0);
        Commit(0, &destination);
    }
    std::vector<std::string> kept;
    for (const std::string& name : FilesIn("saves")) {
        if (name.starts_with("file1_version3_")) {
            kept.push_back(qztest::ReadFile("saves/" + name));
            const std::vector<std::string> steps = layer.Steps();
            // Copies are also written under a temporary name first, so that is the name found in
            // the recorded steps.
            EXPECT_NE(std::find(steps.begin(), steps.end(), "sync " + name + ".tmp"), steps.end()) << name;
        }
    }
    // Sorted by content, as the order of the names says nothing sure about which copy came first.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string> { newer(2), newer(7) }));
}

TEST_F(SaveManagerTest, UnreadableFilesKeptAsideInOneSecondAreAllKept) {
    for (const char* broken : { "{\"first\": ", "{\"second\": " }) {
        qztest::WriteFile("saves/file1.json", broken);
        SaveBuffer destination = {};
        // Each query moves the broken file away, which frees the name for the next one.
        EXPECT_EQ(QuerySlot(0, &destination), 2);
    }
    std::vector<std::string> kept;
    for (const std::string& name : FilesIn("saves")) {
        if (name.starts_with("file1_invalid_")) {
            kept.push_back(qztest::ReadFile("saves/" + name));
        }
    }
    // Both texts must be there: a second move onto the first one's name would have lost it.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string> { "{\"first\": ", "{\"second\": " }));
}

// A save killed between writing and moving its file leaves "<name>.tmp": the next start
// removes it, and nothing else.
TEST_F(SaveManagerTest, StaleTemporaryFilesAreRemovedAtStart) {
    qztest::WriteFile("saves/file2.json.tmp", "{\"half");
    qztest::WriteFile("saves/notes.txt", "mine");
    // A second start in the same folder stands for the next run of the program.
    SaveManager_Init();
    EXPECT_FALSE(fs::exists("saves/file2.json.tmp"));
    // The clean-up goes by the name's ending, so a player's own file stays.
    EXPECT_TRUE(fs::exists("saves/notes.txt"));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "Removed \"./saves/file2.json.tmp\", left by a save that did not finish"))
        << mLog.Text();
}

// A slot file that cannot be opened is no sign of a damaged save: it stays where it
// is, the player is told, the slot shows empty, and no save replaces it. (A pipe under
// the file's name would block a reader; it is not even opened.)
TEST_F(SaveManagerTest, ASlotFileThatCannotBeOpenedIsLeftAloneAndReported) {
    // A directory and a pipe are two things that exist under the name but are not regular files.
    for (const bool pipe : { false, true }) {
        // The second round finds the directory of the first, and what is there must be gone before
        // the pipe can be made.
        fs::remove_all("saves/file1.json");
        if (pipe) {
            ASSERT_EQ(mkfifo("saves/file1.json", 0600), 0);
        } else {
            fs::create_directories("saves/file1.json");
        }
        SaveBuffer destination = {};
        EXPECT_EQ(QuerySlot(0, &destination), 2);
        EXPECT_EQ(fs::status("saves/file1.json").type(), pipe ? fs::file_type::fifo : fs::file_type::directory);
        EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, "SaveManager: could not open \"file1.json\"; leaving it as it is"))
            << mLog.Text();
        EXPECT_TRUE(Notified("Could not open file1.json (it is not a regular file). It was left as it is; Game 1 shows "
                             "as empty."));
        for (const std::string& name : FilesIn("saves")) {
            // Keeping a file aside is for content that was read and found broken. Here nothing was
            // read.
            EXPECT_EQ(name.find("_invalid_"), std::string::npos) << name;
        }

        // A record in use is needed: an empty one would ask for the slot to be erased instead of
        // saved.
        mRecord->game[0] = 17;
        Commit(0, mRecord.get());
        // The save is refused rather than replacing something that could not be read.
        EXPECT_EQ(fs::status("saves/file1.json").type(), pipe ? fs::file_type::fifo : fs::file_type::directory);
        EXPECT_TRUE(Notified("Game 1 was not saved: file1.json is there but cannot be read. Its previous save is kept."));
    }
}

TEST_F(SaveManagerTest, ATemporaryFileThatCannotBeOpenedLeavesTheTargetAlone) {
    qztest::WriteFile("saves/file1.json", "old");
    // Takes the temporary names that a write of file1.json would try, so none can be created. The
    // error logged below gives the last one, ending in .16.tmp.
    qztest::HoldTemporaryNames("saves/file1.json");
    EXPECT_FALSE(WriteFileAtomically("saves/file1.json", "new"));
    EXPECT_EQ(qztest::ReadFile("saves/file1.json"), "old");
    EXPECT_TRUE(mLog.Has(spdlog::level::err,
                         "SaveManager: failed to open \"saves/file1.json.16.tmp\" for writing: File exists"))
        << mLog.Text();
    // The held names belong to file1.json, so another target still works. The line ending must
    // come back without translation.
    EXPECT_TRUE(WriteFileAtomically("saves/file2.json", "new\r\n"));
    EXPECT_EQ(qztest::ReadFile("saves/file2.json"), "new\r\n");
}

TEST_F(SaveManagerTest, ClearingASaveKeepsThePortsArea) {
    // A byte other than zero everywhere shows exactly how far the clearing goes.
    std::memset(mRecord.get(), 0xAB, sizeof(SaveBuffer));
    SaveBufferEvent event = {};
    event.buffer = mRecord.get();
    Raise(PortEventIds::OnSaveClear, &event);
    EXPECT_TRUE(event.handled);
    // Byte 119 is the last of the game's 120-byte block. The extension after it must keep its
    // bytes from first to last.
    EXPECT_EQ(mRecord->game[119], 0);
    EXPECT_EQ(mRecord->extension[0], 0xAB);
    EXPECT_EQ(mRecord->extension[sizeof(mRecord->extension) - 1], 0xAB);
}

TEST_F(SaveManagerTest, ANewGameGetsItsCreationTimeALoadedOneKeepsIt) {
    SaveBufferEvent event = {};
    event.buffer = mRecord.get();
    // The record is all zero, which the manager takes for a new game.
    Raise(PortEventIds::OnSaveLoad, &event);
    uint64_t created;
    // The creation time is the eight bytes at offset 128, just past the game's block. Copying them
    // avoids an unaligned read.
    std::memcpy(&created, reinterpret_cast<uint8_t*>(mRecord.get()) + 128, 8);
    EXPECT_NE(created, 0u);

    std::memset(mRecord.get(), 0, sizeof(SaveBuffer));
    // Marked as a game in use but without a creation time. It must stay at zero, as a loaded game
    // does not get a new time.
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
    // Erasing a slot that has no file is no error and leaves no message.
    Raise(PortEventIds::OnGameErase, &event);
    EXPECT_TRUE(mLog.Texts().empty()) << mLog.Text();
}

TEST_F(SaveManagerTest, TheGlobalFileCarriesTheSecretItemsAndBonusPuzzles) {
    // Bits 0 to 6 are the unlocked items and bits 7 to 13 the collected ones, in the same order.
    // Bits 6 and 13 are therefore both the iceKey.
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

    // Cleared in memory so that the value checked below can only come from the file.
    secretitem_word_set(0);
    SaveManager_LoadGlobal();
    EXPECT_EQ(secretitem_word_get(), (1u << 0) | (1u << 6) | (1u << 13));
}

// One text of the global file and the item mask that loading it must give.
struct GlobalCase {
    const char* text;
    uint32_t mask;
};

class GlobalSecretItems : public SaveManagerTest, public testing::WithParamInterface<GlobalCase> {};

TEST_P(GlobalSecretItems, ReadAsTheMask) {
    // Starts with three bits set, so a file without items has to clear the mask and not just leave
    // it alone.
    secretitem_word_set(0x7);
    qztest::WriteFile("saves/global.json", GetParam().text);
    SaveManager_LoadGlobal();
    EXPECT_EQ(secretitem_word_get(), GetParam().mask);
}

// A plain number is the mask itself. In the object form true and 2 both count as set, giving bits
// 1 and 8 for eggRed. Items collected without an "unlocked" object give 0, as does a value of
// another kind or none at all.
INSTANTIATE_TEST_SUITE_P(
    Files, GlobalSecretItems,
    testing::Values(GlobalCase { R"({"snjItems": 24576})", 24576 },
                    GlobalCase { R"({"snjItems": {"collected": {"eggRed": 1}}})", 0 },
                    GlobalCase { R"({"snjItems": {"unlocked": {"eggRed": true}, "collected": {"eggRed": 2}}})",
                                 (1u << 1) | (1u << 8) },
                    GlobalCase { R"({"snjItems": "x"})", 0 }, GlobalCase { R"({})", 0 }));

TEST_F(SaveManagerTest, AWholeMaskLosesItsBitsPastTheItemsOnTheNextSave) {
    // 24576 is bit 13 plus bit 14, and the 14 items use only bits 0 to 13.
    qztest::WriteFile("saves/global.json", R"({"snjItems": 24576})");
    SaveManager_LoadGlobal();
    // Saving writes the items by name, and bit 14 has none, so it is gone after the next load.
    SaveManager_SaveGlobal();
    SaveManager_LoadGlobal();
    EXPECT_EQ(secretitem_word_get(), 1u << 13);
}

TEST_F(SaveManagerTest, BonusPuzzlesAreRestoredOnlyWithTheEnhancement) {
    // The list has three entries for seven puzzles. The rest must keep what is in memory.
    qztest::WriteFile("saves/global.json", R"({"dorrelsBonusCompleted": [1, 0, 1]})");
    bonus_completed[1] = 1;
    bonus_completed[5] = 1;
    SaveManager_LoadGlobal();
    // With the setting off, the file's list is ignored and puzzle 0 stays as it was.
    EXPECT_EQ(bonus_completed[0], 0);

    CVarSetInteger(kBonusCVar, 1);
    SaveManager_LoadGlobal();
    // Puzzle 1 goes from 1 to 0 because the file says so, while puzzle 5, past the end of the
    // file's list, stays at 1.
    EXPECT_EQ(std::vector<uint8_t>(bonus_completed, bonus_completed + 7),
              (std::vector<uint8_t> { 1, 0, 1, 0, 0, 1, 0 }));
}

TEST_F(SaveManagerTest, AnUnreadableGlobalFileChangesNothingAndIsKeptAside) {
    secretitem_word_set(5);
    // The text is valid JSON, but an item's value is a string. That makes the whole file
    // unreadable, unlike a string in place of "snjItems", which counts as no items.
    qztest::WriteFile("saves/global.json", R"({"snjItems": {"unlocked": {"eggRed": "yes"}}})");
    EXPECT_NO_THROW(SaveManager_LoadGlobal());
    EXPECT_EQ(secretitem_word_get(), 5u);
    EXPECT_FALSE(fs::exists("saves/global.json"));
    // What is left is the copy kept aside, as loading does not write a new global file.
    EXPECT_EQ(FilesIn("saves").size(), 1u);
}

// The program's stop ends the parse of the shared file: nothing of the game changes, and
// the file, read only in part, stays in place rather than being kept aside.
TEST_F(SaveManagerTest, AStopDuringTheGlobalFilesParseChangesNothingAndKeepsTheFile) {
    // A marker value: the file would set 24576 if its parse were completed.
    secretitem_word_set(5);
    const std::string text = R"({"snjItems": 24576})";
    qztest::WriteFile("saves/global.json", text);
    Corran::RequestStop();
    SaveManager_LoadGlobal();
    // The request holds for the whole program, so it is withdrawn before the checks, or later
    // loads would be stopped too.
    Corran::ClearStopRequest();
    EXPECT_EQ(secretitem_word_get(), 5u);
    EXPECT_EQ(FilesIn("saves"), std::vector<std::string> { "global.json" });
    EXPECT_EQ(qztest::ReadFile("saves/global.json"), text);
}

TEST_F(SaveManagerTest, ThePersistedBonusListenerExistsOnceWhileTheEnhancementIsOn) {
    CVarSetInteger(kBonusCVar, 1);
    for (int i = 0; i < 3; i++) {
        // Registering repeatedly must replace the listener or leave it, not add another.
        SaveManager_RegisterPersistBonusHook();
    }
    // Each listener's write fails and says so: one message, one listener.
    qztest::RecordingFileLayer layer(qztest::RecordingFileLayer::Fault::Replace);
    FrameDrawEndArgs event = {};
    Raise(PortEventIds::OnDorrelsBonusComplete, &event);
    // Two listeners would each fail to write the file and log it twice.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "global.json"), 1u) << mLog.Text();

    CVarSetInteger(kBonusCVar, 0);
    // Registering with the setting off removes the listener.
    SaveManager_RegisterPersistBonusHook();
    mLog.Clear();
    Raise(PortEventIds::OnDorrelsBonusComplete, &event);
    // The failing layer is still in place, so a listener left over would have logged an error
    // here.
    EXPECT_TRUE(mLog.Texts().empty()) << mLog.Text();
}

} // namespace

}  // namespace save_manager_test
