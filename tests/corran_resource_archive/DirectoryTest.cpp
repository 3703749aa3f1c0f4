/*
 * Exercises Directory::ListFiles and Directory::CreateDirectory on real folder trees, which each
 * test builds with relative paths after declaring a TempDir. Trouble met on the way is not
 * returned to the caller, so the tests read it from the log: a LogCapture is set up ahead of the
 * call under test and its messages are checked afterwards. The working directory and the stop
 * request belong to the whole process, so a test that changes either one puts it back before it
 * ends.
 */
#include "corran/utils/filesystemtools/Directory.h"
#include "corran/utils/StopRequest.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace directory_test {

namespace {

// Directory iteration has no specified order, so listings that name several files are sorted
// before they are compared.
std::vector<std::string> Sorted(std::vector<std::string> list) {
    std::sort(list.begin(), list.end());
    return list;
}

TEST(Directory, ListFilesWalksTheTreeAndSkipsDirectories) {
    qztest::TempDir dir;
    qztest::WriteFile("root/a", "");
    qztest::WriteFile("root/sub/b", "");
    qztest::WriteFile("root/sub/deeper/c", "");
    std::filesystem::create_directories("root/empty");
    EXPECT_EQ(Sorted(Directory::ListFiles("root")),
              (std::vector<std::string> { "root/a", "root/sub/b", "root/sub/deeper/c" }));
    // The root's spelling is kept as the prefix of each result: "./" stays and the trailing slash
    // is not doubled.
    EXPECT_EQ(Sorted(Directory::ListFiles("./root/")),
              (std::vector<std::string> { "./root/a", "./root/sub/b", "./root/sub/deeper/c" }));
}

TEST(Directory, ListFilesOfAMissingDirectoryIsEmpty) {
    qztest::TempDir dir;
    EXPECT_TRUE(Directory::ListFiles("missing").empty());
}

TEST(Directory, ListFilesFollowsLinksToFilesButDoesNotEnterLinkedDirectories) {
    qztest::TempDir dir;
    qztest::WriteFile("target/inner", "");
    qztest::WriteFile("root/file", "");
    // A link target is resolved from the link's own folder, so a relative "root/file" would mean
    // root/root/file and dangle.
    std::filesystem::create_symlink(std::filesystem::absolute("root/file"), "root/filelink");
    std::filesystem::create_directory_symlink(std::filesystem::absolute("target"), "root/dirlink");
    EXPECT_EQ(Sorted(Directory::ListFiles("root")), (std::vector<std::string> { "root/file", "root/filelink" }));
}

TEST(Directory, ALinkLoopIsSkippedWithOneWarning) {
    qztest::TempDir dir;
    qztest::WriteFile("root/file", "");
    // The target is the link itself, so resolving it fails instead of reaching a file.
    std::filesystem::create_symlink("loop", "root/loop");
    qztest::LogCapture log;
    EXPECT_EQ(Directory::ListFiles("root"), (std::vector<std::string> { "root/file" }));
    EXPECT_EQ(log.Messages().size(), 1u) << log.Text();
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "Skipping root/loop while listing its folder: ")) << log.Text();
}

TEST(Directory, ListingStopsWithOneWarningAfterItsCapOfEntries) {
    qztest::TempDir dir;
    for (int i = 0; i < 20; i++) {
        qztest::WriteFile("root/sub" + std::to_string(i % 4) + "/f" + std::to_string(i), "");
    }
    EXPECT_EQ(Directory::ListFiles("root", 24).size(), 20u) << "4 folders and 20 files fit";
    qztest::LogCapture log;
    // At most 4 of the 10 counted entries can be folders, so at least 6 are files; the exact
    // number depends on the iteration order.
    const auto files = Directory::ListFiles("root", 10);
    EXPECT_LE(files.size(), 10u);
    EXPECT_GE(files.size(), 6u);
    EXPECT_EQ(log.Messages().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Stopped listing root after 10 entries: a folder archive holds no more"))
        << log.Text();
}

// Folders nested past the system's path length limit (within the walk's depth cap: the
// longest names), made and removed one level at a time through directory descriptors,
// as no path can name the deepest ones.
class TooDeepFolders {
  public:
    // With 16 levels, the names and the slashes between them take 16 * 255 + 15 = 4095 bytes;
    // "root/" in front makes 4100, past Linux's limit of 4096.
    static constexpr int kLevels = Directory::kMaxDepth;
    static constexpr size_t kNameLength = 255;

    TooDeepFolders() {
        const std::string name(kNameLength, 'd');
        // The chain hangs from the working directory, and the destructor opens "." again, so the
        // same directory must be current at construction and at destruction.
        int folder = open(".", O_RDONLY | O_DIRECTORY);
        for (int level = 0; level < kLevels && folder >= 0; level++) {
            mkdirat(folder, name.c_str(), 0755);
            const int next = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY);
            close(folder);
            folder = next;
        }
        if (folder >= 0) {
            // An empty file at the very bottom; the listing must not contain it.
            close(openat(folder, "deepest", O_CREAT | O_WRONLY, 0644));
            close(folder);
        }
    }

    ~TooDeepFolders() { Remove(open(".", O_RDONLY | O_DIRECTORY), std::string(kNameLength, 'd'), kLevels); }

  private:
    // Takes ownership of parent and closes it. The recursion empties a folder before its own
    // removal, since AT_REMOVEDIR works only on an empty one.
    static void Remove(int parent, const std::string& name, int levels) {
        if (parent < 0) {
            return;
        }
        const int folder = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY);
        if (folder >= 0) {
            if (levels > 1) {
                // The callee closes the descriptor it gets, while folder is still needed below,
                // hence the duplicate.
                Remove(dup(folder), name, levels - 1);
            }
            // Tried at each level, though only the last one holds the file; elsewhere the call
            // fails without effect.
            unlinkat(folder, "deepest", 0);
            close(folder);
        }
        unlinkat(parent, name.c_str(), AT_REMOVEDIR);
        close(parent);
    }
};

TEST(Directory, TheProgramsStopEndsTheListingWithNothingListed) {
    qztest::TempDir dir;
    qztest::WriteFile("root/a", "");
    qztest::WriteFile("root/sub/b", "");
    Corran::RequestStop();
    const auto files = Directory::ListFiles("root");
    Corran::ClearStopRequest();
    EXPECT_TRUE(files.empty());
}

TEST(Directory, FoldersPastThePathLengthLimitAreSkippedWithAWarning) {
    qztest::TempDir dir;
    qztest::WriteFile("root/file", "");
    std::filesystem::current_path("root");
    {
        TooDeepFolders deep;
        std::filesystem::current_path("..");
        qztest::LogCapture log;
        EXPECT_EQ(Directory::ListFiles("root"), (std::vector<std::string> { "root/file" }));
        EXPECT_EQ(log.Messages().size(), 1u) << log.Text();
        EXPECT_TRUE(log.Contains("File name too long")) << log.Text();
        // Back to where the chain starts before deep goes out of scope, or its destructor would
        // look for the folders in the wrong place.
        std::filesystem::current_path("root");
    }
    std::filesystem::current_path("..");
}

TEST(Directory, CreateDirectoryMakesEveryParent) {
    qztest::TempDir dir;
    Directory::CreateDirectory("a/b/c");
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));
    // An existing directory is no error.
    qztest::LogCapture log;
    Directory::CreateDirectory("a/b/c");
    EXPECT_TRUE(log.Messages().empty());
}

TEST(Directory, CreateDirectoryLogsAFailure) {
    qztest::TempDir dir;
    qztest::WriteFile("file", "");
    qztest::LogCapture log;
    // The parent is a regular file, so no folder can be made below it.
    Directory::CreateDirectory("file/sub");
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "Failed to create directory file/sub: "));
}

} // namespace

namespace {

// A mod made of folders nested far deeper than any real one: the walk stops at the cap,
// says so once, and the folder's name reaches the log with its control characters shown.
TEST(Directory, ListFilesStopsAtTheDepthCapAndEscapesNamesInTheLog) {
    qztest::TempDir dir;
    std::filesystem::path deepest = "root";
    // Builds root/d/d/... with exactly kMaxDepth folders below root. A file in the last one is
    // still listed; one folder further down is not.
    for (int level = 0; level < Directory::kMaxDepth; level++) {
        deepest /= "d";
    }
    qztest::WriteFile(deepest / "at-the-cap", "");
    // A line feed and an escape byte in the name: written raw, they could split the log line or
    // colour a terminal.
    const std::filesystem::path beyond = deepest / "x\ny\x1b[31m";
    qztest::WriteFile(beyond / "past-the-cap", "");
    qztest::LogCapture log;
    const auto files = Directory::ListFiles("root");
    EXPECT_EQ(files, (std::vector<std::string> { (deepest / "at-the-cap").generic_string() }));
    ASSERT_EQ(log.CountContaining(spdlog::level::warn, "folders nest more than 16 levels deep"), 1u) << log.Text();
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "x\\ny\\x1B[31m"), 1u) << log.Text();
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "\n"), 0u);
}

} // namespace

}  // namespace directory_test
