// The name of the running game and the co-op line when the room server runs another.
#include "port/ResourceHelpers.h"

#include <gtest/gtest.h>

namespace game_name_test {

namespace {

// Both sides of a comparison and the line a player should see. An empty expected text means there
// is nothing to report.
struct MismatchCase {
    const char* name;
    bool localIsRomhack;
    const char* localName;
    bool serverIsRomhack;
    const char* serverName;
    const char* expected;
};

class GameMismatchTest : public testing::TestWithParam<MismatchCase> {};

// The local pair of flag and name goes first and the server's second; swapping them would exchange
// the two one-sided messages.
TEST_P(GameMismatchTest, DescribesWhatDiffers) {
    const MismatchCase& c = GetParam();
    EXPECT_EQ(Kelsto_DescribeGameMismatch(c.localIsRomhack, c.localName, c.serverIsRomhack, c.serverName), c.expected);
}

// Equal names give an empty text. After that, a flag on one side alone picks the message for that
// side, without naming the hack. When the flags agree but the names differ, both names are quoted,
// even with neither flag set, as the last case shows with "Vanilla" against "Other". The line
// break and four spaces are part of the expected text.
INSTANTIATE_TEST_SUITE_P(
    Sides, GameMismatchTest,
    testing::Values(
        MismatchCase { "BothVanilla", false, "Vanilla", false, "Vanilla", "" },
        MismatchCase { "SameHack", true, "Gloomfen", true, "Gloomfen", "" },
        MismatchCase { "TwoHacks", true, "Gloomfen", true, "Brightmoor",
                       " - You have the \"Gloomfen\" hack enabled,\n    but the server is using \"Brightmoor\"" },
        MismatchCase { "LocalHackVanillaServer", true, "Gloomfen", false, "Vanilla",
                       " - You have a romhack enabled, but the server is vanilla." },
        MismatchCase { "VanillaLocalHackServer", false, "Vanilla", true, "Gloomfen",
                       " - The server has a romhack enabled, but your game is vanilla." },
        // Equal names settle it before the flags are looked at.
        MismatchCase { "HackNamedVanilla", true, "Vanilla", false, "Vanilla", "" },
        MismatchCase { "NeitherFlagButOtherNames", false, "Vanilla", false, "Other",
                       " - You have the \"Vanilla\" hack enabled,\n    but the server is using \"Other\"" }),
    [](const testing::TestParamInfo<MismatchCase>& info) { return info.param.name; });

// Runs without a fixture and mounts no archive, so this is the name reported when nothing has been
// loaded. It is the same word the mismatch cases use for a game without a hack.
TEST(LoadedGameNameTest, TheBaseGameIsVanilla) {
    EXPECT_EQ(port_getLoadedGameName(), "Vanilla");
}

} // namespace

}  // namespace game_name_test
