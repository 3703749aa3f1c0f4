// Where the program may run from: temporary and OneDrive folders, and the write probe
// that must leave the user's own files alone.
#include "Extractor/InstallChecks.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace install_checks_test {

namespace {

namespace fs = std::filesystem;

// The paths are judged as text, and nothing is created for them. "/tmpfolder/a" begins with the
// characters "/tmp" without lying below it, so a bare prefix comparison would fail here. Dots are
// resolved first: "/tmp/a/../.." becomes "/", which is outside, and "/tmp/a/./b/.." becomes
// "/tmp/a", which is inside.
TEST(InstallChecksTest, InsideMeansStrictlyBelowTheRoot) {
    struct Case {
        const char* directory;
        const char* root;
        bool inside;
    };
    for (const Case& c : {
             Case { "/tmp/a/b", "/tmp", true },
             Case { "/tmp/a", "/tmp", true },
             Case { "/tmp", "/tmp", false },
             Case { "/tmp/", "/tmp", false },
             Case { "/tmpfolder/a", "/tmp", false },
             Case { "/home/user", "/tmp", false },
             Case { "/tmp/a/../..", "/tmp", false },
             Case { "/tmp/a/./b/..", "/tmp", true },
         }) {
        EXPECT_EQ(IsInsideDirectory(c.directory, c.root), c.inside) << c.directory << " in " << c.root;
    }
}

TEST(InstallChecksTest, OneDriveIsFoundOnlyInItsOwnSpelling) {
    EXPECT_TRUE(InstallCheck_IsInOneDrive("/home/user/OneDrive/Games/Quorvane"));
    // Here the name is followed by more text, and on POSIX a backslash does not separate path
    // components. Comparing whole components with "OneDrive" would miss this path.
    EXPECT_TRUE(InstallCheck_IsInOneDrive("C:\\Users\\me\\OneDrive - Work\\Quorvane"));
    EXPECT_FALSE(InstallCheck_IsInOneDrive("/home/user/onedrive/Quorvane"));
    EXPECT_FALSE(InstallCheck_IsInOneDrive("/games/Quorvane"));
}

// Environment variables belong to the whole process, so both are saved before each test and put
// back afterwards. TearDown also runs when a fatal check has left the test body early.
class TemporaryFolderTest : public testing::Test {
  protected:
    void SetUp() override {
        SaveVariable("TEMP", mTemp);
        SaveVariable("USERPROFILE", mProfile);
    }
    void TearDown() override {
        RestoreVariable("TEMP", mTemp);
        RestoreVariable("USERPROFILE", mProfile);
    }

    static void SaveVariable(const char* name, std::optional<std::string>& saved) {
        const char* value = std::getenv(name);
        // An empty optional means the variable was not set, which differs from being set to an
        // empty text. RestoreVariable needs the difference to choose between setenv and unsetenv.
        saved = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void RestoreVariable(const char* name, const std::optional<std::string>& saved) {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    qztest::TempDir mDir;
    std::optional<std::string> mTemp;
    std::optional<std::string> mProfile;
};

TEST_F(TemporaryFolderTest, ComesFromTempMadeCanonical) {
    // The relative path and mDir.Path() must name the same place, so the test relies on the
    // temporary folder being the working directory.
    fs::create_directories("temp/sub");
    // The path ends in "sub/..", so an answer that merely repeats the variable would differ from
    // the canonical "temp" expected below. The folder sub must exist for the path to resolve.
    setenv("TEMP", (mDir.Path() / "temp" / "sub" / "..").c_str(), 1);
    const auto temporary = InstallCheck_TemporaryDirectory();
    ASSERT_TRUE(temporary.has_value());
    EXPECT_EQ(*temporary, fs::canonical(mDir.Path() / "temp"));
}

TEST_F(TemporaryFolderTest, IsUnknownWhenNoVariableNamesAnExistingFolder) {
    // USERPROFILE is removed as well, so that neither variable names an existing folder. TEMP is
    // then tried both naming a missing folder and not set at all.
    unsetenv("USERPROFILE");
    setenv("TEMP", (mDir.Path() / "missing").c_str(), 1);
    EXPECT_FALSE(InstallCheck_TemporaryDirectory().has_value());
    unsetenv("TEMP");
    EXPECT_FALSE(InstallCheck_TemporaryDirectory().has_value());
}

TEST(InstallChecksTest, TheProbeIsWrittenAndRemovedWithoutATrace) {
    qztest::TempDir dir;
    // The same object goes to both calls, carrying what the write did over to the removal.
    PermissionProbe probe;
    ASSERT_TRUE(InstallCheck_WriteProbe(probe));
    EXPECT_TRUE(fs::is_regular_file("text.txt"));
    EXPECT_TRUE(fs::is_directory("test"));
    EXPECT_TRUE(RemovePermissionProbe(probe));
    EXPECT_FALSE(fs::exists("text.txt"));
    EXPECT_FALSE(fs::exists("test"));
}

TEST(InstallChecksTest, TheProbeLeavesTheUsersOwnFilesOfTheSameNames) {
    qztest::TempDir dir;
    qztest::WriteFile("text.txt", "my notes");
    qztest::WriteFile("test/results.txt", "my results");
    PermissionProbe probe;
    ASSERT_TRUE(InstallCheck_WriteProbe(probe));
    // Removal reports success although both names still exist afterwards: what was there before
    // the probe is not its to delete.
    EXPECT_TRUE(RemovePermissionProbe(probe));
    EXPECT_EQ(qztest::ReadFile("text.txt"), "my notes");
    EXPECT_EQ(qztest::ReadFile("test/results.txt"), "my results");
}

TEST(InstallChecksTest, AFileInPlaceOfTheProbeFolderFailsTheProbeAndStays) {
    qztest::TempDir dir;
    qztest::WriteFile("test", "a file of the user's");
    PermissionProbe probe;
    EXPECT_FALSE(InstallCheck_WriteProbe(probe));
    // The write can fail for different reasons, and diskFull must stay false when the cause is a
    // file standing where the folder should go.
    EXPECT_FALSE(probe.diskFull);
    // Removal is called after a failed write too, because the probe may have got partway. The
    // check below makes sure that text.txt is not left behind.
    EXPECT_TRUE(RemovePermissionProbe(probe));
    EXPECT_FALSE(fs::exists("text.txt"));
    EXPECT_EQ(qztest::ReadFile("test"), "a file of the user's");
}

// A home on a full disk, where an empty file and a folder can still be made: the
// probe's byte is not written, the probe says the disk is full, and it removes all it
// made.
TEST(InstallChecksTest, TheProbeOnAFullDiskSaysTheDiskIsFullAndLeavesNothing) {
    qztest::TempDir dir;
    // Declared after the folder it is mounted on, so it is destroyed first, while that folder
    // still exists.
    qztest::FullDisk disk(dir.Path());
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Why();
    }
    // Only a disk that could not be mounted skips the test. A problem reported despite the mount
    // is a failure.
    ASSERT_TRUE(disk.Why().empty()) << disk.Why();
    ASSERT_TRUE(disk.Fill());
    PermissionProbe probe;
    EXPECT_FALSE(InstallCheck_WriteProbe(probe));
    EXPECT_TRUE(probe.diskFull);
    EXPECT_TRUE(RemovePermissionProbe(probe));
    EXPECT_FALSE(fs::exists("text.txt"));
    EXPECT_FALSE(fs::exists("test"));
    // Confirms that the home probed was the full disk's folder. equivalent compares the files
    // themselves, so a different spelling of the path does not matter.
    EXPECT_TRUE(fs::equivalent(InstallCheck_Home(), dir.Path()));
}

} // namespace

}  // namespace install_checks_test
