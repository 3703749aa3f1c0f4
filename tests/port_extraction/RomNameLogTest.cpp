// ROM files named by the user or found by a scan: a forged name reaches the log as one
// escaped line.
#include "Extractor/GameExtractor.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rom_name_log_test {

namespace {

// Holds a real newline, which would start a second line looking like a log entry, and a real
// escape byte, which a terminal would take as the start of a command.
constexpr const char* kForged = "forged\n[error] fake\x1b[2J.z64";
// The same name as it must appear: a backslash and an n for the newline, and the four characters
// \x1B, with a capital B, for the escape byte.
constexpr const char* kShown = "forged\\n[error] fake\\x1B[2J.z64";

TEST(RomNameLogTest, AMissingRomIsNamedEscaped) {
    qztest::TempDir dir;
    qztest::LogCapture log;
    GameExtractor extractor;
    EXPECT_FALSE(extractor.LoadRomFromPath(kForged));
    EXPECT_TRUE(log.Has(spdlog::level::err, std::string("Failed to find ROM at path: ") + kShown)) << log.Text();
    // Looks at every captured message, so an unescaped name in some other line fails the test as
    // well.
    EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string>());
}

TEST(RomNameLogTest, ARomThatIsNoFileIsNamedEscaped) {
    qztest::TempDir dir;
    // A folder of that name exists but is no regular file, which leads to a different message than
    // a missing path.
    std::filesystem::create_directory(kForged);
    qztest::LogCapture log;
    GameExtractor extractor;
    EXPECT_FALSE(extractor.LoadRomFromPath(kForged));
    EXPECT_FALSE(extractor.RunStandalone(kForged));
    EXPECT_EQ(extractor.GetRefusal(), "the file cannot be opened");
    EXPECT_TRUE(log.Has(spdlog::level::err, std::string("The ROM file '") + kShown + "' is not a file")) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::info, std::string("Failed to open ROM at path: ") + kShown + ", continuing"))
        << log.Text();
    EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string>());
}

} // namespace

}  // namespace rom_name_log_test
