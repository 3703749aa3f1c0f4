// The verdict file of the shader trials: what a file says is read back, a line that is
// no verdict is left out with one log line, a file of another form or of a kind the
// home should not hold is refused, the file is replaced whole and keeps the newest
// verdicts once full.
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "yarro/backends/gfx_shader_verdicts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace shader_verdicts_test {

namespace {

using namespace Yarro;
namespace fs = std::filesystem;

// The bytes between the first and the last stay zero, so Hash(n) is the hash that Line(n, ...)
// spells, and a second argument gives a hash that differs from Hash(n) in its last byte alone.
ShaderSourceHash Hash(uint8_t first, uint8_t last = 0) {
    ShaderSourceHash hash {};
    hash.front() = first;
    hash.back() = last;
    return hash;
}

// A verdict line written apart from the file's writer.
std::string Line(uint8_t first, const std::string& word) {
    // Room for two hex digits and the terminating null; a uint8_t needs no more, and %02x keeps
    // the leading zero, so 1 becomes "01".
    char digits[3] = {};
    std::snprintf(digits, sizeof(digits), "%02x", first);
    return std::string(digits) + std::string(62, '0') + " " + word + "\n";
}

const char* kFirst = "quillon shader verdicts 1\n";

TEST(ShaderVerdicts, EveryVerdictOfAFileIsRead) {
    const ShaderVerdictsRead read =
        ParseShaderVerdicts(std::string(kFirst) + Line(1, "passed") + Line(2, "failed-to-compile") +
                            Line(3, "crashed") + Line(4, "held") + Line(5, "out-of-memory"));
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(read.linesLeftOut, 0u);
    const std::vector<ShaderVerdictEntry> expected = {
        { Hash(1), ShaderVerdict::Passed },      { Hash(2), ShaderVerdict::FailedToCompile },
        { Hash(3), ShaderVerdict::Crashed },     { Hash(4), ShaderVerdict::Held },
        { Hash(5), ShaderVerdict::OutOfMemory },
    };
    EXPECT_EQ(read.entries, expected);
    // What the writer formats must parse back to the same entries in the same order.
    EXPECT_EQ(ParseShaderVerdicts(FormatShaderVerdicts(expected)).entries, expected);
}

TEST(ShaderVerdicts, LinesThatAreNoVerdictAreLeftOut) {
    const std::string text = std::string(kFirst) + Line(1, "passed") + "\r\n" + Line(2, "maybe") +
                             std::string(64, 'g') + " passed\n" + Line(3, "passed").substr(1) + std::string(64, '0') +
                             "passed\n" + Line(4, "crashed").substr(0, 66) + "\n" + Line(5, "HELD") +
                             Line(6, "crashed extra") + Line(7, "held");
    const ShaderVerdictsRead read = ParseShaderVerdicts(text);
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(read.entries, (std::vector<ShaderVerdictEntry> { { Hash(1), ShaderVerdict::Passed },
                                                               { Hash(7), ShaderVerdict::Held } }));
    EXPECT_EQ(read.linesLeftOut, 7u);
    EXPECT_EQ(read.firstLineLeftOut, 4u);
}

TEST(ShaderVerdicts, AFileOfAnotherFormIsRefusedWhole) {
    // In turn: no text at all, another number in the first line, a verdict where the first line
    // belongs, and a byte order mark ahead of the right first line.
    for (const std::string& text : { std::string(), std::string("quillon shader verdicts 2\n") + Line(1, "passed"),
                                     Line(1, "passed"), std::string("\xEF\xBB\xBF") + kFirst }) {
        const ShaderVerdictsRead read = ParseShaderVerdicts(text);
        EXPECT_NE(read.refusal, "") << text;
        EXPECT_TRUE(read.entries.empty()) << text;
    }
}

class ShaderVerdictFileTest : public testing::Test {
  protected:
    qztest::TempDir dir;
    qztest::LogCapture log;
    const fs::path path = "shader-verdicts.txt";
};

TEST_F(ShaderVerdictFileTest, VerdictsAddedAreReadAtTheNextStart) {
    {
        // The block ends this object before the next one loads, so the later answers can come only
        // from the file.
        ShaderVerdictFile file(path);
        file.Load();
        EXPECT_EQ(file.Find(Hash(1)), std::nullopt);
        file.Add(Hash(1), ShaderVerdict::Passed);
        file.Add(Hash(2), ShaderVerdict::Crashed);
        // A second Add for a hash replaces its verdict: the file below holds hash 1 once, as held,
        // and still ahead of hash 2.
        file.Add(Hash(1), ShaderVerdict::Held);
        file.Save();
    }
    EXPECT_EQ(qztest::ReadFile(path), std::string(kFirst) + Line(1, "held") + Line(2, "crashed"));
    ShaderVerdictFile again(path);
    again.Load();
    EXPECT_EQ(again.Find(Hash(1)), ShaderVerdict::Held);
    EXPECT_EQ(again.Find(Hash(2)), ShaderVerdict::Crashed);
    // Shares its first byte with a stored hash, so a lookup that compared only the start would
    // wrongly find one.
    EXPECT_EQ(again.Find(Hash(2, 1)), std::nullopt);
    EXPECT_TRUE(log.Contains("Read 2 shader verdicts from")) << log.Text();
}

TEST_F(ShaderVerdictFileTest, AFileUnchangedIsNotWrittenAgain) {
    qztest::WriteFile(path, std::string(kFirst) + Line(1, "passed"));
    const auto written = fs::last_write_time(path);
    // Moved back an hour so that a rewrite would show even where file times are coarse.
    fs::last_write_time(path, written - std::chrono::hours(1));
    ShaderVerdictFile file(path);
    file.Load();
    file.Save();
    EXPECT_EQ(fs::last_write_time(path), written - std::chrono::hours(1));
}

TEST_F(ShaderVerdictFileTest, AFileOfLinesLeftOutSaysSoOnceAndIsWrittenWithoutThem) {
    qztest::WriteFile(path, std::string(kFirst) + "nonsense\n" + Line(1, "passed") + "more nonsense\n");
    ShaderVerdictFile file(path);
    file.Load();
    EXPECT_EQ(file.Find(Hash(1)), ShaderVerdict::Passed);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "2 lines of the shader verdicts"), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("are no verdict and are left out, the first line 2")) << log.Text();
    // Nothing was added, yet this save writes, unlike that of an unchanged file: the lines left
    // out make the file differ from what is held.
    file.Save();
    EXPECT_EQ(qztest::ReadFile(path), std::string(kFirst) + Line(1, "passed"));
}

TEST_F(ShaderVerdictFileTest, WhatIsNoVerdictFileIsRefusedAndAFileTooLargeNotRead) {
    qztest::WriteFile(path, "{\"not\": \"verdicts\"}\n");
    ShaderVerdictFile other(path);
    other.Load();
    EXPECT_TRUE(log.Contains("are not read: its first line is not")) << log.Text();
    EXPECT_EQ(other.Size(), 0u);

    // The header puts the file 26 bytes over the limit. Blank lines are no fault in themselves, so
    // size alone is the reason it is not read.
    qztest::WriteFile(path, std::string(kFirst) + std::string(ShaderVerdictFile::kMaxBytes, '\n'));
    ShaderVerdictFile large(path);
    large.Load();
    EXPECT_TRUE(log.Contains("Could not read the shader verdicts")) << log.Text();
    EXPECT_EQ(large.Size(), 0u);
    // The next save replaces what could not be read.
    large.Add(Hash(1), ShaderVerdict::Passed);
    large.Save();
    EXPECT_EQ(qztest::ReadFile(path), std::string(kFirst) + Line(1, "passed"));
}

TEST_F(ShaderVerdictFileTest, ALinkOrAPipeIsNeitherReadNorWritten) {
    qztest::WriteFile("elsewhere.txt", std::string(kFirst) + Line(1, "passed"));
    fs::create_symlink("elsewhere.txt", path);
    // Opening a pipe for reading blocks until a writer comes, so a Load that did not check the
    // file type first would hang here.
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0);
    for (const fs::path& refused : { path, fs::path("pipe.txt") }) {
        ShaderVerdictFile file(refused);
        file.Load();
        EXPECT_EQ(file.Find(Hash(1)), std::nullopt) << refused;
        // Gives Save something to write; without it an untouched link or pipe would prove nothing.
        file.Add(Hash(2), ShaderVerdict::Crashed);
        file.Save();
    }
    EXPECT_EQ(qztest::ReadFile("elsewhere.txt"), std::string(kFirst) + Line(1, "passed"));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_fifo("pipe.txt"));
    // One line for each of the two paths, although each was both loaded and saved.
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "neither read nor written"), 2u) << log.Text();
}

TEST_F(ShaderVerdictFileTest, AFullFileKeepsTheNewestVerdicts) {
    ShaderVerdictFile file(path);
    // The bound is inclusive, so one verdict more than the limit is added and the oldest, n = 0,
    // has to go.
    for (size_t n = 0; n <= ShaderVerdictFile::kMaxVerdicts; n++) {
        // The low byte goes first and the high byte last, so n = 258 gives Hash(2, 1) and hashes
        // stay distinct up to n = 65535.
        file.Add(Hash(static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)), ShaderVerdict::Passed);
    }
    EXPECT_EQ(file.Size(), ShaderVerdictFile::kMaxVerdicts);
    EXPECT_EQ(file.Find(Hash(0, 0)), std::nullopt);
    EXPECT_EQ(file.Find(Hash(1, 0)), ShaderVerdict::Passed);
    file.Save();
    // A full file must stay within the size Load accepts, or its verdicts would be lost at the
    // next start.
    EXPECT_LE(fs::file_size(path), ShaderVerdictFile::kMaxBytes);
    ShaderVerdictFile again(path);
    again.Load();
    EXPECT_EQ(again.Size(), ShaderVerdictFile::kMaxVerdicts);
}

} // namespace

} // namespace shader_verdicts_test
