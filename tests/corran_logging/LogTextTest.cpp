// Names from outside written into the log.
#include "corran/utils/LogText.h"

#include <gtest/gtest.h>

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Corran::EscapeForLog(c.raw), c.shown);
    }
}

} // namespace
