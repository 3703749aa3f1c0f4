// The mod manager: the scan of "mods/", the two lists, the overlays it refuses and
// the load passes, read back through the archive manager and the log.
#include "port/Engine.h"
#include "port/LaunchArgs.h"
#include "port/Romhack/ModFiles.h"
#include "port/Romhack/ModManagerState.h"
#include "port/Romhack/ModMenu.h"
#include "port/Save/SaveManager.h"
#include "port/UI/Notification.h"
#include "port/UI/QuorvaneModalWindow.h"
#include "support/ContextFixture.h"
#include "support/CrowdedModsFolder.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ZipEndRecords.h"
#include "support/ZipFixture.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/V2kArchive.h"
#include "corran/utils/StopRequest.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace mod_manager_test {

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const std::string kThisPortVersion("\x00\x01\x00\x02", 4);

// A mod archive holding one marker entry named after it; an overlay also holds a game
// configuration and, unless portVersion is null, that port version.
void WriteMod(const fs::path& path) {
    fs::create_directories(path.parent_path());
    qztest::WriteZip(path, { { "marks/" + path.stem().string() + ".txt", path.stem().string() } });
}

void WriteOverlay(const fs::path& path, const std::string* portVersion = &kThisPortVersion) {
    std::vector<qztest::ZipEntry> entries = { { "marks/" + path.stem().string() + ".txt", path.stem().string() },
                                              { "assets/aGameConfig", "config" } };
    if (portVersion != nullptr) {
        entries.push_back({ "portVersion", *portVersion });
    }
    fs::create_directories(path.parent_path());
    qztest::WriteZip(path, entries);
}

// Three overlays of 99999 entries each, of which the open archives may hold two
// together; their names in the order the scans find them.
Names WriteCrowdedOverlays() {
    std::vector<qztest::ZipEntry> entries = { { "assets/aGameConfig", "config" } };
    for (int i = 1; i < 99999; i++) {
        entries.push_back({ "e" + std::to_string(i), "", ZIP_CM_STORE });
    }
    fs::create_directories("mods/~romhacks");
    qztest::WriteZip("mods/~romhacks/H0.v2k", entries);
    for (const char* copy : { "H1", "H2" }) {
        fs::copy_file("mods/~romhacks/H0.v2k", std::string("mods/~romhacks/") + copy + ".v2k");
    }
    Names found;
    for (const fs::path& archive : ModFiles_FindArchives("mods").archives) {
        found.push_back(ModFiles_Stem(archive));
    }
    return found;
}

// The opens of one file, as the file system reports them: each open is queued as it
// happens, so what has returned has been counted. Reads and closes are watched too,
// since the queue merges an event into the same one just before it.
class FileOpens {
  public:
    explicit FileOpens(const fs::path& path) : mQueue(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(mQueue, path.c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE);
    }
    ~FileOpens() { close(mQueue); }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // The opens since the last call.
    size_t Take() {
        size_t opens = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t read = 0; (read = ::read(mQueue, events, sizeof(events))) > 0;) {
            for (ssize_t at = 0; at < read;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

  private:
    int mQueue;
};

// Overwrites the signature of every central directory record of the zip at path,
// leaving its end record, its entries' data and its modification time as they were:
// libzip can no longer list it, while a directory listed before still reads.
void SpoilCentralDirectory(const fs::path& path) {
    const auto modified = fs::last_write_time(path);
    std::string bytes = qztest::ReadFile(path);
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at)) {
        bytes.replace(at, 4, "XXXX");
    }
    qztest::WriteFile(path, bytes);
    fs::last_write_time(path, modified);
}

// Whether this process holds the file at path open.
bool IsHeldOpen(const fs::path& path) {
    const fs::path wanted = fs::canonical(path);
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == wanted) {
            return true;
        }
    }
    return false;
}

std::string Variable(const char* name) {
    const char* value = CVarGetString(name, "");
    return value != nullptr ? value : "";
}

class ModManagerTest : public qztest::ContextTest {
  protected:
    void SetUp() override {
        ModManager_Reset();
        QuorvaneModalWindow::ClearPopups();
        fs::create_directories("base");
        mContext.Get()->InitResourceManager({ "./base" }, {}, 1, true);
    }
    void TearDown() override {
        ModManager_Reset();
        QuorvaneModalWindow::ClearPopups();
    }

    static void SetLists(const std::string& enabled, const std::string& disabled) {
        CVarSetString("gSettings.EnabledMods", enabled.c_str());
        CVarSetString("gSettings.DisabledMods", disabled.c_str());
    }

    bool Mounted(const std::string& name) {
        return mContext.Get()->GetResourceManager()->GetArchiveManager()->HasFile("marks/" + name + ".txt");
    }

    // The archives the load passes named, in order, relative to "mods/".
    Names LoadedInOrder() const {
        Names loaded;
        const std::string prefix = "[ModMenu] Loading mod '";
        for (const std::string& text : mLog.Texts()) {
            if (text.starts_with(prefix)) {
                const fs::path path = text.substr(prefix.size(), text.size() - prefix.size() - 1);
                loaded.push_back(fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical("mods")).string());
            }
        }
        return loaded;
    }

    qztest::LogCapture mLog;
};

TEST_F(ModManagerTest, AnActiveOverlayLoadsFirstThenItsOwnModsThenSharedOnesAndNoBaseGameMod) {
    WriteOverlay("mods/~romhacks/H.v2k");
    WriteMod("mods/H/hmod.v2k");
    WriteMod("mods/~shared/common.v2k");
    WriteMod("mods/plain.v2k");
    SetLists("common|hmod|plain|H", "");
    UpdateModFiles(true, false);

    EXPECT_EQ(LoadedInOrder(), (Names { "~romhacks/H.v2k", "H/hmod.v2k", "~shared/common.v2k" }));
    EXPECT_TRUE(Mounted("H"));
    EXPECT_TRUE(Mounted("hmod"));
    EXPECT_TRUE(Mounted("common"));
    EXPECT_FALSE(Mounted("plain")) << "a base-game mod stays out while a romhack is active";
    EXPECT_EQ(ModMenu_GetActiveRomhackName(), "H");
    EXPECT_EQ(ModManager::ModKinds.at("hmod"), ModKind::RomhackMod);
    EXPECT_EQ(ModManager::ModOwners.at("hmod"), "H");
    EXPECT_TRUE(fs::is_directory("mods/~lang/H")) << "the romhack's language-pack folder is made";
}

// The active romhack names its save folder after its overlay's file: a forged name is
// logged escaped wherever the save folder's paths are, here when the folder cannot be
// made and a save file cannot be written in it.
TEST_F(ModManagerTest, AForgedRomhackNameIsLoggedEscapedInItsSavePaths) {
    const struct {
        std::string name;
        const char* shown;
    } cases[] = {
        { "H\n[error] forged", "H\\n[error] forged" },
        { "H\r\x1b[2J", "H\\r\\x1B[2J" },
        { "H\x01\x7f", "H\\x01\\x7F" },
    };
    fs::create_directories("saves");
    // A file where the romhack saves' folder belongs: neither the folder nor a file in
    // it can be made.
    qztest::WriteFile("saves/~romhacks", "not a folder");
    for (const auto& entry : cases) {
        ModManager_Reset();
        fs::remove_all("mods");
        fs::create_directories("mods/~romhacks");
        qztest::WriteZip("mods/~romhacks/" + entry.name + ".v2k",
                         { { "assets/aGameConfig", "config" }, { "portVersion", kThisPortVersion } });
        SetLists(entry.name, "");
        UpdateModFiles(true, false);
        ASSERT_EQ(ModMenu_GetActiveRomhackName(), entry.name);
        mLog.Clear();
        EXPECT_FALSE(WriteFileAtomically(SaveManager_GetSavePath("file1.json"), "{}"));
        EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "failed to create save directory"), 1u) << mLog.Text();
        EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "for writing"), 1u) << mLog.Text();
        EXPECT_EQ(mLog.CountContaining(spdlog::level::err, entry.shown), 2u) << mLog.Text();
        EXPECT_EQ(mLog.UnsafeMessages(), std::vector<std::string>());
    }
}

TEST_F(ModManagerTest, WithoutAnActiveOverlayBaseGameModsLoadAndARomhacksModDoesNot) {
    WriteOverlay("mods/~romhacks/H.v2k");
    WriteMod("mods/H/hmod.v2k");
    WriteMod("mods/~shared/common.v2k");
    WriteMod("mods/plain.v2k");
    WriteMod("mods/pack/inner.v2k");
    SetLists("plain|hmod|common|inner", "H");
    UpdateModFiles(true, false);

    EXPECT_EQ(LoadedInOrder(), (Names { "plain.v2k", "pack/inner.v2k", "~shared/common.v2k" }));
    EXPECT_EQ(ModMenu_GetActiveRomhackName(), "");
    EXPECT_EQ(ModManager::ModOwners.at("hmod"), "H") << "H stays the owner while inactive";
    EXPECT_EQ(ModManager::ModKinds.at("inner"), ModKind::BaseGame);
}

TEST_F(ModManagerTest, FolderAndExtensionTestsCompareExactly) {
    WriteMod("mods/~lang/pack.v2k");
    WriteMod("mods/~LANG/shouting.v2k");
    WriteMod("mods/upper.V2K");
    WriteMod("mods/lower.v2k");
    UpdateModFiles(false, true);
    EXPECT_EQ(ModManager::EnabledMods, (Names { "lower", "shouting" }));
    EXPECT_EQ(ModManager::DisabledMods, Names {});
    EXPECT_EQ(ModManager::ModPaths.count("pack"), 0u);
    EXPECT_EQ(ModManager::ModPaths.count("upper"), 0u);
}

TEST_F(ModManagerTest, NewArchivesAreAppendedByPathAndVanishedNamesDropped) {
    WriteMod("mods/old.v2k");
    WriteMod("mods/zeta.v2k");
    WriteMod("mods/b/alpha.v2k");
    WriteMod("mods/a/omega.v2k");
    SetLists("gone|old", "lost");
    UpdateModFiles(true, false);
    EXPECT_EQ(ModManager::EnabledMods, (Names { "old", "omega", "alpha", "zeta" }));
    EXPECT_EQ(ModManager::DisabledMods, Names {});
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "old|omega|alpha|zeta") << "the lists are written back";
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "");
}

TEST_F(ModManagerTest, TheDisabledListIsHeldInCaseFoldedOrder) {
    struct Case {
        const char* stored;
        Names held;
    };
    for (const Case& c : { Case { "b|A|c", { "A", "b", "c" } }, Case { "abc|ab", { "ab", "abc" } },
                           Case { "Zed|alpha|Beta", { "alpha", "Beta", "Zed" } } }) {
        fs::remove_all("mods");
        for (const std::string& name : c.held) {
            WriteMod("mods/" + name + ".v2k");
        }
        SetLists("", c.stored);
        UpdateModFiles(false, true);
        EXPECT_EQ(ModManager::DisabledMods, c.held) << c.stored;
        EXPECT_EQ(ModManager::EnabledMods, Names {}) << c.stored;
    }
}

TEST_F(ModManagerTest, ListsSplitAtEveryBar) {
    struct Case {
        const char* text;
        Names names;
    };
    for (const Case& c : { Case { "", {} }, Case { "a", { "a" } }, Case { "a||b", { "a", "", "b" } },
                           Case { "|a|", { "", "a", "" } } }) {
        SetLists(c.text, c.text);
        EXPECT_EQ(ModMenu_ReadEnabledMods(), c.names) << c.text;
        EXPECT_EQ(ModMenu_ReadDisabledMods(), c.names) << c.text;
    }
}

TEST_F(ModManagerTest, AnOverlayOfAnotherPortVersionIsDisabledAndReported) {
    struct Case {
        const char* label;
        std::optional<std::string> portVersion;
        bool kept;
    };
    const Case cases[] = {
        { "1.1", std::string("\x00\x01\x00\x01", 4), false },
        { "2.0", std::string("\x00\x02\x00\x00", 4), false },
        { "missing", std::nullopt, false },
        { "short", std::string("\x00\x01", 2), false },
        { "1.2 with a patch", std::string("\x00\x01\x00\x02\x00\x07", 6), true },
    };
    for (const Case& c : cases) {
        ModManager_Reset();
        QuorvaneModalWindow::ClearPopups();
        mLog.Clear();
        fs::remove_all("mods");
        WriteOverlay("mods/~romhacks/H.v2k", c.portVersion ? &*c.portVersion : nullptr);
        SetLists("H", "");
        UpdateModFiles(true, false);
        EXPECT_EQ(Mounted("H"), c.kept) << c.label;
        EXPECT_EQ(ModManager::EnabledMods, c.kept ? Names { "H" } : Names {}) << c.label;
        EXPECT_EQ(ModManager::DisabledMods, c.kept ? Names {} : Names { "H" }) << c.label;
        EXPECT_EQ(mLog.Has(spdlog::level::warn,
                           "[ModMenu] Disabling romhack overlay 'H': extracted by another version of Quorvane"),
                  !c.kept)
            << c.label;
        ModMenu_ReportOutdatedArchives();
        const auto popups = QuorvaneModalWindow::GetPopups();
        ASSERT_EQ(popups.size(), c.kept ? 0u : 1u) << c.label;
        if (!c.kept) {
            EXPECT_EQ(popups[0].title, "Outdated Archives");
            EXPECT_EQ(popups[0].message,
                      "These were extracted by a different version of Quorvane and weren't loaded.\n"
                      "Extract each one again from its ROM.\n"
                      "\nRomhacks, from Settings -> Romhack Menu -> \"Generate Romhack from ROM\":\n  - H\n");
            EXPECT_EQ(popups[0].button1, "OK");
            EXPECT_EQ(popups[0].button2, "");
        }
    }
}

TEST_F(ModManagerTest, AnOutdatedOverlayDoesNotCountTowardsAConflict) {
    WriteOverlay("mods/~romhacks/H.v2k");
    const std::string old("\x00\x01\x00\x01", 4);
    WriteOverlay("mods/~romhacks/G.v2k", &old);
    SetLists("G|H", "");
    UpdateModFiles(true, false);
    EXPECT_EQ(ModMenu_GetActiveRomhackName(), "H");
    EXPECT_TRUE(Mounted("H"));
    ModMenu_ReportMultipleRomhackConfigs();
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 0u);
}

TEST_F(ModManagerTest, TwoEnabledOverlaysAreBothQuarantinedAndNamed) {
    WriteOverlay("mods/~romhacks/H.v2k");
    WriteOverlay("mods/~romhacks/G.v2k");
    WriteMod("mods/plain.v2k");
    SetLists("H|plain|G", "");
    UpdateModFiles(true, false);
    EXPECT_FALSE(Mounted("H"));
    EXPECT_FALSE(Mounted("G"));
    EXPECT_TRUE(Mounted("plain")) << "with no romhack active the base-game mods load";
    EXPECT_EQ(ModManager::EnabledMods, Names { "plain" });
    EXPECT_EQ(ModManager::DisabledMods, (Names { "G", "H" }));
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "G|H");
    EXPECT_TRUE(mLog.Has(spdlog::level::warn, "[ModMenu] Quarantining 'H' due to aGameConfig conflict (multiple "
                                              "romhack overlays enabled)"));
    ModMenu_ReportMultipleRomhackConfigs();
    const auto popups = QuorvaneModalWindow::GetPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Romhack Mod Conflict");
    EXPECT_EQ(popups[0].message, "Multiple romhack mods were enabled, each carrying their own game config.\n"
                                 "Loading more than one would cause problems, so all of them have been\n"
                                 "disabled for this session.\n\nThe disabled romhacks are:\n  - H\n  - G\n"
                                 "\nOpen Settings -> Romhack Menu, click Edit, and enable exactly one before "
                                 "relaunching.");
    ModMenu_ReportMultipleRomhackConfigs();
    EXPECT_EQ(QuorvaneModalWindow::GetPopupCount(), 1u) << "reported once";
}

TEST_F(ModManagerTest, ANamedOverlaysControlCharactersAreShownEscapedInTheReport) {
    WriteOverlay("mods/~romhacks/H.v2k");
    qztest::WriteZip("mods/~romhacks/G\n  - Fake\x1b[2J.v2k",
                     { { "assets/aGameConfig", "config" }, { "portVersion", kThisPortVersion } });
    SetLists("H|G\n  - Fake\x1b[2J", "");
    UpdateModFiles(true, false);
    ModMenu_ReportMultipleRomhackConfigs();
    const auto popups = QuorvaneModalWindow::GetPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_NE(popups[0].message.find("The disabled romhacks are:\n  - H\n  - G\\n  - Fake\\x1B[2J\n\nOpen"),
              std::string::npos)
        << popups[0].message;
}

TEST_F(ModManagerTest, ANewOverlayBesideAnEnabledOneIsQuarantinedWithIt) {
    WriteOverlay("mods/~romhacks/H.v2k");
    SetLists("H", "");
    UpdateModFiles(true, false);
    ASSERT_EQ(ModMenu_GetActiveRomhackName(), "H");
    WriteOverlay("mods/~romhacks/G.v2k");
    UpdateModFiles(false, true);
    EXPECT_EQ(ModManager::EnabledMods, Names {});
    EXPECT_EQ(ModManager::DisabledMods, (Names { "G", "H" }));
    EXPECT_EQ(ModMenu_GetActiveRomhackName(), "H") << "the loaded romhack stands until the next start";
}

TEST_F(ModManagerTest, TheSoleRomhackIsEnabledAndTheOtherOverlaysDisabledInTheSavedLists) {
    WriteOverlay("mods/~romhacks/H.v2k");
    WriteOverlay("mods/~romhacks/G.v2k");
    WriteMod("mods/plain.v2k");
    SetLists("G|plain", "H|other");
    SetSoleEnabledRomhack("H");
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "plain|H");
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "other|G");
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "[ModMenu] Keeping freshly-generated romhack overlay 'H' enabled"));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "[ModMenu] Disabling existing romhack overlay 'G' so the "
                                              "freshly-generated mod boots cleanly"));

    mLog.Clear();
    SetSoleEnabledRomhack("H");
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "plain|H");
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "other|G");
    EXPECT_FALSE(mLog.Contains("Disabling existing")) << "nothing changes the second time";
}

TEST_F(ModManagerTest, ANameThatIsNoOverlayIsNotMadeTheSoleRomhack) {
    WriteOverlay("mods/~romhacks/H.v2k");
    WriteMod("mods/plain.v2k");
    SetLists("H|plain", "");
    for (const char* name : { "plain", "missing" }) {
        EXPECT_FALSE(SetSoleEnabledRomhack(name, SoleRomhackCause::CommandLine)) << name;
        EXPECT_EQ(Variable("gSettings.EnabledMods"), "H|plain") << name;
        EXPECT_EQ(Variable("gSettings.DisabledMods"), "") << name;
    }
    EXPECT_FALSE(mLog.Contains("Disabling")) << mLog.Text();
    EXPECT_TRUE(SetSoleEnabledRomhack("H", SoleRomhackCause::CommandLine));
}

TEST_F(ModManagerTest, WithoutAModsFolderNothingIsScannedAndTheSoleRomhackIsRefused) {
    SetLists("a|b", "c");
    UpdateModFiles(true, false);
    EXPECT_EQ(ModManager::EnabledMods, (Names { "a", "b" })) << "the lists stay as read";
    EXPECT_EQ(ModMenu_GetActiveRomhackName(), "");
    SetSoleEnabledRomhack("H");
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::warn, "[ModMenu] modsPath empty or not a directory: '"));
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "a|b");
}

// A link below mods/ is no mod, whatever it leads to: an archive outside, one of the
// mods, nothing, a folder. Neither the mods' scan nor the language packs' mount takes
// one, and each names it in a line.
TEST_F(ModManagerTest, LinksBelowModsAreRefusedWithALineAndMountedNowhere) {
    WriteMod("mods/kept.v2k");
    qztest::WriteZip("elsewhere/outside.v2k", { { "marks/outside.txt", "outside" } });
    fs::create_directories("mods/~lang");
    const struct {
        const char* link;
        fs::path target;
    } links[] = {
        { "mods/x.v2k", fs::absolute("elsewhere/outside.v2k") },
        { "mods/alias.v2k", "kept.v2k" },
        { "mods/dangling.v2k", "nowhere.v2k" },
        { "mods/loop", ".." },
        { "mods/~lang/y.v2k", fs::absolute("elsewhere/outside.v2k") },
    };
    for (const auto& link : links) {
        fs::create_symlink(link.target, link.link);
    }
    UpdateModFiles(true, false);
    GameEngine::LoadLanguagePacks();

    EXPECT_EQ(ModManager::EnabledMods, Names { "kept" });
    EXPECT_EQ(LoadedInOrder(), Names { "kept.v2k" });
    EXPECT_FALSE(Mounted("outside"));
    for (const auto& link : links) {
        EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, std::string(link.link) + "': it is a link"), 1u)
            << link.link << "\n"
            << mLog.Text();
    }
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "Refusing base language pack ./mods/~lang/y.v2k: it is a link"),
              1u)
        << mLog.Text();
}

// The walk tells whether it saw the whole folder: not when cut after its cap of
// entries (with a line) nor when the program's stop ended it.
TEST_F(ModManagerTest, TheWalkSaysWhetherItSawTheWholeFolder) {
    WriteMod("mods/a.v2k");
    WriteMod("mods/b.v2k");
    WriteMod("mods/~shared/c.v2k");
    const struct {
        const char* name;
        size_t maxEntries;
        bool stop;
        bool whole;
        size_t cutLines;
    } cases[] = {
        { "every entry within the cap", 4, false, true, 0 },
        { "one entry past the cap", 3, false, false, 1 },
        { "the program's stop", 100, true, false, 0 },
    };
    for (const auto& entry : cases) {
        qztest::LogCapture log;
        if (entry.stop) {
            Corran::RequestStop();
        }
        const ModFiles_Found found = ModFiles_FindArchives("mods", entry.maxEntries);
        Corran::ClearStopRequest();
        EXPECT_EQ(found.whole, entry.whole) << entry.name;
        if (entry.whole) {
            EXPECT_EQ(found.archives.size(), 3u) << entry.name;
        }
        if (entry.stop) {
            EXPECT_TRUE(found.archives.empty()) << entry.name;
        }
        EXPECT_EQ(log.CountContaining(spdlog::level::warn, "the mod lists keep the mods it did not reach"),
                  entry.cutLines)
            << entry.name << "\n"
            << log.Text();
    }
}

// A scan of mods/ cut inside a large folder of ~shared takes the mods beside the folder
// but reaches none in a folder walked after it: each of those keeps its place in the
// lists, nothing is saved (not even the new mod it took), and one line and one notice
// say the scan was cut. Only the next whole scan prunes what is gone.
TEST_F(ModManagerTest, AScanCutShortChangesNoSavedListAndOnlyAWholeOnePrunes) {
    WriteMod("mods/new.v2k");
    for (const char* name : { "a", "b", "c", "d", "e", "f", "g", "h" }) {
        WriteMod(std::string("mods/~shared/mine/") + name + ".v2k");
    }
    SetLists("d|b|gone|a|c", "e|f|g|h");
    const fs::path crowded = qztest::WriteLooseFolderListedBefore("mods/~shared", "mine", ModFiles::kMaxEntries + 1);
    const size_t noticesBefore = Notification::GetQueued().size();
    UpdateModFiles(true, false);
    ASSERT_EQ(ModManager::ModPaths.count("a"), 0u) << "the scan reached the folder after the crowded one";

    EXPECT_EQ(Variable("gSettings.EnabledMods"), "d|b|gone|a|c");
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "e|f|g|h");
    EXPECT_EQ(ModManager::EnabledMods, (Names { "d", "b", "gone", "a", "c", "new" }));
    EXPECT_EQ(ModManager::DisabledMods, (Names { "e", "f", "g", "h" }));
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "the mod lists keep the mods it did not reach"), 1u)
        << mLog.Text();
    const auto notices = Notification::GetQueued();
    ASSERT_EQ(notices.size(), noticesBefore + 1);
    EXPECT_NE(notices.back().message.find("Only the first 100000 files and folders of the mods folder"),
              std::string::npos)
        << notices.back().message;

    // A scan cut again tells nothing more.
    UpdateModFiles(false, true);
    EXPECT_EQ(Notification::GetQueued().size(), noticesBefore + 1);

    fs::remove_all(crowded);
    fs::remove("mods/new.v2k");
    UpdateModFiles(false, true);
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "d|b|a|c");
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "e|f|g|h");
}

// A loose folder of a large texture pack is one entry of the scan of mods/: the mods
// in the folders walked after it, ~shared's and ~romhacks' and another folder's, are
// all found; the walk of the pack alone is cut, and that is told once on the screen,
// naming the pack.
TEST_F(ModManagerTest, ALargeLooseFolderCutsOnlyItsOwnWalk) {
    WriteMod("mods/~shared/s.v2k");
    WriteOverlay("mods/~romhacks/o.v2k");
    WriteMod("mods/extra/x.v2k");
    fs::create_directories("mods/pack");
    for (int i = 0; i < 8; i++) {
        qztest::WriteFile("mods/pack/t" + std::to_string(i) + ".png", "");
    }
    const size_t noticesBefore = Notification::GetQueued().size();
    // Six entries for the walk of mods/ itself (its four folders, s and o), as many for
    // the pack's own.
    const ModFiles_Found found = ModFiles_FindArchives("mods", 6);
    Names stems;
    for (const fs::path& archive : found.archives) {
        stems.push_back(ModFiles_Stem(archive));
    }
    std::sort(stems.begin(), stems.end());
    for (const char* name : { "s", "o", "x" }) {
        EXPECT_NE(std::find(stems.begin(), stems.end(), name), stems.end()) << name << " was not found";
    }
    EXPECT_FALSE(found.whole) << "the pack's walk was cut: archives in the rest of it may be there";
    const auto notices = Notification::GetQueued();
    ASSERT_EQ(notices.size(), noticesBefore + 1);
    EXPECT_NE(notices.back().message.find("The mod folder \"pack\" holds more than 6 files and folders"),
              std::string::npos)
        << notices.back().message;
}

// The loose folders of a scan take a bounded total together: past it the folders left
// are not walked, the scan is cut, and that is told once as a cut of the scan of mods/.
TEST_F(ModManagerTest, TheLooseFoldersTogetherTakeABoundedTotal) {
    // Each loose folder takes the scan's whole cap of five: four pictures and a mod.
    const size_t cap = 5;
    const size_t folders = ModFiles::kLooseFolderAllowances + 2;
    for (size_t i = 0; i < folders; i++) {
        const std::string folder = "crowded/many" + std::to_string(i);
        for (int file = 0; file < 4; file++) {
            qztest::WriteFile(folder + "/t" + std::to_string(file) + ".png", "");
        }
        WriteMod(folder + "/m" + std::to_string(i) + ".v2k");
    }
    const size_t noticesBefore = Notification::GetQueued().size();
    // A folder of its own: a scan cut is told once for each folder, and other cases cut
    // the scan of "mods".
    const ModFiles_Found found = ModFiles_FindArchives("crowded", cap);
    EXPECT_EQ(found.archives.size(), ModFiles::kLooseFolderAllowances);
    EXPECT_FALSE(found.whole);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "the mod lists keep the mods it did not reach"), 1u)
        << mLog.Text();
    const auto notices = Notification::GetQueued();
    ASSERT_EQ(notices.size(), noticesBefore + 1);
    EXPECT_NE(notices.back().message.find("Only the first 5 files and folders of the mods folder"),
              std::string::npos)
        << notices.back().message;
}

// The walk takes a folder's own files before it enters its folders: archives beside a
// folder too large for it are found.
TEST_F(ModManagerTest, TheWalkTakesAFoldersFilesBeforeItsFolders) {
    WriteMod("mods/a.v2k");
    WriteMod("mods/b.v2k");
    WriteMod("mods/~shared/c.v2k");
    WriteMod("mods/~shared/deeper/d.v2k");
    // Entries: a, b and ~shared, then c and deeper: the cap of five stops before d.
    const ModFiles_Found found = ModFiles_FindArchives("mods", 5);
    Names stems;
    for (const fs::path& archive : found.archives) {
        stems.push_back(ModFiles_Stem(archive));
    }
    std::sort(stems.begin(), stems.end());
    EXPECT_EQ(stems, (Names { "a", "b", "c" }));
    EXPECT_FALSE(found.whole);
}

// The scan's own look into each archive is sized first like every zip read: a zip
// whose comment hides an end record past the caps is not opened, though libzip would
// open it by its real one.
TEST_F(ModManagerTest, TheScansLookIntoAnArchiveIsSizedFirst) {
    WriteOverlay("mods/~romhacks/plain.v2k");
    ASSERT_TRUE(ModMenu_ArchiveHasGameConfig("mods/~romhacks/plain.v2k"));
    qztest::WriteFile("mods/~romhacks/hiding.v2k",
                      qztest::WithOversizedEndRecordHidden(qztest::ReadFile("mods/~romhacks/plain.v2k")));
    EXPECT_FALSE(ModMenu_ArchiveHasGameConfig("mods/~romhacks/hiding.v2k"));
}

// The scan looks into archives only as far as the open archives may hold together:
// many overlays of nearly the most entries an archive may hold do not stall it, and
// one line names the first archive it no longer looks into.
TEST_F(ModManagerTest, TheScanLooksIntoArchivesWithinOneBudget) {
    WriteCrowdedOverlays();
    UpdateModFiles(false, true);

    size_t overlays = 0;
    for (const char* name : { "H0", "H1", "H2" }) {
        overlays += ModManager::ModKinds.at(name) == ModKind::RomhackOverlay ? 1 : 0;
    }
    EXPECT_EQ(overlays, 2u);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[ModMenu] Not looking into "), 1u) << mLog.Text();
    EXPECT_TRUE(mLog.Contains(" or the archives after it for a game configuration: its 99999 entries would pass the "
                              "250000 that the open archives may hold together (199998 held)"))
        << mLog.Text();
}

// Once an archive would pass what a scan may look into, the scan looks into none after
// it, not even one that would still fit, and says so once.
TEST_F(ModManagerTest, AScanWhoseBudgetIsSpentLooksIntoNoLaterArchive) {
    WriteOverlay("mods/~romhacks/large.v2k");
    WriteOverlay("mods/~romhacks/small.v2k", nullptr);
    ModMenu_Looks looks;
    std::string reason;
    ASSERT_TRUE(looks.budget.Take({ 0, Corran::ArchiveBudget::kDefaultLimits.entries - 2, 0, 0 }, reason)) << reason;

    EXPECT_FALSE(ModMenu_ArchiveHasGameConfig("mods/~romhacks/large.v2k", looks)) << "its 3 entries pass the room";
    EXPECT_FALSE(ModMenu_ArchiveHasGameConfig("mods/~romhacks/small.v2k", looks)) << "its 2 entries would fit";
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[ModMenu] Not looking into "), 1u) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("Not looking into mods/~romhacks/large.v2k or the archives after it")) << mLog.Text();
    ModMenu_Looks fresh;
    EXPECT_TRUE(ModMenu_ArchiveHasGameConfig("mods/~romhacks/small.v2k", fresh));
}

// Making one romhack the sole enabled one looks for the overlays within the same
// budget: one past it is not taken for an overlay, and the lists stay as they are.
TEST_F(ModManagerTest, TheSoleRomhackIsLookedForWithinOneBudget) {
    const Names found = WriteCrowdedOverlays();
    ASSERT_EQ(found.size(), 3u);
    SetLists("H0|H1|H2", "");
    EXPECT_FALSE(SetSoleEnabledRomhack(found.back(), SoleRomhackCause::CommandLine));
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "H0|H1|H2");
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "");
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "[ModMenu] Not looking into "), 1u) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("/" + found.back() + ".v2k or the archives after it")) << mLog.Text();
}

// The mount takes the archives the scan opened: a mounted mod's file is opened no
// more than by the scan alone, and each mounted archive counts once in the budget,
// as much as it would opened on its own.
TEST_F(ModManagerTest, TheMountTakesTheArchivesTheScanOpened) {
    const std::vector<std::string> mounted = { "mods/~romhacks/H.v2k", "mods/H/hmod.v2k", "mods/~shared/common.v2k" };
    WriteOverlay(mounted[0]);
    WriteMod(mounted[1]);
    WriteMod(mounted[2]);
    WriteMod("mods/plain.v2k");
    SetLists("common|hmod|plain|H", "");
    std::vector<std::unique_ptr<FileOpens>> opens;
    Corran::ArchiveTotals alone;
    for (const std::string& path : mounted) {
        opens.push_back(std::make_unique<FileOpens>(path));
        auto archive = std::make_shared<Corran::V2kArchive>(path);
        const auto budget = std::make_shared<Corran::ArchiveBudget>();
        archive->SetBudget(budget);
        archive->Load();
        ASSERT_TRUE(archive->IsLoaded()) << path;
        const Corran::ArchiveTotals share = budget->Held();
        alone = { alone.archives + share.archives, alone.entries + share.entries,
                  alone.listingBytes + share.listingBytes, alone.descriptionBytes + share.descriptionBytes };
    }
    for (const auto& file : opens) {
        file->Take();
    }
    UpdateModFiles(false, true);
    std::vector<size_t> scanOpens;
    for (const auto& file : opens) {
        scanOpens.push_back(file->Take());
        EXPECT_GT(scanOpens.back(), 0u);
    }
    EXPECT_FALSE(IsHeldOpen(mounted[0])) << "a scan alone keeps no archive open";
    const auto budget = mContext.Get()->GetResourceManager()->GetArchiveManager()->GetBudget();
    const Corran::ArchiveTotals before = budget->Held();

    UpdateModFiles(true, false);
    for (size_t i = 0; i < mounted.size(); i++) {
        EXPECT_EQ(opens[i]->Take(), scanOpens[i]) << mounted[i];
    }
    EXPECT_TRUE(Mounted("H") && Mounted("hmod") && Mounted("common"));
    EXPECT_FALSE(Mounted("plain"));
    EXPECT_FALSE(IsHeldOpen("mods/plain.v2k")) << "what the mount does not take is closed";
    const Corran::ArchiveTotals held = budget->Held();
    EXPECT_EQ(held.archives - before.archives, alone.archives);
    EXPECT_EQ(held.entries - before.entries, alone.entries);
    EXPECT_EQ(held.listingBytes - before.listingBytes, alone.listingBytes);
    EXPECT_EQ(held.descriptionBytes - before.descriptionBytes, alone.descriptionBytes);
}

// A romhack chosen on the command line: the choice looks into the mods, and the scan
// and the mount that follow take the archives as it listed them, though their
// directories no longer list.
TEST_F(ModManagerTest, TheArchivesTheCommandLineChoiceListedAreMountedAsListedThen) {
    const std::vector<std::string> archives = { "mods/~romhacks/H.v2k", "mods/~romhacks/G.v2k", "mods/H/hmod.v2k",
                                                "mods/~shared/common.v2k" };
    WriteOverlay(archives[0]);
    WriteOverlay(archives[1]);
    WriteMod(archives[2]);
    WriteMod(archives[3]);
    SetLists("G|hmod|common", "H");
    std::string words[] = { "quorvane", "-hack", "H" };
    char* argv[] = { words[0].data(), words[1].data(), words[2].data() };
    LaunchOptions options;
    options.Parse(3, argv);
    options.SelectRomhack();
    ASSERT_FALSE(options.DeferredIsError()) << options.DeferredMessage();
    for (const std::string& path : archives) {
        SpoilCentralDirectory(path);
    }

    UpdateModFiles(true, false);
    EXPECT_EQ(ModMenu_GetActiveRomhackName(), "H");
    EXPECT_EQ(LoadedInOrder(), (Names { "~romhacks/H.v2k", "H/hmod.v2k", "~shared/common.v2k" }));
    EXPECT_TRUE(Mounted("H") && Mounted("hmod") && Mounted("common"));
    EXPECT_FALSE(Mounted("G"));
}

TEST_F(ModManagerTest, AnArchiveThatIsNoZipTakesItsKindFromItsPlace) {
    qztest::WriteFile("mods/~shared/broken.v2k", "not a zip");
    UpdateModFiles(false, true);
    EXPECT_EQ(ModManager::ModKinds.at("broken"), ModKind::Shared);
    EXPECT_FALSE(ModMenu_ArchiveHasGameConfig("mods/~shared/broken.v2k"));
    EXPECT_FALSE(ModMenu_ArchiveHasGameConfig("mods/missing.v2k"));
}

// A termination signal while the mods are searched: the saved lists stay as the user
// left them, not pruned by a search cut short, and no mod is mounted.
TEST_F(ModManagerTest, AStopDuringTheSearchKeepsTheSavedListsAndMountsNothing) {
    WriteMod("mods/old.v2k");
    WriteMod("mods/new.v2k");
    SetLists("gone|old", "lost");
    Corran::RequestStop();
    UpdateModFiles(true, false);
    Corran::ClearStopRequest();
    EXPECT_EQ(Variable("gSettings.EnabledMods"), "gone|old");
    EXPECT_EQ(Variable("gSettings.DisabledMods"), "lost");
    EXPECT_FALSE(Mounted("old"));
    EXPECT_FALSE(Mounted("new"));
}

} // namespace

namespace {

// A folder below mods/ that is a link is walked by no scan, whatever it leads to, and
// each one is named in a line.
TEST_F(ModManagerTest, FoldersBelowModsThatAreLinksAreRefusedWithALine) {
    WriteMod("elsewhere/shared/common.v2k");
    WriteOverlay("elsewhere/hacks/H.v2k");
    WriteMod("elsewhere/loose/inner.v2k");
    fs::create_directories("mods");
    fs::create_directory_symlink(fs::absolute("elsewhere/shared"), "mods/~shared");
    fs::create_directory_symlink(fs::absolute("elsewhere/hacks"), "mods/~romhacks");
    fs::create_directory_symlink(fs::absolute("elsewhere/loose"), "mods/loose");
    SetLists("common|H|inner", "");
    UpdateModFiles(true, false);

    EXPECT_EQ(LoadedInOrder(), Names {});
    for (const char* name : { "common", "H", "inner" }) {
        EXPECT_FALSE(Mounted(name)) << name;
    }
    for (const char* link : { "~shared", "~romhacks", "loose" }) {
        EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, std::string("/") + link + "': it is a link"), 1u)
            << link << "\n"
            << mLog.Text();
    }
}

// "~lang" and the active romhack's folder in it are walked only when they are folders
// of mods/ themselves: behind a link nothing is mounted, and no folder is made there.
TEST_F(ModManagerTest, LanguagePackFoldersThatAreLinksAreNeitherMountedNorMadeThrough) {
    const struct {
        const char* name;
        const char* link;
        const char* target;
        bool basePackMounted;
    } cases[] = {
        { "the language folder", "mods/~lang", "elsewhere", false },
        { "the romhack's language folder", "mods/~lang/H", "elsewhere/H", true },
    };
    for (const auto& entry : cases) {
        fs::remove_all("mods");
        fs::remove_all("elsewhere");
        ModManager_Reset();
        WriteOverlay("mods/~romhacks/H.v2k");
        qztest::WriteZip("mods/~lang/base.v2k", { { "marks/base.txt", "base" } });
        fs::create_directories("elsewhere/H");
        qztest::WriteZip("elsewhere/outside.v2k", { { "marks/outside.txt", "outside" } });
        qztest::WriteZip("elsewhere/H/hpack.v2k", { { "marks/hpack.txt", "hpack" } });
        if (std::string(entry.link) == "mods/~lang") {
            fs::remove_all("mods/~lang");
            fs::remove_all("elsewhere/H");
        }
        fs::create_directory_symlink(fs::absolute(entry.target), entry.link);
        SetLists("H", "");
        qztest::LogCapture log;
        UpdateModFiles(true, false);
        ASSERT_EQ(ModMenu_GetActiveRomhackName(), "H") << entry.name;
        GameEngine::LoadLanguagePacks();

        EXPECT_EQ(Mounted("base"), entry.basePackMounted) << entry.name;
        EXPECT_FALSE(Mounted("outside")) << entry.name;
        EXPECT_FALSE(Mounted("hpack")) << entry.name;
        EXPECT_EQ(log.CountContaining(spdlog::level::warn, std::string(entry.link) + ": it is a link"), 1u)
            << entry.name << "\n"
            << log.Text();
        if (std::string(entry.link) == "mods/~lang") {
            EXPECT_FALSE(fs::exists("elsewhere/H")) << "no folder is made through the link";
        }
    }
}

} // namespace

}  // namespace mod_manager_test
