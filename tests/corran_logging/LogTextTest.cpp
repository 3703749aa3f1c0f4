// Names from outside written into the log.
#include "corran/utils/LogText.h"

#include <gtest/gtest.h>

namespace log_text_test {

namespace {

TEST(LogText, ControlCharactersAreShownNotWritten) {
    const struct {
        std::string raw;
        std::string shown;
    } cases[] = {
        { "mods/plain name.v2k", "mods/plain name.v2k" },
        { "forged\n[error] line", "forged\\n[error] line" },
        { "a\rb\tc", "a\\rb\\tc" },
        { std::string("nul\0byte", 8), "nul\\x00byte" },
        { "\x1b[2Jwiped\x7f", "\\x1B[2Jwiped\\x7F" },
        { "caf\xC3\xA9", "caf\xC3\xA9" },
        { "\xE2\x9C\x93 \xF0\x9F\x8E\xB5", "\xE2\x9C\x93 \xF0\x9F\x8E\xB5" },
        // Bytes that are no UTF-8: stray, cut, overlong, a surrogate.
        { "a\xFF"
          "b\x80",
          "a\\xFFb\\x80" },
        { "cut\xE2\x9C", "cut\\xE2\\x9C" },
        { "\xC0\xAF", "\\xC0\\xAF" },
        { "\xED\xA0\x80", "\\xED\\xA0\\x80" },
        // The C1 controls, a terminal's CSI among them, in either form.
        { "\xC2\x9B"
          "31m",
          "\\xC2\\x9B31m" },
        { "\x9B"
          "31m",
          "\\x9B31m" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Corran::EscapeForLog(c.raw), c.shown) << c.shown;
    }
}

TEST(LogText, LongNamesAreCutWithTheCountLeftOut) {
    const std::string huge(1 << 20, 'a');
    const std::string shown = Corran::EscapeForLog(huge);
    EXPECT_EQ(shown, std::string(Corran::kLogTextLimit, 'a') + "... (1048576 bytes)");

    EXPECT_EQ(Corran::EscapeForLog(std::string(Corran::kLogTextLimit, 'b')), std::string(Corran::kLogTextLimit, 'b'));
}

TEST(LogText, CutNeverSplitsAnEscapeOrACharacter) {
    // Eight bytes allowed: "ab" and the four of "\x1B" fit, the next escape does not.
    EXPECT_EQ(Corran::EscapeForLog("ab\x1b\x1b", 8), "ab\\x1B... (4 bytes)");
    // A three-byte character that would end past the limit is left out whole.
    EXPECT_EQ(Corran::EscapeForLog("abcd\xE2\x9C\x93", 6), "abcd... (7 bytes)");
    EXPECT_EQ(Corran::EscapeForLog("line\nline", 5), "line... (9 bytes)");
}

} // namespace

}  // namespace log_text_test
