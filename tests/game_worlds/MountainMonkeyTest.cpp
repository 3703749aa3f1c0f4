// The monkey on the mountain and his stump: his chatter and its volume, and the stump
// that rises once he has walked far enough along his path.
#include "MountainWorld.h"

#include "core2/zm/mountain.h"
#include "core1/idtables.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/map/mapspecificflags.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mountain_monkey_test {

namespace {

using mountaintest::kMountainMap;

constexpr int32_t kPibboId = 15;
constexpr int32_t kStumpId = 197;
constexpr int32_t kLeaving = 3;

struct VolumeCase {
    int32_t distanceSq;
    int32_t volume;
};

// The volume is full up to a squared distance of 1000000, then falls in a straight line to 0 at
// 343000000. Halfway, (1000000 + 343000000) / 2 = 172000000, it is 9000. The last case shows that
// it stays at 0 beyond that and does not go negative; the tolerance of 1 leaves room for rounding.
TEST(MountainMonkeyTest, ChatterFadesOverTheSquaredDistance) {
    const VolumeCase cases[] = {
        { 0, 18000 },         { 1000000, 18000 }, { 172000000, 9000 },
        { 343000000, 0 },     { 400000000, 0 },
    };
    for (const VolumeCase& c : cases) {
        EXPECT_NEAR(pibbo_chatter_volume(c.distanceSq), c.volume, 1) << c.distanceSq;
    }
}

// Either of the two chatter sounds is enough, so a test need not know which one was picked.
bool Chattered(const std::vector<std::string>& sounds) {
    return std::find(sounds.begin(), sounds.end(), "sound(88)") != sounds.end() ||
           std::find(sounds.begin(), sounds.end(), "sound(89)") != sounds.end();
}

std::shared_ptr<qztest::WorldKitMap> MonkeyMap() {
    auto kit = mountaintest::Flat();
    // He runs from the path step alone, which the framework calls for actors on a path.
    kit->Spawn(kPibboId, { 0, 0, 500 });
    // The first node lies on his spawn point and the others follow 500 apart, leading away from
    // the player at the origin.
    kit->Node(qztest::KitPathNode(1, 2, { 0, 0, 500 }))
        .Node(qztest::KitPathNode(2, 3, { 0, 0, 1000 }))
        .Node(qztest::KitPathNode(3, 0, { 0, 0, 1500 }));
    kit->Spawn(kStumpId, { 800, 0, 0 });
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

// Fixes the answer to a single behaviour. The tests make it before the boot and hold it in a local
// until they end.
std::unique_ptr<worldtest::BehaviourAnswers> Answer(int32_t behaviour, bool answer) {
    return std::make_unique<worldtest::BehaviourAnswers>(std::vector<std::pair<int32_t, bool>> { { behaviour, answer } });
}

class MountainChatterTest : public testing::TestWithParam<bool> {};

// The parameter is both the answer given and the result expected. He starts 500 from the player, a
// squared distance of 250000, where the chatter has its full volume, so silence can't be put down
// to distance.
TEST_P(MountainChatterTest, HeChattersNearThePlayerUnlessTheBehaviourSilencesHim) {
    const bool allowed = GetParam();
    worldtest::WorldRun world(MonkeyMap(), kMountainMap);
    const auto answers = Answer(22, allowed);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(300));
    EXPECT_EQ(Chattered(world.TraceOf("sound")), allowed);
}

INSTANTIATE_TEST_SUITE_P(Behaviour, MountainChatterTest, testing::Bool());

struct PathCase {
    float progress;
    bool stumpRaised;
    bool left;
};

class MountainMonkeyPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(MountainMonkeyPathTest, TheMapFlagsFollowHisWayAlongThePath) {
    const PathCase& c = GetParam();
    worldtest::WorldRun world(MonkeyMap(), kMountainMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([&] {
        ActorRecord* pibbo = actor_find_by_id(kPibboId);
        // Only the state bits are replaced; the rest of the word is kept.
        pibbo->stateWord = (pibbo->stateWord & ~ACTOR_STATE_MASK) | kLeaving;
        pibbo->pathProgress = c.progress;
        // With no speed he stays at the progress set here, so the steps below can't carry him over
        // the next threshold.
        pibbo->pathSpeed = 0.0f;
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(flags_map_get(0), c.stumpRaised);
    EXPECT_EQ(flags_map_get(3), c.left);
}

INSTANTIATE_TEST_SUITE_P(Progress, MountainMonkeyPathTest,
                         testing::Values(PathCase { 0.18f, false, false }, PathCase { 0.19f, true, false },
                                         PathCase { 0.24f, true, true }));

class MountainStumpTest : public testing::TestWithParam<bool> {};

// The behaviour decides on the sound alone: the start depth, the rise and the end height are
// checked alike for both parameters.
TEST_P(MountainStumpTest, TheStumpRisesFromItsSunkDepthWithARumbleTheBehaviourMaySilence) {
    const bool rumble = GetParam();
    worldtest::WorldRun world(MonkeyMap(), kMountainMap);
    const auto answers = Answer(21, rumble);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const ActorRecord* stump = actor_find_by_id(kStumpId);
    ASSERT_NE(stump, nullptr);
    EXPECT_FLOAT_EQ(stump->position.y, -134.0f);
    world.game.OnGameThread([] {
        flags_map_set(4, 1);
        ActorRecord* pibbo = actor_find_by_id(kPibboId);
        pibbo->stateWord = (pibbo->stateWord & ~ACTOR_STATE_MASK) | kLeaving;
        // 0.19 is the lowest progress in the path cases that sets flag 0, and it leaves flag 3
        // unset.
        pibbo->pathProgress = 0.19f;
        pibbo->pathSpeed = 0.0f;
    });
    std::vector<float> heights;
    for (int32_t frame = 0; frame < 8; frame++) {
        ASSERT_TRUE(world.Step());
        heights.push_back(actor_find_by_id(kStumpId)->position.y);
    }
    // Two frames pass before it starts: the monkey sets the flag, the stump sees it.
    for (size_t i = 3; i < heights.size(); i++) {
        EXPECT_FLOAT_EQ(heights[i] - heights[i - 1], 2.5f) << i;
    }
    const auto sounds = world.TraceOf("sound");
    // The rumble is sound index 106 of the keyed slots.
    const std::string rumbleSound = "sound(" + std::to_string(sfx_id_from_index(106)) + ")";
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), rumbleSound) != sounds.end(), rumble);
    // From -134 at 2.5 a frame the rise takes 54 frames, so 60 more are enough. The 54th full step
    // would end at 1, so a height of 0 shows that the stump is stopped at the ground.
    ASSERT_TRUE(world.Step(60));
    EXPECT_FLOAT_EQ(actor_find_by_id(kStumpId)->position.y, 0.0f);
    EXPECT_EQ(actor_state_get(actor_find_by_id(kStumpId)), 3);
}

INSTANTIATE_TEST_SUITE_P(Behaviour, MountainStumpTest, testing::Bool());

} // namespace

}  // namespace mountain_monkey_test
