// The swamp's timed challenges: the real player's pound on a challenge switch shows
// its piece at the far node in a camera scene and starts the countdown; the reset flag
// takes the challenge back; the restart flag restarts a countdown that has time left.
#include "SwampWorld.h"

#include "core2/map/mapspecificflags.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace swamp_challenge_test {

namespace {

using swamptest::kSwampMap;
using worldtest::Seen;

// With the pad of 200 centred on this point, the switch covers x and z from 700 to 900, so the
// player entering at the origin does not start on it.
constexpr Vec3i kSwitchAt = { 800, 0, 800 };
constexpr Vec3i kPieceAt = { -1500, 0, 1500 };
constexpr int32_t kSwitchModel = 1013;

// The switch's top, a pad of 200 on its origin, served as its model (after the harness
// has reset its seams).
void SwitchModel() {
    auto pad = std::make_shared<qztest::CollisionMeshBuilder>(0);
    pad->Floor(-100.0f, -100.0f, 100.0f, 100.0f, 5.0f);
    pad->Build();
    qztest::Seams().meshModels[kSwitchModel] = pad;
}

// One challenge and what its switch is expected to set off. The numeric fields share one type, so
// a row with two of them swapped still compiles.
struct Case {
    const char* name;
    int32_t switchId;
    int32_t nodeId;
    int32_t pressedFlag;
    int32_t runningFlag;
    int32_t resetFlag;
    int32_t restartFlag;
    int32_t seconds;
    int32_t script;
    int32_t piece;
};

// Each row runs every test of the suite. The walkway row reads: switch 334, node 333, pressed flag
// 1, running flag 3, reset flag 2, restart flag 7, 45 seconds, script 12, piece 32.
const Case kCases[] = {
    { "walkway", 334, 333, 1, 3, 2, 7, 45, 12, 32 },
    { "maze", 507, 508, 10, 12, 11, 8, 10, 29, 37 },
};

std::shared_ptr<qztest::WorldKitMap> Challenge(const Case& c) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Node(qztest::KitSpawn(c.switchId, kSwitchAt));
    kit->Node(qztest::KitEntryPoint(c.nodeId, kPieceAt, 0));
    return kit;
}

std::string Flag(int32_t n, int32_t value) {
    return "flag(3, " + std::to_string(n) + ", " + std::to_string(value) + ")";
}

class SwampChallengeTest : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // The world member is already constructed here, so its reset of the seams cannot wipe the
        // model; it has to be served before the boot.
        SwitchModel();
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(3));
        // A fatal failure in SetUp skips the test body, so the tests can look the switch up by its
        // id without checking for null again.
        ASSERT_NE(actor_find_by_id(GetParam().switchId), nullptr);
        // Drops what the boot and the first steps traced, leaving the tests the entries that the
        // press causes.
        world.ClearTrace();
    }

    bool Press() {
        return swamptest::Pound(world, { static_cast<float>(kSwitchAt.x), 10.0f, static_cast<float>(kSwitchAt.z) });
    }

    worldtest::WorldRun world { Challenge(GetParam()), kSwampMap };
};

TEST_P(SwampChallengeTest, ThePlayersPoundShowsThePieceAndStartsTheCountdown) {
    const Case& c = GetParam();
    ASSERT_TRUE(Press());
    ASSERT_TRUE(world.Step(45));
    const auto flags = world.TraceOf("flag");
    EXPECT_TRUE(Seen(flags, Flag(c.pressedFlag, 1))) << testing::PrintToString(flags);
    EXPECT_TRUE(Seen(flags, Flag(c.runningFlag, 1))) << testing::PrintToString(flags);
    const auto items = world.TraceOf("item");
    // The first value expected on the counter is one frame short of the full time: 45 * 60 - 1 =
    // 2699 for the walkway, 10 * 60 - 1 = 599 for the maze.
    EXPECT_TRUE(Seen(items, "item(0, " + std::to_string(c.seconds * 60 - 1) + ")")) << testing::PrintToString(items);
    EXPECT_TRUE(Seen(items, "item(6, 1)"));
    EXPECT_EQ(qztest::SeamLog::Calls({ "script" }),
              std::vector<std::string> { "script(" + std::to_string(c.script) + ")" });
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }),
              std::vector<std::string> { "piece(" + std::to_string(c.piece) + ")" });
    // The coordinates are those of kPieceAt written out; moving the piece means changing this text
    // too.
    EXPECT_TRUE(Seen(world.TraceOf("spawn"), "spawn(76, -1500, 0, 1500)")) << "the sparkle at the piece";
    EXPECT_EQ(actor_state_get(actor_find_by_id(c.switchId)), 6) << "the switch stays down";
}

TEST_P(SwampChallengeTest, TheResetFlagTakesTheChallengeBackAndTheSwitchRises) {
    const Case& c = GetParam();
    ASSERT_TRUE(Press());
    ASSERT_TRUE(world.Step(45));
    world.game.OnGameThread([c] { flags_map_set(c.resetFlag, 1); });
    ASSERT_TRUE(world.Step(2));
    // The reset flag is in the list because it must be used up as well.
    for (int32_t flag : { c.pressedFlag, c.runningFlag, c.resetFlag }) {
        EXPECT_FALSE(flags_map_get(flag)) << flag;
    }
    EXPECT_EQ(actor_state_get(actor_find_by_id(c.switchId)), 7);
    // Without this the running flag's entry from the first press would satisfy the last check. The
    // seam log is not cleared by it, hence the count of 2 below.
    world.ClearTrace();
    ASSERT_TRUE(Press());
    ASSERT_TRUE(world.Step(45));
    EXPECT_EQ(qztest::SeamLog::Count("script(" + std::to_string(c.script) + ")"), 2u) << "a second run of the scene";
    EXPECT_TRUE(Seen(world.TraceOf("flag"), Flag(c.runningFlag, 1)));
}

// The restart flag restarts the countdown while it has time left, never once it ran out.
TEST_P(SwampChallengeTest, TheRestartFlagRestartsOnlyACountdownWithTimeLeft) {
    const Case& c = GetParam();
    const int32_t full = c.seconds * 60 - 1;
    ASSERT_TRUE(Press());
    ASSERT_TRUE(world.Step(45));
    // With 100 frames left the maze's counter must go back to about 599; with 0 left it must stay
    // at 0, though the flag is cleared in both rounds.
    for (const auto& [left, after] : { std::pair { 100, full }, std::pair { 0, 0 } }) {
        // The init-capture copies left, since a structured binding cannot be captured by its plain
        // name before C++20.
        world.game.OnGameThread([c, left = left] {
            gamestate_item_set(0, left);
            flags_map_set(c.restartFlag, 1);
        });
        ASSERT_TRUE(world.Step());
        EXPECT_FALSE(flags_map_get(c.restartFlag));
        // The margin of 3 allows for frames counted down before the value is read.
        EXPECT_NEAR(gamestate_item_get(0), after, 3) << "with " << left << " frames left";
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, SwampChallengeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace swamp_challenge_test
