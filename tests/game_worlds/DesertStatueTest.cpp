// The statue and its egg targets, reached through the warp table's handlers 7 and 8:
// one target hit twice counts once and makes the statue react; both open it and set
// map flag 16, with or without its scene.
#include "CoopFake.h"
#include "DesertWorld.h"

#include "core2/map/mapspecificflags.h"
#include "core2/map/warp.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using deserttest::kValleyMap;
using qztest::SeamLog;

constexpr int32_t kStatue = 503;
// An actor whose marker stands in for the projectile that entered a target.
constexpr int32_t kShot = 504;
constexpr int32_t kSlab = 109;

std::shared_ptr<qztest::WorldKitMap> StatueMap() {
    auto kit = deserttest::Wide();
    kit->Spawn(kStatue, { 2000, 0, 2000 });
    kit->Spawn(kShot, { 2000, 0, 2600 });
    // The slab that slides once the statue is open, at the start of its path.
    kit->Spawn(kSlab, { 3000, 0, 0 });
    kit->Node(qztest::KitPathNode(1, 2, { 3000, 0, 0 }))
        .Node(qztest::KitPathNode(2, 3, { 3000, 0, 300 }))
        .Node(qztest::KitPathNode(3, 0, { 3000, 0, 600 }));
    return kit;
}

class DesertStatueTest : public testing::Test {
  protected:
    void Boot() {
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(2));
        world.ClearTrace();
    }

    // The targets entered this frame, in order (7 is target A, 8 target B).
    bool Hits(std::vector<int32_t> handlers) {
        world.game.OnGameThread([handlers] {
            for (const int32_t handler : handlers) {
                if (ActorRecord* shot = actor_find_by_id(kShot)) {
                    warp_handler_call(handler, nullptr, shot->marker);
                }
            }
        });
        return world.Step();
    }

    bool MapFlag(int32_t n) {
        bool set = false;
        world.game.OnGameThread([n, &set] { set = flags_map_get(n); });
        return set;
    }

    size_t Logged(const std::string& line) {
        const auto calls = SeamLog::Calls();
        return static_cast<size_t>(std::count(calls.begin() + static_cast<std::ptrdiff_t>(mLogStart), calls.end(), line));
    }

    worldtest::WorldRun world { StatueMap(), kValleyMap };
    size_t mLogStart = 0;
};

TEST_F(DesertStatueTest, OneTargetHitTwiceCountsOnceAndTheStatueReactsOnce) {
    Boot();
    ASSERT_TRUE(Hits({ 7, 7 }));
    EXPECT_TRUE(MapFlag(0));
    EXPECT_FALSE(MapFlag(1));
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(43)"), 1u);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(worldtest::StateOf(kStatue), 2);
    ASSERT_TRUE(world.Step(40));
    EXPECT_EQ(worldtest::StateOf(kStatue), 1);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(2684)"));
    EXPECT_TRUE(MapFlag(20)) << "the hint is not given again";
    ASSERT_TRUE(Hits({ 7 }));
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(worldtest::StateOf(kStatue), 1) << "no second reaction";
    EXPECT_FALSE(MapFlag(16));
}

struct OpenCase {
    const char* name;
    bool scene;
};

class DesertStatueOpenTest : public DesertStatueTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(DesertStatueOpenTest, BothTargetsOpenTheStatueAndSetMapFlagSixteen) {
    const OpenCase& c = GetParam();
    std::optional<worldtest::BehaviourAnswers> answers;
    if (!c.scene) {
        answers.emplace(std::vector<std::pair<int32_t, bool>> { { 72, false } });
    }
    Boot();
    mLogStart = SeamLog::Calls().size();
    ASSERT_TRUE(Hits({ 8, 7 }));
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(worldtest::StateOf(kStatue), 3) << "opening without the first reaction";
    EXPECT_EQ(Logged("script(0)"), c.scene ? 1u : 0u);
    ASSERT_TRUE(world.Step(70));
    EXPECT_TRUE(MapFlag(16));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(45)")) << "the jingle 2 s after the second hit";
    // The slab reads the open statue: it slides, and its dialog follows 4 s later.
    const ActorRecord* slab = actor_find_by_id(kSlab);
    ASSERT_NE(slab, nullptr);
    const float from = slab->position.z;
    ASSERT_TRUE(world.Step(5 * 30));
    EXPECT_GT(slab->position.z, from);
    EXPECT_TRUE(MapFlag(2));
    EXPECT_EQ(worldtest::Seen(world.TraceOf("dialog"), "dialog(2685)"), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Scenes, DesertStatueOpenTest,
                         testing::Values(OpenCase { "WithScene", true }, OpenCase { "WithoutScene", false }),
                         [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

} // namespace

namespace {

TEST_F(DesertStatueTest, TheTeamSharesTheOpenSlab) {
    worldtest::CoopFake team;
    Boot();
    ASSERT_TRUE(Hits({ 7, 8 }));
    ASSERT_TRUE(world.Step(70));
    ASSERT_TRUE(MapFlag(16));
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(team.sent, (std::vector<std::string> { "PUZZLE_STEP(5, 1, 0)" })) << "the opening is sent once";
}

TEST_F(DesertStatueTest, ASlabATeammateOpenedSlidesWithoutTheScene) {
    worldtest::CoopFake team;
    team.puzzleBits[{ kValleyMap, 5 }] = 1;
    Boot();
    const ActorRecord* slab = actor_find_by_id(kSlab);
    ASSERT_NE(slab, nullptr);
    const float from = slab->position.z;
    ASSERT_TRUE(world.Step(5 * 30));
    EXPECT_TRUE(MapFlag(16));
    EXPECT_GT(slab->position.z, from);
    EXPECT_TRUE(world.TraceOf("dialog").empty());
    EXPECT_TRUE(team.sent.empty());
}

} // namespace
