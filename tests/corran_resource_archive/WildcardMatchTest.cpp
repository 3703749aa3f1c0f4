/*
 * Checks wildcard_match against a table of patterns and texts, each row with the answer expected
 * of it. Every row runs as a test of its own, so a wrong one fails alone and the rest still run.
 * Rows are grouped by rule (plain bytes, stars, sets, unclosed brackets, escapes), and most rules
 * have both a text that matches and a near miss that does not.
 */
#include "corran/utils/WildcardMatch.h"

#include <gtest/gtest.h>
#include <string>

namespace wildcard_match_test {

namespace {

// Patterns are written as C++ literals, so a backslash is doubled: "a\\*" is the three bytes a,
// backslash, star, and matches only the text "a*".
struct MatchCase {
    std::string pattern;
    std::string text;
    bool matches;
};

class WildcardMatch : public testing::TestWithParam<MatchCase> {};

// Both strings are passed as C strings, so a row cannot test anything after a NUL byte.
TEST_P(WildcardMatch, MatchesTheWholeText) {
    EXPECT_EQ(wildcard_match(GetParam().pattern.c_str(), GetParam().text.c_str()), GetParam().matches)
        << "pattern " << GetParam().pattern << " text " << GetParam().text;
}

// A star takes any run of bytes, an empty one and slashes included, while "?" and a set each need
// one byte: "[!a]" fails on "" although no "a" is there. With "a*b*c" and "aXcYb" the first "b" is
// the last byte, which leaves nothing for "c".
INSTANTIATE_TEST_SUITE_P(
    Cases, WildcardMatch,
    testing::Values(MatchCase { "a*c", "abc", true }, MatchCase { "a*c", "ac", true }, MatchCase { "a?c", "ac", false },
                    MatchCase { "[!a-c]x", "dx", true }, MatchCase { "[!a-c]x", "bx", false },
                    MatchCase { "[!a]", "", false }, MatchCase { "[]]", "]", true }, MatchCase { "*", "", true },
                    MatchCase { "a[b", "a[b", true }, MatchCase { "a\\*", "a*", true },
                    MatchCase { "a\\*", "ab", false },
                    // Exact bytes: letter case matters, and the text must end with the pattern.
                    MatchCase { "abc", "ABC", false }, MatchCase { "abc", "abcd", false },
                    MatchCase { "abcd", "abc", false }, MatchCase { "", "", true }, MatchCase { "", "a", false },
                    // Stars retry from one byte further on each mismatch.
                    MatchCase { "*.png", "textures/a.png", true }, MatchCase { "*.png", "a.png.bak", false },
                    MatchCase { "a*b*c", "aXbYbZc", true }, MatchCase { "a*b*c", "aXcYb", false },
                    MatchCase { "*a", "aaa", true }, MatchCase { "**", "x", true }, MatchCase { "a*", "a", true },
                    MatchCase { "?", "", false }, MatchCase { "*?", "", false }, MatchCase { "?*", "x", true },
                    // Sets: ranges, several members, "-" before "]", "]" first, negation.
                    MatchCase { "[a-c]", "b", true }, MatchCase { "[a-c]", "d", false },
                    MatchCase { "[xa-cz]", "z", true }, MatchCase { "[a-]", "-", true },
                    MatchCase { "[a-]", "b", false }, MatchCase { "[]a]", "a", true }, MatchCase { "[!]]", "]", false },
                    MatchCase { "[!]]", "x", true }, MatchCase { "[a]", "", false },
                    MatchCase { "*[0-9]", "file7", true }, MatchCase { "*[0-9]", "file", false },
                    // Ranges compare unsigned bytes.
                    MatchCase { "[\x80-\xFF]", "\xC3", true }, MatchCase { "[a-z]", "\xC3", false },
                    // A "[" without its "]" is an ordinary byte.
                    MatchCase { "[ab", "[ab", true }, MatchCase { "[ab", "a", false }, MatchCase { "[", "[", true },
                    // Escapes: the next byte is ordinary; a trailing backslash matches the end.
                    MatchCase { "\\?", "?", true }, MatchCase { "\\?", "x", false }, MatchCase { "\\[a]", "[a]", true },
                    MatchCase { "a\\", "a", true }, MatchCase { "a\\", "ab", false },
                    MatchCase { "textures/ui/*", "textures/ui/x.png", true },
                    MatchCase { "textures/ui/*", "textures/uix.png", false }));

} // namespace

}  // namespace wildcard_match_test
