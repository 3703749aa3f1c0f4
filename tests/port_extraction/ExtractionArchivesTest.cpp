// The game archives as the start-up extraction finds them, and the mods folder of a
// first start.
#include "Extractor/ExtractionArchives.h"
#include "port/Engine.h"
#include "support/Files.h"
#include "support/GameInstall.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

namespace extraction_archives_test {

namespace {

namespace fs = std::filesystem;

// Runs the archive helpers on small zip files written under the real archive's name in a temporary
// folder. Each test sets up the files, calls one or two helpers and then checks the returned
// version, the files left behind or the captured log lines. The tests use relative paths and count
// on a folder that starts out empty. Reading a version may hand an open archive to the engine, so
// TearDown releases it before the members, and with them the folder, are destroyed.
class ExtractionArchivesTest : public testing::Test {
  protected:
    // A readable archive stays open for the engine until it is let go.
    void TearDown() override { GameEngine::SetPreOpenedBaseArchive(nullptr); }

    // Declared before the log capture, so it is created first and destroyed last.
    qztest::TempDir mDir;
    qztest::LogCapture mLog;
};

TEST_F(ExtractionArchivesTest, ThePortVersionIsReadBigEndian) {
    // The patch number has two different bytes, so the byte order shows: 01 07 read big-endian is
    // 0x0107, or 263, while the reverse order would give 0x0701, or 1793.
    qztest::WriteZip("qz.v2k", { { "portVersion", qztest::PortVersionBytes(1, 2, 0x0107) } });
    EXPECT_EQ(DetectVRKVersion("qz.v2k"), (ArchivePortVersion { 1, 2, 0x0107 }));
}

TEST_F(ExtractionArchivesTest, OnlyTheMajorAndMinorVersionDecide) {
    struct Case {
        ArchivePortVersion version;
        bool compatible;
    };
    // Version 1.2 passes with patch 0, 2 or 7. 1.3.0 and 1.1.9 show that a newer minor fails just
    // as an older one does, and 2.2.0 that a matching minor does not make up for another major.
    // The unreadable marker must fail too, so that such an archive counts as outdated.
    for (const Case& c : { Case { { 1, 2, 2 }, true }, Case { { 1, 2, 7 }, true }, Case { { 1, 2, 0 }, true },
                           Case { { 1, 3, 0 }, false }, Case { { 1, 1, 9 }, false }, Case { { 2, 2, 0 }, false },
                           Case { kArchiveUnreadable, false } }) {
        EXPECT_EQ(ArchivePortVersion_IsCompatible(c.version), c.compatible)
            << c.version.major << "." << c.version.minor << "." << c.version.patch;
    }
}

TEST_F(ExtractionArchivesTest, AMissingArchiveHasTheMissingVersion) {
    EXPECT_EQ(DetectVRKVersion("qz.v2k"), kArchiveMissing);
    EXPECT_TRUE(mLog.Has(spdlog::level::warn, "V2K file not found at path: ./qz.v2k"));
    EXPECT_FALSE(AnyBaseArchiveExists());
}

TEST_F(ExtractionArchivesTest, AnArchiveWithoutAReadableVersionReadsAsZero) {
    struct Case {
        const char* name;
        std::vector<qztest::ZipEntry> entries;
    };
    // The short entry holds three bytes where a version takes six. Its length is passed explicitly
    // because the text begins with a zero byte, at which a plain C string would end.
    for (const Case& c : { Case { "no entry", { { "other", "x" } } },
                           Case { "short entry", { { "portVersion", std::string("\x00\x01\x00", 3) } } } }) {
        qztest::WriteZip("qz.v2k", c.entries);
        EXPECT_EQ(DetectVRKVersion("qz.v2k"), kArchiveUnreadable) << c.name;
    }
    EXPECT_TRUE(mLog.Has(spdlog::level::warn, "Failed to read portVersion file from V2K: ./qz.v2k"));
    // Replaces the zip with plain text, so opening the archive already fails. The result is the
    // same as for a bad entry, and only the log message tells the two apart.
    qztest::WriteFile("qz.v2k", "not a zip archive");
    EXPECT_EQ(DetectVRKVersion("qz.v2k"), kArchiveUnreadable);
    EXPECT_TRUE(mLog.Has(spdlog::level::warn, "Failed to open V2K for version reading: ./qz.v2k"));
    // Presence alone counts here: a file that cannot be read as an archive still exists.
    EXPECT_TRUE(AnyBaseArchiveExists());
}

TEST_F(ExtractionArchivesTest, RemovingTakesTheArchiveAndStopsAtOneThatCannotGo) {
    qztest::WriteZip("qz.v2k", { { "portVersion", qztest::PortVersionBytes(1, 3, 0) } });
    RemoveBaseArchives();
    EXPECT_FALSE(fs::exists("qz.v2k"));
    // A folder in the archive's place that is not empty cannot be removed: logged, and
    // the removal ends instead of trying again.
    qztest::WriteFile("qz.v2k/inside", "x");
    // The first removal cleared the name, which let a folder be created in its place. This second
    // call must return although the folder stays.
    RemoveBaseArchives();
    EXPECT_TRUE(fs::exists("qz.v2k/inside"));
    // Only the start of the message is compared, since the rest is the system's own error text.
    EXPECT_TRUE(mLog.HasPrefix(spdlog::level::err, "Couldn't remove outdated ./qz.v2k: ")) << mLog.Text();
}

TEST_F(ExtractionArchivesTest, AFirstStartMakesTheModsFolderWithItsSubFolders) {
    CreateModsFolderOnFirstStart();
    EXPECT_TRUE(fs::is_regular_file("mods/custom_mod_files_go_here.txt"));
    // The file is only a signpost for the user and has no content.
    EXPECT_EQ(fs::file_size("mods/custom_mod_files_go_here.txt"), 0u);
    for (const char* folder : { "mods/~romhacks", "mods/~lang", "mods/~shared" }) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
}

TEST_F(ExtractionArchivesTest, AnExistingModsFolderIsLeftAsItIs) {
    fs::create_directories("mods/~romhacks");
    CreateModsFolderOnFirstStart();
    // Only ~romhacks was there before, so a missing ~lang shows that an existing folder is not
    // topped up.
    EXPECT_FALSE(fs::exists("mods/~lang"));
    EXPECT_FALSE(fs::exists("mods/custom_mod_files_go_here.txt"));
    // A file in its place is no folder to fill.
    fs::remove_all("mods");
    qztest::WriteFile("mods", "a file");
    CreateModsFolderOnFirstStart();
    // Unchanged content shows that the file was neither replaced by a folder nor rewritten.
    EXPECT_EQ(qztest::ReadFile("mods"), "a file");
}

} // namespace

}  // namespace extraction_archives_test
