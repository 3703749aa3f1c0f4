// The bay's combination lock: the real player stomps the three numbered buttons, the
// lock answers each digit, the buttons hold their map flags while down and the horns
// blow their notes; the code "221323" opens the lock and piece 84 appears.
#include "BayWorld.h"

#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace bay_lock_test {

namespace {

using baytest::kBayMap;
using worldtest::StateOf;

constexpr int32_t kLockId = 453;
constexpr int32_t kPiece = 84;
constexpr float kButtonsX = -3950.0f;
constexpr float kButtonsY = 690.0f;
// The horns' notes by button digit 1 to 3.
const char* const kNotes[] = { "", "sound(1023)", "sound(1022)", "sound(1021)" };

std::shared_ptr<qztest::WorldKitMap> LockRoom() {
    auto kit = baytest::Wide();
    kit->Floor(-4300.0f, -700.0f, -3600.0f, 700.0f, kButtonsY);
    kit->Node(qztest::KitSpawn(kLockId, { -3800, 0, 1500 }));
    for (int32_t digit = 1; digit <= 3; digit++) {
        const int32_t z = -350 + 350 * (digit - 1);
        kit->Node(qztest::KitSpawn(446 + digit, { -3950, 690, z }));
        kit->Node(qztest::KitSpawn(449 + digit, { -3720, 800, z }));
    }
    return kit;
}

ActorRecord* Button(int32_t digit) {
    return baytest::Find(446 + digit);
}

Vec3f ButtonTop(int32_t digit) {
    return { kButtonsX, kButtonsY + 10.0f, -350.0f + 350.0f * static_cast<float>(digit - 1) };
}

// The digits of the code entered so far.
int32_t LockProgress() {
    const ActorRecord* lock = baytest::Find(kLockId);
    return lock != nullptr ? static_cast<int32_t>(lock->local[0]) : -1;
}

int32_t ResultOf(int32_t digit) {
    const ActorRecord* button = Button(digit);
    return button != nullptr ? static_cast<int32_t>(button->local[0]) : -1;
}

class BayLockTest : public testing::Test {
  protected:
    void Boot(bool pieceKnown) {
        if (pieceKnown) {
            world.game.OnGameThread([] { puzzlepiece_set(kPiece, 1); });
        }
        ASSERT_TRUE(world.Boot());
        if (pieceKnown) {
            world.game.OnGameThread([] { puzzlepiece_set(kPiece, 1); });
            ASSERT_TRUE(world.ChangeMap(kBayMap));
        }
        ASSERT_TRUE(world.Step(3));
        world.ClearTrace();
    }

    // Stomps the button of digit, answers the lock's result, then waits until the
    // button has popped up again.
    int32_t Stomp(int32_t digit) {
        EXPECT_TRUE(baytest::Pound(world, ButtonTop(digit)));
        worldtest::PutPlayer(world, { -4200.0f, kButtonsY + 10.0f, 0.0f });
        const int32_t result = ResultOf(digit);
        EXPECT_EQ(StateOf(446 + digit), 2) << "digit " << digit << " pressed";
        for (int frame = 0; frame < 60 && StateOf(446 + digit) != 1; frame++) {
            world.Step();
        }
        // A wrong digit knocks the player back a second after the press.
        world.Step(result == 2 ? 90 : 2);
        return result;
    }

    worldtest::WorldRun world { LockRoom(), kBayMap };
};

TEST_F(BayLockTest, TheRealPlayerStompsTheCodeAndTheHornsPlayUntilPieceEightyFourAppears) {
    Boot(false);
    std::vector<int32_t> results;
    std::vector<std::string> notes;
    for (const int32_t digit : { 2, 2, 1, 3, 2, 3 }) {
        results.push_back(Stomp(digit));
        notes.push_back(kNotes[digit]);
    }
    EXPECT_EQ(results, (std::vector<int32_t> { 1, 1, 1, 1, 1, 3 }));
    EXPECT_EQ(StateOf(kLockId), 2);
    ASSERT_TRUE(world.Step(6 * 30));
    std::vector<std::string> heard;
    for (const std::string& line : world.TraceOf("sound")) {
        if (line == kNotes[1] || line == kNotes[2] || line == kNotes[3]) {
            heard.push_back(line);
        }
    }
    EXPECT_EQ(heard, notes) << "each press blows its own horn once";
    const auto trace = world.Trace();
    EXPECT_TRUE(worldtest::Seen(trace, "camera(10)"));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(43)"), 5u) << "a note per right digit but the last";
    bool pieceSpawned = false;
    for (const std::string& line : world.TraceOf("spawn")) {
        pieceSpawned |= line.find(", -3820, 850, 0)") != std::string::npos;
    }
    EXPECT_TRUE(pieceSpawned) << fmt::format("{}", fmt::join(world.TraceOf("spawn"), " "));
}

struct PressCase {
    const char* name;
    bool pieceKnown;
    std::vector<int32_t> digits;
    std::vector<int32_t> results;
    int32_t lockState;
};

class BayLockPressTest : public BayLockTest, public testing::WithParamInterface<PressCase> {};

TEST_P(BayLockPressTest, EachPressGetsTheLocksAnswer) {
    const PressCase& c = GetParam();
    Boot(c.pieceKnown);
    std::vector<int32_t> results;
    for (const int32_t digit : c.digits) {
        results.push_back(Stomp(digit));
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(StateOf(kLockId), c.lockState);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, BayLockPressTest,
    testing::Values(PressCase { "WrongDigitResetsAndDoesNotCount", false, { 2, 2, 2, 2, 2, 1 }, { 1, 1, 2, 1, 1, 1 }, 1 },
                    PressCase { "WrongFirstDigit", false, { 1, 2 }, { 2, 1 }, 1 },
                    PressCase { "SolvedThenNothing", false, { 2, 2, 1, 3, 2, 3, 2 }, { 1, 1, 1, 1, 1, 3, 0 }, 2 },
                    PressCase { "PieceKnownTakesNoInput", true, { 2, 2, 1, 3, 2, 3 }, { 0, 0, 0, 0, 0, 0 }, 2 }),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(BayLockTest, AWrongDigitPlaysTheWrongTuneAfterASecond) {
    Boot(false);
    ASSERT_TRUE(baytest::Pound(world, ButtonTop(1)));
    ASSERT_TRUE(world.Step(20));
    EXPECT_TRUE(world.TraceOf("track").empty());
    ASSERT_TRUE(world.Step(15));
    EXPECT_EQ(world.TraceOf("track"), (std::vector<std::string> { "track(44)" }));
}

TEST_F(BayLockTest, AButtonHoldsItsFlagWhileDownAndIgnoresStompsUntilItPopsUp) {
    Boot(false);
    ASSERT_TRUE(baytest::Pound(world, ButtonTop(2)));
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(flags_map_get(2));
    EXPECT_FALSE(flags_map_get(1));
    EXPECT_NEAR(Button(2)->position.y, kButtonsY - 30.0f + 60.0f * 2.0f / 30.0f, 3.0f) << "pressed 30 down, rising";
    // It rises 60 a second: the flag goes at 15 below its top, a quarter second in.
    ASSERT_TRUE(world.Step(8));
    EXPECT_FALSE(flags_map_get(2));
    // The pound strikes on more than one frame of its slam: the button, pressed by the
    // first, takes the others while down and enters one digit. No player pounds again
    // within the second it stays down.
    EXPECT_EQ(ResultOf(2), 1);
    EXPECT_EQ(LockProgress(), 1) << "a stomp while down does not enter another digit";
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(StateOf(448), 1);
    EXPECT_EQ(Button(2)->position.y, kButtonsY);
    EXPECT_EQ(Stomp(2), 1) << "up again, it takes the second 2";
}

} // namespace

}  // namespace bay_lock_test
