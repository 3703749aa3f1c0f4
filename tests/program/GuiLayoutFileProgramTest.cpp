// The GUI layout "imgui.ini" of the home as a link to a file elsewhere and as a named
// pipe: the program draws the game, ends on a termination signal with status 0 within
// its CPU time, and neither follows the link nor opens the pipe.
#include "HostileFiles.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace gui_layout_file_program_test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLayout = "imgui.ini";
constexpr const char* kOutsideLayout = "[Window][Elsewhere]\nPos=12,34\nSize=56,78\nCollapsed=0\n";

// A file outside the home, beside the test's screenshots.
fs::path OutsideFile() {
    return qztest::ScreenshotPath("outside-imgui.ini");
}

bool Logged(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

class ProgramGuiLayoutFileTest : public qztest::HostileFilesHarness,
                                 public testing::WithParamInterface<qztest::HostileFilesAttack> {};

TEST_P(ProgramGuiLayoutFileTest, TheProgramDrawsAndEndsOnSigtermLeavingTheFileAlone) {
    RunAttack(GetParam());
}

const qztest::HostileFilesAttack kAttacks[] = {
    { "LinkToAFileOutsideTheHome",
      [] {
          fs::create_directories(OutsideFile().parent_path());
          qztest::WriteFile(OutsideFile(), kOutsideLayout);
          fs::create_symlink(OutsideFile(), kLayout);
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "is a link; it is neither read nor written")) << log;
          EXPECT_TRUE(fs::is_symlink(kLayout));
          EXPECT_EQ(qztest::ReadFile(OutsideFile()), kOutsideLayout);
      } },
    { "NamedPipe", [] { ASSERT_EQ(mkfifo(kLayout, 0644), 0); },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "is not a regular file; it is neither read nor written")) << log;
          EXPECT_TRUE(fs::is_fifo(kLayout));
      } },
};

INSTANTIATE_TEST_SUITE_P(Layouts, ProgramGuiLayoutFileTest, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<qztest::HostileFilesAttack>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

}  // namespace gui_layout_file_program_test
