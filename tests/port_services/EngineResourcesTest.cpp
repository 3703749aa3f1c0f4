// Loose mod folders, language packs and the port's resource types.
#include "port/Engine.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/ZipFixture.h"

#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/factory/BlobFactory.h"
#include "corran/utils/StopRequest.h"
#include "corran/utils/filesystemtools/Directory.h"
#include "port/Resource/GameResourceFactories.h"
#include "port/Romhack/ModFiles.h"
#include "port/UI/Notification.h"
#include "support/CrowdedModsFolder.h"
#include "yarro/resource/factory/DisplayListFactory.h"
#include "yarro/resource/factory/MatrixFactory.h"
#include "yarro/resource/factory/TextureFactory.h"
#include "yarro/resource/factory/VertexFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace engine_resources_test {

namespace {

namespace fs = std::filesystem;
using Corran::ResourceFormat;

class EngineResourcesTest : public qztest::ContextTest {
  protected:
    void SetUp() override {
        // The folder must exist before the resource manager mounts it. It stays empty, so whatever
        // a test finds under marks/ came from a mod or a pack.
        fs::create_directories("base");
        mContext.Get()->InitResourceManager({ "./base" }, {}, 1, true);
    }

    std::shared_ptr<Corran::ArchiveManager> Archives() {
        return mContext.Get()->GetResourceManager()->GetArchiveManager();
    }

    // A mod folder holding one file named after it.
    static void ModFolder(const std::string& name) {
        // For "alpha" this writes mods/alpha/marks/alpha.txt, which a mount of the folder lists as
        // marks/alpha.txt. The file's name therefore tells which folder was mounted.
        qztest::WriteFile(fs::path("mods") / name / "marks" / (name + ".txt"), name);
    }

    // Asks the archive manager and not the disk, so it is true only once some archive holding that
    // file is mounted.
    bool Mounted(const std::string& name) { return Archives()->HasFile("marks/" + name + ".txt"); }

    // A language pack holding one entry named after it, with or without a port version.
    static void Pack(const std::string& fileName, const std::string& portVersion, bool withPortVersion = true) {
        // The entry keeps the pack's whole file name: lower.v2k holds marks/lower.v2k.txt.
        // portVersion is raw bytes, and withPortVersion false leaves the entry out altogether,
        // which differs from an empty one.
        std::vector<qztest::ZipEntry> entries = { { "marks/" + fileName + ".txt", fileName } };
        if (withPortVersion) {
            entries.push_back({ "portVersion", portVersion });
        }
        fs::create_directories("mods/~lang");
        qztest::WriteZip(fs::path("mods/~lang") / fileName, entries);
    }

    qztest::LogCapture mLog;
};

TEST_F(EngineResourcesTest, LooseModFoldersAreMountedExceptReservedNames) {
    // "~shared" and "~Shared" are two folders here, so the test needs a file system that tells
    // letter case apart.
    for (const char* name : { "alpha", "~shared", "~romhacks", "~lang", "~Shared", "~ROMHACKS", "dotted.mod" }) {
        ModFolder(name);
    }
    // A plain file beside the folders, which the mount must pass over.
    qztest::WriteFile("mods/loose.txt", "not a folder");
    GameEngine::LoadLooseModDirectories("./mods");

    EXPECT_TRUE(Mounted("alpha"));
    EXPECT_TRUE(Mounted("dotted.mod"));
    // Reserved names are matched exactly, letter case included.
    EXPECT_FALSE(Mounted("~shared"));
    EXPECT_FALSE(Mounted("~romhacks"));
    EXPECT_FALSE(Mounted("~lang"));
    EXPECT_TRUE(Mounted("~Shared"));
    EXPECT_TRUE(Mounted("~ROMHACKS"));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "Found mod directory: ./mods/alpha"));
    // Four of the seven folders: alpha, dotted.mod, ~Shared and ~ROMHACKS. The reserved names are
    // not even reported as found.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::info, "Found mod directory:"), 4u);
}

TEST_F(EngineResourcesTest, ModFoldersThatAreLinksAreRefusedAndNamesAreLoggedEscaped) {
    ModFolder("own");
    qztest::WriteFile("elsewhere/marks/elsewhere.txt", "elsewhere");
    // The targets are made absolute because a relative one would be looked up from the link's own
    // folder, mods/, and not from the working folder.
    fs::create_directory_symlink(fs::absolute("elsewhere"), "mods/outside");
    // Leads to a folder that is itself mounted as a mod; being a link is reason enough to refuse
    // it, wherever it points.
    fs::create_directory_symlink(fs::absolute("mods/own"), "mods/inside");
    fs::create_directory_symlink("/", "mods/root");
    // A folder name with a line break and a terminal escape in it. Logged as it is, it would look
    // like a separate critical line.
    const std::string forged = "x\n[critical] FORGED\x1b[2J";
    ModFolder(forged);
    GameEngine::LoadLooseModDirectories("./mods");

    EXPECT_TRUE(Mounted("own"));
    // Escaping is for the log alone; the folder is still mounted under its real name.
    EXPECT_TRUE(Mounted(forged));
    EXPECT_FALSE(Mounted("elsewhere"));
    // The two are own and the folder with the odd name; none of the three links is announced as
    // found.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::info, "Found mod directory:"), 2u) << mLog.Text();
    for (const char* link : { "outside", "inside", "root" }) {
        EXPECT_TRUE(mLog.Has(spdlog::level::warn, std::string("Refusing mod folder ./mods/") + link + ": it is a link"))
            << mLog.Text();
    }
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "Found mod directory: ./mods/x\\n[critical] FORGED\\x1B[2J"))
        << mLog.Text();
    // The text is in the log, but behind a written-out \n and not at the start of a line.
    EXPECT_EQ(mLog.Text().find("\n[critical]"), std::string::npos);
}

// A link below mods/ to a file, or to nothing, is no folder: the loose folders' mount
// passes it over, and the mods' scan refuses it once, as a mod file.
TEST_F(EngineResourcesTest, AFileLinkBelowModsIsRefusedOnceAsAModFile) {
    ModFolder("own");
    qztest::WriteZip("elsewhere/out.v2k", { { "marks/out.txt", "out" } });
    fs::create_symlink(fs::absolute("elsewhere/out.v2k"), "mods/out.v2k");
    // Nothing by that name exists, so the link has no target whose kind could be looked at.
    fs::create_symlink("nowhere.v2k", "mods/dangling.v2k");
    GameEngine::LoadLooseModDirectories("./mods");
    (void)ModFiles_FindArchives("mods");

    EXPECT_TRUE(Mounted("own"));
    for (const char* link : { "out.v2k", "dangling.v2k" }) {
        // Counts warnings from both steps together, the folder mount and the scan for mod files,
        // so a link reported by both would give 2. The next check makes sure that the one line is
        // the scan's.
        EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, link), 1u) << link << "\n" << mLog.Text();
        EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, std::string("Refusing mod file 'mods/") + link + "': it is a link"),
                  1u)
            << link << "\n"
            << mLog.Text();
    }
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "Refusing mod folder"), 0u) << mLog.Text();
}

// A loose folder is made and loaded apart from the archive manager, and still takes
// its share of the budget of every archive loaded.
TEST_F(EngineResourcesTest, LooseModFoldersTakeTheirShareOfTheBudget) {
    ModFolder("alpha");
    ModFolder("beta");
    // Taken as a difference, because the base folder mounted in SetUp may already hold a share.
    const Corran::ArchiveTotals before = Archives()->GetBudget()->Held();
    GameEngine::LoadLooseModDirectories("./mods");
    const Corran::ArchiveTotals after = Archives()->GetBudget()->Held();
    EXPECT_EQ(after.archives, before.archives + 2);
    // Each folder holds one file, so two folders add two archives and two entries. The listing
    // grows by the length of the paths: 15 bytes for marks/alpha.txt and 14 for marks/beta.txt, 29
    // in all.
    EXPECT_EQ(after.entries, before.entries + 2);
    EXPECT_EQ(after.listingBytes,
              before.listingBytes + std::string("marks/alpha.txt").size() + std::string("marks/beta.txt").size());
}

// A loose folder that the budget no longer fits is refused with one line naming it.
TEST_F(EngineResourcesTest, ALooseModFolderPastTheBudgetIsRefusedWithOneLine) {
    ModFolder("alpha");
    const auto budget = Archives()->GetBudget();
    // Takes up every entry still free and nothing of the other totals. The budget then stands at
    // its limit of 250000 entries, and alpha's single file is one too many.
    const Corran::ArchiveTotals filler { 0, Corran::ArchiveBudget::kDefaultLimits.entries - budget->Held().entries, 0,
                                         0 };
    std::string reason;
    ASSERT_TRUE(budget->Take(filler, reason)) << reason;
    GameEngine::LoadLooseModDirectories("./mods");
    // Given back with the same totals that were taken, before the checks, so the budget ends up as
    // it was apart from the load under test.
    budget->Give(filler);
    EXPECT_FALSE(Mounted("alpha"));
    // An empty text matches any line, so this counts all errors: the refusal must be the only one,
    // with no warning beside it.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, ""), 1u) << mLog.Text();
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, ""), 0u) << mLog.Text();
    EXPECT_TRUE(mLog.Contains("Refusing archive ./mods/alpha: its 1 entries would pass the 250000 that the open "
                              "archives may hold together"))
        << mLog.Text();
}

// A loose folder of more files than a folder archive lists is mounted with the files
// it listed, and the player is told once, by the folder's name, that the rest is left
// out; so is a folder the budget refuses whole. The folders beside them are mounted.
TEST_F(EngineResourcesTest, WhatALooseFolderLeavesOutIsToldOnTheScreenOnce) {
    ModFolder("alpha");
    // One entry more than a folder archive lists, the smallest folder that has something left out.
    const fs::path pack = qztest::WriteLooseFolderListedBefore("mods", "alpha", Directory::kMaxEntries + 1);
    // Notices may already be queued, so the test counts from here and looks at the newest one.
    const size_t before = Notification::GetQueued().size();
    GameEngine::LoadLooseModDirectories("./mods");
    EXPECT_TRUE(Mounted("alpha"));
    // The order in which a folder is listed is up to the file system, so which file falls past the
    // limit is not fixed. With one entry left out, one of these two must still be there.
    EXPECT_TRUE(Archives()->HasFile("t0.png") || Archives()->HasFile("t1.png"));
    auto notices = Notification::GetQueued();
    ASSERT_EQ(notices.size(), before + 1);
    EXPECT_EQ(notices.back().message, "The mod folder \"" + pack.filename().string() +
                                          "\" holds more than 100000 files and folders: only the first 100000 of "
                                          "them are used, the rest is left out.");

    // Past the budget the pack, told of already, is not told again; beta is.
    fs::remove_all("mods/alpha");
    const auto budget = Archives()->GetBudget();
    // Fills the entries again, so neither the big folder nor beta fits in the second load.
    const Corran::ArchiveTotals filler { 0, Corran::ArchiveBudget::kDefaultLimits.entries - budget->Held().entries, 0,
                                         0 };
    std::string reason;
    ASSERT_TRUE(budget->Take(filler, reason)) << reason;
    ModFolder("beta");
    GameEngine::LoadLooseModDirectories("./mods");
    budget->Give(filler);
    EXPECT_FALSE(Mounted("beta"));
    notices = Notification::GetQueued();
    // One notice more, although two folders were refused: the big one had its notice in the first
    // load and is not named twice.
    ASSERT_EQ(notices.size(), before + 2);
    EXPECT_EQ(notices.back().message,
              "The mod folder \"beta\" is left out: it could not be mounted (logs/Quorvane.log says why).");
}

// Loose folders past the cap are refused with one line; those before it are mounted.
TEST_F(EngineResourcesTest, LooseModFoldersPastTheCapAreRefusedWithOneLine) {
    // The loop includes 1024 itself, so it makes 1025 folders, one more than may be mounted. They
    // are empty and still count.
    for (int i = 0; i <= 1024; i++) {
        fs::create_directories("mods/m" + std::to_string(i));
    }
    const size_t before = Archives()->GetArchives()->size();
    GameEngine::LoadLooseModDirectories("./mods");
    EXPECT_EQ(Archives()->GetArchives()->size(), before + 1024);
    EXPECT_EQ(mLog.CountContaining(spdlog::level::info, "Found mod directory:"), 1024u);
    // The text stops at "m" because the number of the first refused folder depends on the order in
    // which the folders are taken.
    EXPECT_EQ(mLog.CountContaining(spdlog::level::err, "Refusing the loose mod folders of ./mods from ./mods/m"), 1u)
        << mLog.Text().substr(0, 2000);
    // Names the limit, so a changed cap has to be changed here along with the loop and the counts
    // above.
    EXPECT_TRUE(mLog.Contains("on: 1024 are the most mounted"));
}

// A mods folder that is a link, to a folder inside the home or out of it, or that
// resolves outside the home, is no mods folder: nothing below it is scanned or mounted.
TEST_F(EngineResourcesTest, AModsFolderThatIsALinkOrLeavesTheHomeIsRefused) {
    // Each row lays out its own mods folder and gives the exact fault expected for it; an empty
    // fault means the folder is accepted.
    const struct {
        const char* name;
        std::function<void()> lay;
        const char* fault;
    } cases[] = {
        { "root", [] { fs::create_directory_symlink("/", "mods"); }, "it is a link to /" },
        { "inside",
          [] {
              // The link is made before the pack, so the pack is written through it and lands in
              // real/~lang. There is a pack to find if the link were followed, which gives the
              // missing mount its meaning.
              fs::create_directories("real");
              fs::create_directory_symlink("real", "mods");
              Pack("pack.v2k", "", false);
          },
          "it is a link to real" },
        { "own folder",
          [] {
              fs::create_directories("mods");
              Pack("pack.v2k", "", false);
          },
          "" },
    };
    // The rows share one archive manager, and the accepted folder must come last: once its pack is
    // mounted, the check that the pack is missing would fail for any row after it.
    for (const auto& entry : cases) {
        entry.lay();
        EXPECT_EQ(ModFiles_ModsFolderFault("./mods"), entry.fault) << entry.name;
        // The second function has to agree with the first: a fault there means an empty path here.
        EXPECT_EQ(ModFiles_ModsFolder().empty(), entry.fault[0] != '\0') << entry.name;
        GameEngine::LoadLanguagePacks();
        EXPECT_EQ(Archives()->HasFile("marks/pack.v2k.txt"), entry.fault[0] == '\0') << entry.name;
        // Only the link goes, never what it leads to.
        fs::remove_all("mods");
    }
    fs::create_directories("home/mods");
    // Here the link is the parent and mods is a real folder inside it, so the path resolves within
    // the home it was asked under and no fault is given.
    fs::create_directory_symlink(fs::absolute("home"), "alias");
    EXPECT_EQ(ModFiles_ModsFolderFault("alias/mods"), "") << "a link above the mods folder is the home's own";
}

// The mods folder is made when missing and handed on when it is the home's own; any
// other one is refused with one line and the program runs without mods.
TEST_F(EngineResourcesTest, TheModsFolderIsMadeOrRefusedWithItsReason) {
    // Here the fault is a piece of the expected log line and not the whole of it; an empty one
    // means that a usable folder must come back.
    const struct {
        const char* name;
        std::function<void()> lay;
        const char* fault;
    } cases[] = {
        { "missing", [] {}, "" },
        { "own folder", [] { fs::create_directories("mods"); }, "" },
        { "a link to the root", [] { fs::create_directory_symlink("/", "mods"); },
          ": it is a link to /; no mods are loaded" },
        { "a link inside the home",
          [] {
              // The relative target is repeated in the message as the link holds it, "real", and
              // not as a resolved path.
              fs::create_directories("real");
              fs::create_directory_symlink("real", "mods");
          },
          ": it is a link to real; no mods are loaded" },
        { "a link to nothing", [] { fs::create_directory_symlink("nowhere", "mods"); },
          " links to nowhere, which is not a folder; no mods are loaded" },
        { "a file in its place", [] { qztest::WriteFile("mods", "x"); }, "Cannot create the mods folder " },
    };
    for (const auto& entry : cases) {
        entry.lay();
        // A new capture for each row, so that the count of errors below starts from zero.
        qztest::LogCapture log;
        const std::string mods = ModFiles_FindOrCreateModsFolder();
        const bool refused = entry.fault[0] != '\0';
        EXPECT_EQ(mods.empty(), refused) << entry.name;
        // The empty text counts every error line: exactly one for a refused folder, none for an
        // accepted one.
        EXPECT_EQ(log.CountContaining(spdlog::level::err, ""), refused ? 1u : 0u) << entry.name << "\n" << log.Text();
        if (refused) {
            EXPECT_TRUE(log.Contains(entry.fault)) << entry.name << "\n" << log.Text();
        } else {
            // For the row named "missing" this shows that the folder was really made, and not just
            // that a path was returned.
            EXPECT_TRUE(fs::is_directory(mods)) << entry.name;
        }
        // Only the link goes, never what it leads to.
        fs::remove_all("mods");
    }
}

TEST_F(EngineResourcesTest, NoModsFolderMountsNothing) {
    const size_t before = Archives()->GetArchives()->size();
    // Three cases of having no mods folder, one after another: the path does not exist, the path
    // is empty, and a file stands in its place. None may throw or add an archive.
    GameEngine::LoadLooseModDirectories("./mods");
    GameEngine::LoadLooseModDirectories("");
    qztest::WriteFile("mods", "a file, not a folder");
    GameEngine::LoadLooseModDirectories("./mods");
    GameEngine::LoadLanguagePacks();
    EXPECT_EQ(Archives()->GetArchives()->size(), before);
}

// At the program's stop the listings of mods/ and of "mods/~lang" end: no loose folder
// and no language pack is read.
TEST_F(EngineResourcesTest, TheProgramsStopEndsTheListingsOfModsAndLanguagePacks) {
    // A loose folder and a pack that would otherwise be loaded, so their absence from the log can
    // be put down to the stop.
    ModFolder("loose");
    Pack("pack.v2k", "", false);
    Corran::RequestStop();
    GameEngine::LoadLooseModDirectories("./mods");
    GameEngine::LoadLanguagePacks();
    // The request holds for the whole process, so it is withdrawn before the checks; left
    // standing, it would also end the listings of later tests.
    Corran::ClearStopRequest();
    EXPECT_FALSE(mLog.Has(spdlog::level::info, "Found mod directory: ./mods/loose")) << mLog.Text();
    // The same line that a pack does get when it is loaded, so its absence shows that the listing
    // ended before this pack was reached.
    EXPECT_FALSE(mLog.Has(spdlog::level::info, "Loading base language pack: ./mods/~lang/pack.v2k")) << mLog.Text();
}

TEST_F(EngineResourcesTest, LanguagePacksNeedTheLowerCaseExtension) {
    // Both packs lack a port version, which does not keep a pack out, so the extension is the one
    // thing that decides between them.
    Pack("lower.v2k", "", false);
    Pack("upper.V2K", "", false);
    GameEngine::LoadLanguagePacks();
    EXPECT_TRUE(Archives()->HasFile("marks/lower.v2k.txt"));
    EXPECT_FALSE(Archives()->HasFile("marks/upper.V2K.txt"));
    EXPECT_TRUE(mLog.Has(spdlog::level::info, "Loading base language pack: ./mods/~lang/lower.v2k"));
}

TEST_F(EngineResourcesTest, PacksOfAnotherPortVersionAreRefused) {
    // The length is passed because the first byte is zero; without it the string would be empty.
    // The bytes read as 1, 2, 2, and those of the other version as 1, 3, 0, which differ in the
    // minor number.
    const std::string thisVersion("\0\1\0\2\0\2", 6);
    const std::string otherVersion("\0\1\0\3\0\0", 6);
    Pack("same.v2k", thisVersion);
    Pack("other.v2k", otherVersion);
    // Three bytes cannot hold both major and minor, so this pack is treated like one without a
    // version and is mounted.
    Pack("short.v2k", std::string("\0\1\0", 3));
    GameEngine::LoadLanguagePacks();

    EXPECT_TRUE(Archives()->HasFile("marks/same.v2k.txt"));
    // Fewer than four bytes count as no port version.
    EXPECT_TRUE(Archives()->HasFile("marks/short.v2k.txt"));
    EXPECT_FALSE(Archives()->HasFile("marks/other.v2k.txt"));
    EXPECT_TRUE(
        mLog.Has(spdlog::level::warn,
                 "Refusing base language pack extracted by another version of Quorvane: ./mods/~lang/other.v2k"));
}

TEST_F(EngineResourcesTest, PacksInSubfoldersAreNotBasePacks) {
    fs::create_directories("mods/~lang/SomeHack");
    // The pack lies one folder below ~lang, so a listing that went into subfolders would mount it
    // along with the base packs.
    qztest::WriteZip("mods/~lang/SomeHack/hack.v2k", { { "marks/hack.txt", "x" } });
    GameEngine::LoadLanguagePacks();
    // Without an active romhack the hack's own packs stay unmounted.
    EXPECT_FALSE(Archives()->HasFile("marks/hack.txt"));
}

// One expected registration: format, code and version make up the lookup key, and typeName must
// lead to the same code. isExpected is a plain function pointer, so rows for different factory
// classes fit in one table.
struct FactoryRow {
    ResourceFormat format;
    const char* typeName;
    const char* code;
    int32_t version;
    bool (*isExpected)(const std::shared_ptr<Corran::ResourceFactory>&);
};

// The cast gives null both for a null factory and for one of another class, so true means that the
// factory is a T.
template <typename T> bool Is(const std::shared_ptr<Corran::ResourceFactory>& factory) {
    return std::dynamic_pointer_cast<T>(factory) != nullptr;
}

// Packs four letters with the first in the highest byte: "OTEX" becomes 0x4F544558. It reads
// exactly four characters and expects plain ASCII, since a negative char would spread its sign
// over the higher bytes.
constexpr uint32_t Code(const char* letters) {
    return (static_cast<uint32_t>(letters[0]) << 24) | (static_cast<uint32_t>(letters[1]) << 16) |
           (static_cast<uint32_t>(letters[2]) << 8) | static_cast<uint32_t>(letters[3]);
}

class FactoryRegistration : public EngineResourcesTest, public testing::WithParamInterface<FactoryRow> {};

TEST_P(FactoryRegistration, FilesEachTypeUnderItsCodeAndVersion) {
    const auto loader = mContext.Get()->GetResourceManager()->GetResourceLoader();
    // Registers on the loader that the resource manager already made, so the lookup goes through
    // the same table the port uses.
    GameEngine::RegisterResourceFactories(loader);
    const FactoryRow& row = GetParam();
    const auto factory = loader->GetFactory(row.format, Code(row.code), row.version);
    // Stops the test here, so a missing registration is reported by its type name.
    ASSERT_NE(factory, nullptr) << row.typeName;
    EXPECT_TRUE(row.isExpected(factory)) << row.typeName;
    // The other way in: looking a type up by name must give the code its factory is filed under.
    EXPECT_EQ(loader->GetResourceType(row.typeName), Code(row.code));
    // The empty prefix matches any line, so registering may not log a single error.
    EXPECT_FALSE(mLog.HasPrefix(spdlog::level::err, ""));
}

// Texture stands here with two versions, and Vertex and DisplayList as both binary and XML,
// because one code may have several factories told apart by version or format.
INSTANTIATE_TEST_SUITE_P(
    Table, FactoryRegistration,
    testing::Values(
        FactoryRow { ResourceFormat::Binary, "Sprite", "QZSP", 0, Is<Factories::ResourceFactoryBinarySpriteV0> },
        FactoryRow { ResourceFormat::Binary, "Model", "QZMO", 0, Is<Factories::ResourceFactoryBinaryModelV0> },
        FactoryRow { ResourceFormat::Binary, "QZAnimation", "QZAN", 0,
                     Is<Factories::ResourceFactoryBinaryQZAnimationV0> },
        FactoryRow { ResourceFormat::Binary, "QZDialog", "QZDL", 0, Is<Factories::ResourceFactoryBinaryQZDialogV0> },
        FactoryRow { ResourceFormat::Binary, "QZQuizQuestion", "QZQQ", 0,
                     Is<Factories::ResourceFactoryBinaryQZQuizQuestionV0> },
        FactoryRow { ResourceFormat::Binary, "QZJelvyQuestion", "QZJQ", 0,
                     Is<Factories::ResourceFactoryBinaryQZJelvyQuestionV0> },
        FactoryRow { ResourceFormat::Binary, "QZDemoInput", "QZDI", 0,
                     Is<Factories::ResourceFactoryBinaryQZDemoInputV0> },
        FactoryRow { ResourceFormat::Binary, "QZMap", "QZMP", 0, Is<Factories::ResourceFactoryBinaryQZMapV0> },
        FactoryRow { ResourceFormat::Binary, "QZSound", "QZSN", 0, Is<Factories::ResourceFactoryBinaryQZSoundV0> },
        FactoryRow { ResourceFormat::Binary, "QZSoundBank", "QZSB", 0,
                     Is<Factories::ResourceFactoryBinaryQZSoundBankV0> },
        FactoryRow { ResourceFormat::Binary, "QZMusic", "QZMU", 0, Is<Factories::ResourceFactoryBinaryQZMusicV0> },
        FactoryRow { ResourceFormat::Binary, "Texture", "OTEX", 0, Is<Yarro::ResourceFactoryBinaryTextureV0> },
        FactoryRow { ResourceFormat::Binary, "Texture", "OTEX", 1, Is<Yarro::ResourceFactoryBinaryTextureV1> },
        FactoryRow { ResourceFormat::Binary, "Vertex", "OVTX", 0, Is<Yarro::ResourceFactoryBinaryVertexV0> },
        FactoryRow { ResourceFormat::XML, "Vertex", "OVTX", 0, Is<Yarro::ResourceFactoryXMLVertexV0> },
        FactoryRow { ResourceFormat::Binary, "DisplayList", "ODLT", 0, Is<Yarro::ResourceFactoryBinaryDisplayListV0> },
        FactoryRow { ResourceFormat::XML, "DisplayList", "ODLT", 0, Is<Yarro::ResourceFactoryXMLDisplayListV0> },
        FactoryRow { ResourceFormat::Binary, "Matrix", "OMTX", 0, Is<Yarro::ResourceFactoryBinaryMatrixV0> },
        FactoryRow { ResourceFormat::Binary, "Blob", "OBLB", 0, Is<Corran::ResourceFactoryBinaryBlobV0> }),
    [](const auto& info) {
        // Yields names such as TextureV1Binary and VertexV0Xml. Version and format are both
        // needed, since the type name alone repeats and test names within a suite must be unique.
        return std::string(info.param.typeName) + "V" + std::to_string(info.param.version) +
               (info.param.format == ResourceFormat::XML ? "Xml" : "Binary");
    });

TEST_F(EngineResourcesTest, ATextureIsBuiltByTheFactoryOfItsVersion) {
    const auto loader = mContext.Get()->GetResourceManager()->GetResourceLoader();
    GameEngine::RegisterResourceFactories(loader);
    // A version without a factory gives null; the lookup does not fall back to the nearest one it
    // knows.
    EXPECT_EQ(loader->GetFactory(ResourceFormat::Binary, Code("OTEX"), 2), nullptr);
    // Versions 0 and 1 must be separate factory objects, or a texture of one version would be read
    // by the rules of the other.
    EXPECT_NE(loader->GetFactory(ResourceFormat::Binary, Code("OTEX"), 0),
              loader->GetFactory(ResourceFormat::Binary, Code("OTEX"), 1));
}

// Passing means returning without touching the null loader. No context is made either, so the
// function cannot fetch a loader from one.
TEST(ResourceFactories, NoLoaderIsIgnored) {
    GameEngine::RegisterResourceFactories(nullptr);
}

} // namespace

}  // namespace engine_resources_test
