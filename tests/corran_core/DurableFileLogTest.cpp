// The durable file steps log the folders and files they could not flush with their
// names escaped: a save folder is named after a romhack's file, which comes from
// outside, and a forged name must not start log lines of its own.
#include "corran/utils/filesystemtools/DurableFile.h"
#include "support/LogCapture.h"
#include "support/RecordingFileLayer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace durable_file_log_test {

namespace {

namespace fs = std::filesystem;

struct ForgedName {
    const char* name;
    const char* shown;
};

const ForgedName kForgedNames[] = {
    { "H\n[error] forged", "H\\n[error] forged" },
    { "H\r\x1b[2J", "H\\r\\x1B[2J" },
    { "H\x01\x7f", "H\\x01\\x7F" },
};

class DurableFileLogTest : public testing::TestWithParam<ForgedName> {
  protected:
    fs::path Folder() const { return mDir.Path() / GetParam().name; }

    qztest::TempDir mDir;
    qztest::LogCapture mLog;
};

TEST_P(DurableFileLogTest, AFolderThatCannotBeFlushedAfterAReplacementIsNamedEscaped) {
    fs::create_directories(Folder());
    qztest::RecordingFileLayer layer(qztest::RecordingFileLayer::Fault::SyncFolder);
    const Corran::ReplaceResult result = Corran::ReplaceFileDurably(Folder() / "file1.json", "{}");
    EXPECT_EQ(result.failure, Corran::ReplaceFailure::None) << "the new content is in place";
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "Could not flush the folder"), 1u) << mLog.Text();
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, GetParam().shown), 1u) << mLog.Text();
    EXPECT_EQ(mLog.UnsafeMessages(), std::vector<std::string>());
}

TEST_P(DurableFileLogTest, AFolderThatCannotBeFlushedAfterAMoveAsideIsNamedEscaped) {
    fs::create_directories(Folder());
    std::ofstream(Folder() / "file1.json") << "{}";
    qztest::RecordingFileLayer layer(qztest::RecordingFileLayer::Fault::SyncFolder);
    std::error_code error;
    const fs::path moved = Corran::MoveAsideDurably(Folder() / "file1.json", "file1_invalid", ".json", error);
    EXPECT_FALSE(moved.empty()) << error.message();
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, "Could not flush the folder"), 1u) << mLog.Text();
    EXPECT_EQ(mLog.CountContaining(spdlog::level::warn, GetParam().shown), 1u) << mLog.Text();
    EXPECT_EQ(mLog.UnsafeMessages(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Names, DurableFileLogTest, testing::ValuesIn(kForgedNames));

} // namespace

}  // namespace durable_file_log_test
