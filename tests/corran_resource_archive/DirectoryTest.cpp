#include "corran/utils/filesystemtools/Directory.h"
#include "support/LogCapture.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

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
    std::filesystem::create_symlink(std::filesystem::absolute("root/file"), "root/filelink");
    std::filesystem::create_directory_symlink(std::filesystem::absolute("target"), "root/dirlink");
    EXPECT_EQ(Sorted(Directory::ListFiles("root")), (std::vector<std::string> { "root/file", "root/filelink" }));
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
    Directory::CreateDirectory("file/sub");
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, "Failed to create directory file/sub: "));
}

} // namespace
