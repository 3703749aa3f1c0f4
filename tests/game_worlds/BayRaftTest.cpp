// The bay's raft, played with the pad: the player walks off the quay onto it and rides
// its rocking; standing off its middle tilts it toward him up to its limits, and once he
// has walked back ashore it levels out again.
#include "BayWorld.h"
#include "PadPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bay_raft_test {

namespace {

constexpr int32_t kRaft = 663;
constexpr int32_t kRaftModel = 1084;
// The raft's tilt words: on pitch and on roll.
constexpr int32_t kTiltPitch = 1;
constexpr int32_t kTiltRoll = 3;
constexpr Vec3f kAshore = { -1000.0f, 0.0f, 0.0f };

// A quay at height 0 west of x -300 and the sea bottom far below; the raft floats at
// the origin, its deck (600 across, served as its model) against the quay's edge.
std::shared_ptr<qztest::WorldKitMap> Harbour() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -2, -3 }, Vec3i { 2, 0, 2 });
    kit->Floor(-3000.0f, -3000.0f, -300.0f, 2900.0f, 0.0f);
    kit->Floor(-3000.0f, -3000.0f, 2900.0f, 2900.0f, -1000.0f);
    kit->Node(qztest::KitEntryPoint(1, { -1000, 0, 0 }));
    kit->Spawn(kRaft, { 0, 0, 0 });
    return kit;
}

// Served once the harness has set up its seams.
void RaftModel() {
    auto deck = std::make_shared<qztest::CollisionMeshBuilder>(0);
    deck->Floor(-300.0f, -300.0f, 300.0f, 300.0f, 0.0f);
    deck->Build();
    qztest::Seams().meshModels[kRaftModel] = deck;
}

const ActorRecord* Raft() {
    return baytest::Find(kRaft);
}

TEST(BayRaftTest, ThePlayerRidesTheRaftWhichTiltsUnderHimAndLevelsWhenHeLeaves) {
    worldtest::WorldRun world(Harbour(), baytest::kBayMap);
    RaftModel();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(Raft(), nullptr);
    worldtest::PadPlay pad(world);

    // Onto the deck, to its north-east quarter.
    ASSERT_TRUE(pad.WalkTo({ 150.0f, 0.0f, 150.0f }));
    ASSERT_TRUE(pad.Idle(10));
    // The deck tilts under him by some degrees, so his height on it varies by tens.
    ASSERT_GT(worldtest::PadPlay::Position().y, -100.0f) << "the player fell past the raft";
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int32_t frame = 0; frame < 90; frame++) {
        ASSERT_TRUE(pad.Idle(1));
        const float y = worldtest::PadPlay::Position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GT(highest - lowest, 2.0f) << "the player rises and falls with the raft";
    EXPECT_GT(lowest, -100.0f) << "he stays on its deck";
    const Vec3f on = worldtest::PadPlay::Position();
    EXPECT_GT(on.x, Raft()->position.x + 10.0f);
    EXPECT_GT(on.z, Raft()->position.z + 10.0f);
    // A tilt stops on the first step that reaches its limit (a step is 5 degrees a second).
    const float step = 5.0f * baytest::kFrame + 1e-3f;
    const float pitch = baytest::LocalFloatOf(Raft(), kTiltPitch);
    const float roll = baytest::LocalFloatOf(Raft(), kTiltRoll);
    EXPECT_GE(pitch, 5.0f - 1e-3f) << "north of the middle: pitch up to its limit";
    EXPECT_LE(pitch, 5.0f + step);
    EXPECT_LE(roll, -3.0f + 1e-3f) << "east of the middle: roll down to its limit";
    EXPECT_GE(roll, -3.0f - step);

    ASSERT_TRUE(pad.WalkTo(kAshore));
    ASSERT_TRUE(pad.Idle(60));
    EXPECT_NEAR(worldtest::PadPlay::Position().y, 0.0f, 1.0f) << "back on the quay";
    EXPECT_EQ(baytest::LocalFloatOf(Raft(), kTiltPitch), 0.0f) << "level again, not past it";
    EXPECT_EQ(baytest::LocalFloatOf(Raft(), kTiltRoll), 0.0f);
}

// Where the point lies on the raft's deck: in the raft's own frame, its offset from the
// raft's middle turned back by the raft's swing and tilt.
Vec3f OnDeck(const Vec3f& point) {
    const ActorRecord* raft = Raft();
    Vec3f local;
    vec3f_sub(&local, &point, &raft->position);
    vec3f_rotate_y_deg(&local, &local, -raft->yaw);
    vec3f_rotate_x_deg(&local, &local, -raft->pitch);
    vec3f_rotate_z_deg(&local, &local, -raft->roll);
    return local;
}

// Standing still on the swinging raft, the player goes where his place on the deck goes:
// he is carried every frame, so across the swing his place on the deck stays put while
// the world sees him move.
TEST(BayRaftTest, ThePlayerStandingOnTheRaftIsCarriedWithItsSwing) {
    worldtest::WorldRun world(Harbour(), baytest::kBayMap);
    RaftModel();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(Raft(), nullptr);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 150.0f, 0.0f, 150.0f }));
    ASSERT_TRUE(pad.Idle(10));

    qztest::SeamLog::Clear();
    const Vec3f start = worldtest::PadPlay::Position();
    const Vec3f startOnDeck = OnDeck(start);
    float moved = 0.0f;
    float slipped = 0.0f;
    for (int32_t frame = 0; frame < 90; frame++) {
        ASSERT_TRUE(pad.Idle(1));
        const Vec3f at = worldtest::PadPlay::Position();
        moved = std::max(moved, worldtest::FlatDistance(at, start));
        slipped = std::max(slipped, worldtest::FlatDistance(OnDeck(at), startOnDeck));
    }
    EXPECT_EQ(qztest::SeamLog::Calls({ "player_offset_to" }).size(), 90u) << "carried every frame";
    EXPECT_GT(moved, 3.0f) << "the raft's swing takes him along";
    EXPECT_LT(slipped, 1.0f) << "his place on the deck stays put";
}

} // namespace

}  // namespace bay_raft_test
