// A run its front end stops: wherever the stop comes (between asset files, assets and
// sub-files, or while the archive is written) the run ends with RunStopped and leaves
// the archive of an earlier run as it was, with no temporary file beside it.
#include "DriverFixture.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace stop_test {

namespace {

using kindreltest::DriverScope;
using kindreltest::kBytesType;
using QZ64::ExportType;

TEST(ExtractionStop, AStopAtAnyCheckEndsTheRunAndLeavesTheEarlierArchive) {
    qztest::TempDir dir;
    qztest::LogCapture log;
    const qztest::SyntheticRom rom;
    DriverScope scope { rom };
    qztest::SyntheticRom::WriteSourceTree(scope.source, rom.Config(), rom.Assets(kBytesType));

    // A whole run, which asks the check this many times, some of them while it
    // writes the archive.
    int checks = 0;
    int checksBeforeWriting = -1;
    scope.Driver().SetStopCheck([&checks] {
        checks++;
        return false;
    });
    scope.Driver().SetStageCallback([&](int stage) {
        checksBeforeWriting = stage == QZ64::Companion::WritingArchiveStage ? checks : checksBeforeWriting;
    });
    scope.Driver().Init(ExportType::Binary, nullptr, true);
    const std::string archive = qztest::ReadFile("out/test.v2k");
    ASSERT_FALSE(archive.empty()) << log.Text();
    // The file and its assets before the archive is written.
    ASSERT_GE(checksBeforeWriting, 2);
    ASSERT_GT(checks, checksBeforeWriting);

    for (int stopAt = 1; stopAt <= checks; stopAt++) {
        scope.Renew();
        int asked = 0;
        scope.Driver().SetStopCheck([&asked, stopAt] { return ++asked >= stopAt; });
        EXPECT_THROW(scope.Driver().Init(ExportType::Binary, nullptr, true), QZ64::RunStopped) << stopAt;
        EXPECT_EQ(asked, stopAt) << "the run went on after its stop";
        EXPECT_EQ(qztest::ReadFile("out/test.v2k"), archive) << stopAt;
        EXPECT_FALSE(std::filesystem::exists("out/test.v2k.tmp")) << stopAt;
    }
}

} // namespace

}  // namespace stop_test
