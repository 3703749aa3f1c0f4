// The statue and its egg targets, reached through the warp table's handlers 7 and 8:
// one target hit twice counts once and makes the statue react; both open it and set
// map flag 16, with or without its scene.
#include "CoopFake.h"
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/map/mapspecificflags.h"
#include "core2/state/gamestate.h"
#include "core2/map/warp.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace desert_statue_test {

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

// The statue's two targets as the map holds them: warp triggers (node kind 3) of
// handlers 7 and 8 that an egg's marker (trigger id 9) enters, each 250 in front of a
// place the player shoots from.
constexpr int32_t kWarpTrigger = 3;
constexpr int32_t kEggTrigger = 9;
constexpr Vec3i kTargetA { 1700, 50, 2500 };
constexpr Vec3i kTargetB { 2300, 50, 2500 };

NodeProp Target(int32_t handler, Vec3i at) {
    NodeProp node = qztest::KitNode(kWarpTrigger, handler, at, 80);
    node.triggerId = kEggTrigger;
    return node;
}

std::shared_ptr<qztest::WorldKitMap> StatueMapWithTargets() {
    auto kit = StatueMap();
    kit->Node(Target(7, kTargetA)).Node(Target(8, kTargetB));
    return kit;
}

// Walks to 250 behind the target and shoots eggs at it until it counts (its map flag).
bool ShootTarget(worldtest::WorldRun& world, worldtest::PadPlay& pad, Vec3i target, int32_t flag) {
    const Vec3f at = { static_cast<float>(target.x), static_cast<float>(target.y), static_cast<float>(target.z) };
    if (!pad.WalkTo({ at.x, 0.0f, at.z + 250.0f }, 20.0f, 900) || !pad.TurnTo(at)) {
        return false;
    }
    for (int32_t shot = 0; shot < 10; shot++) {
        bool hit = false;
        world.game.OnGameThread([flag, &hit] { hit = flags_map_get(flag); });
        if (hit) {
            return true;
        }
        if (!pad.EggsForward(1)) {
            return false;
        }
    }
    bool hit = false;
    world.game.OnGameThread([flag, &hit] { hit = flags_map_get(flag); });
    return hit;
}

// The player shoots his eggs into both targets from the pad: the statue opens, map flag
// 16 is set and the slab slides.
TEST(DesertStatuePadTest, EggsShotIntoBothTargetsOpenTheStatueAndTheSlabSlides) {
    worldtest::WorldRun world(StatueMapWithTargets(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { gamestate_item_set(ITEM_EGGS, 40); });
    ASSERT_TRUE(world.Step(2));
    const ActorRecord* slab = actor_find_by_id(kSlab);
    ASSERT_NE(slab, nullptr);
    const float from = slab->position.z;
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(ShootTarget(world, pad, kTargetA, 0)) << "target A counts";
    ASSERT_TRUE(worldtest::PlayUntil(
        world,
        [&world] {
            return worldtest::Seen(world.TraceOf("dialog"), "dialog(2684)") && worldtest::StateOf(kStatue) == 1;
        },
        300, worldtest::ReadingTexts(world)))
        << "the statue reacts with its hint and stands again";
    ASSERT_TRUE(ShootTarget(world, pad, kTargetB, 1)) << "target B counts";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return flags_map_get(16) != 0; }, 300, worldtest::ReadingTexts(world)))
        << "the statue opens";
    ASSERT_TRUE(worldtest::PlayFor(world, 5 * 30, worldtest::ReadingTexts(world)));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(45)")) << "the jingle after the second hit";
    EXPECT_GT(slab->position.z, from) << "the slab slides";
    EXPECT_LT(gamestate_item_get(ITEM_EGGS), 39) << "the player's own eggs";
}

// The targets entered by a stand-in projectile's marker through the handlers; beside
// these cases DesertStatuePadTest shoots them with the pad.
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

}  // namespace desert_statue_test
