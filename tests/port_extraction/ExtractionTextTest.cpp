// The texts of the start-up extraction: the wrapped error and the progress lines.
#include "Extractor/ExtractionText.h"

#include <gtest/gtest.h>

namespace extraction_text_test {

namespace {

TEST(ExtractionTextTest, WrapsBeforeTheLastSpaceOfEachLine) {
    const std::string words = "aaaa bbbb cccc dddd";
    EXPECT_EQ(ExtractionText_Wrap(words, 10), "aaaa bbbb\n cccc dddd");
    // Short texts and a text of exactly the width stay whole.
    EXPECT_EQ(ExtractionText_Wrap("short", 10), "short");
    EXPECT_EQ(ExtractionText_Wrap("0123456789", 10), "0123456789");
    EXPECT_EQ(ExtractionText_Wrap(""), "");
}

TEST(ExtractionTextTest, BreaksHardWhereALineHasNoSpace) {
    const std::string longWord(170, 'x');
    const std::string wrapped = ExtractionText_Wrap(longWord);
    EXPECT_EQ(wrapped, std::string(80, 'x') + "\n" + std::string(80, 'x') + "\n" + std::string(10, 'x'));
    // A space that opens the line does not count as a break of that line.
    EXPECT_EQ(ExtractionText_Wrap("aaaaa bbbbbbbbbbbbbbb", 8), "aaaaa\n bbbbbbb\nbbbbbbbb");
}

TEST(ExtractionTextTest, TheFinalErrorShowsTheWrappedReasonOrThatNoArchiveExists) {
    EXPECT_EQ(ExtractionText_FinalError(""), "No ROM V2K file detected.\nPlease generate a ROM V2K and relaunch.");
    EXPECT_EQ(ExtractionText_FinalError("bad dump"),
              "ROM extraction failed:\n\nbad dump\n\nCheck logs/Quorvane.log for full details.");
    const std::string reason(90, 'r');
    EXPECT_NE(ExtractionText_FinalError(reason).find(std::string(80, 'r') + "\n" + std::string(10, 'r')),
              std::string::npos);
}

struct ProgressCase {
    int step;
    uint64_t current;
    uint64_t total;
    float percentage;
    const char* stepLine;
    const char* barLabel;
};

TEST(ExtractionTextTest, TheProgressFollowsTheRunsCountersAndStep) {
    for (const ProgressCase& c : {
             ProgressCase { 0, 0, 0, 0.0f, "Starting up...", "Starting up..." },
             ProgressCase { 1, 0, 40, 0.0f, "Processing game.z64... (Step 1/3)", "Reading ROM, please wait..." },
             ProgressCase { 1, 10, 40, 25.0f, "Processing game.z64... (Step 1/3)", "25%" },
             ProgressCase { 2, 30, 40, 75.0f, "Processing game.z64... (Step 2/3)", "75%" },
             // More assets done than expected stays at a full bar.
             ProgressCase { 2, 50, 40, 100.0f, "Processing game.z64... (Step 2/3)", "100%" },
             ProgressCase { 2, 5, 0, 0.0f, "Processing game.z64... (Step 2/3)", "Reading ROM, please wait..." },
             // Writing the archive counts its entries.
             ProgressCase { 4, 0, 20000, 0.0f, "Processing game.z64... (Step 3/3)", "0 of 20000 entries written" },
             ProgressCase { 4, 5000, 20000, 25.0f, "Processing game.z64... (Step 3/3)",
                            "5000 of 20000 entries written" },
             ProgressCase { 3, 0, 0, 100.0f, "Done!", "Reading ROM, please wait..." },
             ProgressCase { 3, 40, 40, 100.0f, "Done!", "100%" },
         }) {
        const float percentage = ExtractionText_Percentage(c.step, c.current, c.total);
        EXPECT_FLOAT_EQ(percentage, c.percentage) << c.step << " " << c.current << "/" << c.total;
        EXPECT_EQ(ExtractionText_StepLine(c.step, "game.z64"), c.stepLine) << c.step;
        EXPECT_EQ(ExtractionText_BarLabel(c.step, c.current, c.total, percentage), c.barLabel)
            << c.step << " " << c.current << "/" << c.total;
    }
}

// The ROM's file name is the user's: the progress pop-up shows a forged one on one line.
TEST(ExtractionTextTest, TheRomsNameIsShownEscaped) {
    EXPECT_EQ(ExtractionText_StepLine(1, "h\n[error] x\x1b[2J%n%s\xFF.z64"),
              "Processing h\\n[error] x\\x1B[2J%n%s\\xFF.z64... (Step 1/3)");
}

} // namespace

}  // namespace extraction_text_test
