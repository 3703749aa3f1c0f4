/*
 * Checks the string helpers at their edges: empty input, trailing delimiters, bytes outside ASCII
 * and output longer than the format limit. The table-driven tests print the failing text, and no
 * state passes from one test to another.
 */
#include "corran/utils/StringHelper.h"
#include "corran/window/gui/ConsoleWindow.h"

#include <gtest/gtest.h>

namespace string_helper_test {

namespace {

using Pieces = std::vector<std::string>;

// Empty pieces are kept: "a.b." gives three, the last one empty, and an empty text gives one. The
// delimiter matches only as a whole, so "a::b:c" splits once.
TEST(StringHelper, SplitKeepsEveryPiece) {
    const struct {
        std::string text;
        std::string delimiter;
        Pieces pieces;
    } cases[] = {
        { "", ".", { "" } },           { "a.b.", ".", { "a", "b", "" } },         { "a..b", ".", { "a", "", "b" } },
        { "whole", ".", { "whole" } }, { "x = 1 = 2", " = ", { "x", "1", "2" } }, { "a::b:c", "::", { "a", "b:c" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::Split(c.text, c.delimiter), c.pieces) << c.text;
    }
}

TEST(StringHelper, StartsWith) {
    EXPECT_TRUE(StringHelper::StartsWith("abc", ""));
    EXPECT_TRUE(StringHelper::StartsWith("abc", "ab"));
    EXPECT_FALSE(StringHelper::StartsWith("abc", "abcd"));
    EXPECT_FALSE(StringHelper::StartsWith("xabc", "abc"));
}

TEST(StringHelper, IEqualsIgnoresAsciiCaseOnly) {
    EXPECT_TRUE(StringHelper::IEquals(".v2k", ".V2K"));
    EXPECT_FALSE(StringHelper::IEquals(".v2k", ".v2"));
    EXPECT_TRUE(StringHelper::IEquals("", ""));
    // These are the UTF-8 bytes of é and É; their second bytes differ and are not folded.
    EXPECT_FALSE(StringHelper::IEquals("\xC3\xA9", "\xC3\x89"));
}

// After a "0x" or "0X" prefix at least one hex digit must follow.
TEST(StringHelper, IsNumber) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        { "7", true },     { "0x1F", true }, { "0XaB", true }, { "0x", false }, { "12", false },
        { "0x1G", false }, { "x12", false }, { "", false },    { "a", false },  { "0x00000000", true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringHelper::IsNumber(c.text), c.number) << c.text;
    }
}

TEST(StringHelper, SprintfFormatsUpToItsLimit) {
    EXPECT_EQ(StringHelper::Sprintf("%s-%03d", "id", 7), "id-007");
    const std::string longest(32767, 'x');
    EXPECT_EQ(StringHelper::Sprintf("%s", longest.c_str()), longest);
    // The "!" would be character 32768, so it is cut off.
    EXPECT_EQ(StringHelper::Sprintf("%s!", longest.c_str()), longest);
}

TEST(ConsoleWindowText, ToLowerChangesAsciiLettersOnly) {
    EXPECT_EQ(Corran::ConsoleWindow::ToLower("Bind F1 \"Reset\" \xC3\x89"), "bind f1 \"reset\" \xC3\x89");
}

} // namespace

}  // namespace string_helper_test
