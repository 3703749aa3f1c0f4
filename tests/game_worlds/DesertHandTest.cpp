// The hand in the sand rises with piece 62 only for a player in the ring 1380 to 1560,
// sinks back after the player has stayed close, and once the piece is taken speaks
// and sinks away for good; the sand cloud at its foot mirrors it.
#include "DesertWorld.h"

#include "core2/actor/actor.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desert_hand_test {

namespace {

using deserttest::kValleyMap;

constexpr int32_t kHand = 280;
constexpr int32_t kCloud = 286;
enum { kHidden = 1, kRising = 2, kHolding = 3, kSinkingBack = 4, kSinkingAway = 5 };

// The player's first entrance is at (-3000, 0, 300); the hand stands distance beyond it.
std::shared_ptr<qztest::WorldKitMap> Sand(int32_t distance) {
    auto kit = deserttest::Wide();
    kit->Spawn(kHand, { -3000, 0, 300 + distance });
    kit->Spawn(kCloud, { -3000, 0, 300 + distance });
    return kit;
}

ActorRecord* Hand() {
    const auto hands = worldtest::LiveActors(kHand);
    return hands.empty() ? nullptr : hands[0];
}

bool Collidable(const ActorRecord* actor) {
    return actor != nullptr && (actor->marker->slotWord & MARKER_COLLIDABLE) != 0;
}

struct RingCase {
    int32_t distance;
    bool rises;
};

class DesertHandRingTest : public testing::TestWithParam<RingCase> {};

TEST_P(DesertHandRingTest, RisesOnlyForAPlayerInTheRing) {
    worldtest::WorldRun world(Sand(GetParam().distance), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(worldtest::StateOf(kHand), GetParam().rises ? kRising : kHidden) << GetParam().distance;
    EXPECT_EQ(worldtest::StateOf(kCloud), GetParam().rises ? kRising : kHidden) << "the cloud mirrors it";
}

INSTANTIATE_TEST_SUITE_P(Distances, DesertHandRingTest,
                         testing::Values(RingCase { 1300, false }, RingCase { 1470, true }, RingCase { 1700, false }));

class DesertHandTest : public testing::Test {
  protected:
    // Boots with the hand in the ring and waits until it holds the piece up.
    void Risen() {
        ASSERT_TRUE(world.Boot());
        int32_t frames = 0;
        while (worldtest::StateOf(kHand) != kHolding && frames < 90) {
            ASSERT_TRUE(world.Step());
            frames++;
        }
        ASSERT_EQ(worldtest::StateOf(kHand), kHolding);
        ASSERT_NE(Hand()->ownerMarker, nullptr) << "it holds piece 62";
        piece = marker_get_actor(Hand()->ownerMarker);
        ASSERT_NE(piece, nullptr);
    }

    void Close() {
        world.game.OnGameThread([] {
            const Vec3f near = { -3000.0f, 0.0f, 1300.0f };
            player_pos_set(&near);
        });
    }

    worldtest::WorldRun world { Sand(1470), kValleyMap };
    ActorRecord* piece = nullptr;
};

TEST_F(DesertHandTest, AClosePlayerSinksItAfterThreeFramesWithThePieceNoLongerCollidable) {
    Risen();
    EXPECT_TRUE(Collidable(piece)) << "collidable from phase 0.69 of the rise";
    Close();
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(worldtest::StateOf(kHand), kHolding) << "closeness 12 is reached on the third frame";
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(worldtest::StateOf(kHand), kSinkingBack);
    EXPECT_EQ(worldtest::StateOf(kCloud), kSinkingBack);
    ASSERT_TRUE(world.Step(10));
    EXPECT_FALSE(Collidable(piece)) << "not collidable from phase 0.4 of the sinking";
    const std::vector<std::string> dialogs = world.TraceOf("dialog");
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "dialog(2682)"), dialogs.end());
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(worldtest::StateOf(kHand), kHidden) << "hidden again at phase 0.89";
    EXPECT_EQ(Hand()->ownerMarker, piece->marker) << "still holding it under the sand";
}

TEST_F(DesertHandTest, ATakenPieceMakesItSpeakThenSinkAwayForGoodWithItsCloud) {
    Risen();
    world.ClearTrace();
    world.game.OnGameThread([this] { actor_remove(piece->marker); });
    // The kit's dialog closes as it opens: its closing sends the hand sinking away.
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2681)" });
    ASSERT_EQ(worldtest::StateOf(kHand), kSinkingAway);
    ASSERT_TRUE(world.Step(50));
    EXPECT_TRUE(worldtest::LiveActors(kHand).empty()) << "gone 330 below where it stood, at 7 a frame";
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(worldtest::LiveActors(kCloud).empty());
}

} // namespace

}  // namespace desert_hand_test
