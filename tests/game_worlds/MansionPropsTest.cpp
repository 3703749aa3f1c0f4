// The mansion's small props: a hit on a toppling prop counts only while the player
// stands in its zone; toppled, it bounces twice (71, 38 and 11 up, 8 less each frame) and fades;
// breaking one of the linked pair removes the other, now and on later maps of the
// world visit; the flag prop shows map flag 0.
#include "MansionWorld.h"
#include "PadPlay.h"

#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

namespace mansion_props_test {

namespace {

using mansiontest::kMansionMap;

constexpr int32_t kToppler = 268;
// The toppler's spawn point doubles as a player position from which its hit counts, as in the
// first case of the zone table.
constexpr Vec3i kInZone = { -260, 0, -2600 };

// Finds an actor by its spawn spot, matching x and z to within 1 and ignoring y, so height plays
// no part in the match. Gives null when none matches.
ActorRecord* At(int32_t actorId, Vec3i at) {
    for (ActorRecord* actor : worldtest::LiveActors(actorId)) {
        if (std::abs(actor->position.x - at.x) < 1.0f && std::abs(actor->position.z - at.z) < 1.0f) {
            return actor;
        }
    }
    return nullptr;
}

TEST(MansionPropsTest, AHitCountsOnlyWhileThePlayerStandsInTheTopplersZone) {
    auto kit = mansiontest::Flat();
    kit->Spawn(kToppler, kInZone);
    kit->Spawn(269, { -2700, 0, -450 });
    worldtest::WorldRun world(kit, kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ActorRecord* toppler = At(kToppler, kInZone);
    // at() throws when the second prop did not spawn, so the test fails here instead of using a
    // bad pointer.
    ActorRecord* other = worldtest::LiveActors(269).at(0);
    ASSERT_NE(toppler, nullptr);
    struct Case {
        Vec3f player;
        bool rolling;
        bool pitching;
    };
    // Each prop accepts the player at its own spawn point. For the toppler, 60 further along x
    // (-260 to -200) is already refused; for the other prop, 95 further along z (-450 to -355) is.
    const Case cases[] = {
        { { -260.0f, 0.0f, -2600.0f }, true, false },
        { { -200.0f, 0.0f, -2600.0f }, false, false },
        { { -150.0f, 0.0f, -2600.0f }, false, false },
        { { -2700.0f, 0.0f, -450.0f }, false, true },
        { { -2700.0f, 0.0f, -355.0f }, false, false },
    };
    for (const Case& c : cases) {
        bool rolling = false;
        bool pitching = false;
        // The position is set and both filters are asked within one game-thread call, so no frame
        // can move the player in between.
        world.game.OnGameThread([&] {
            player_pos_set(&c.player);
            rolling = marker_filter_accepts(toppler->marker, nullptr);
            pitching = marker_filter_accepts(other->marker, nullptr);
        });
        EXPECT_EQ(rolling, c.rolling) << c.player.x << ", " << c.player.z;
        EXPECT_EQ(pitching, c.pitching) << c.player.x << ", " << c.player.z;
    }
}

TEST(MansionPropsTest, AToppledPropBouncesExactlyTwiceTiltsAtMost90AndFades) {
    auto kit = mansiontest::Flat();
    kit->Spawn(kToppler, kInZone);
    worldtest::WorldRun world(kit, kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    worldtest::PutPlayer(world, { -210.0f, 0.0f, -2420.0f });
    ASSERT_TRUE(world.Step());
    ActorRecord* toppler = At(kToppler, kInZone);
    ASSERT_NE(toppler, nullptr);
    // The break reaction's own entry into toppling.
    world.game.OnGameThread([&] { actor_state_play(toppler, 4); });
    std::vector<float> heights;
    std::vector<uint32_t> bounces;
    // The cap of 120 frames turns a prop that never finishes into a failed state check instead of
    // an endless loop. The frame that leaves state 4 is still sampled.
    for (int32_t frame = 0; frame < 120 && actor_state_get(toppler) == 4; frame++) {
        ASSERT_TRUE(world.Step());
        heights.push_back(toppler->position.y);
        // Only a change in these low ten bits matters below: it marks a landing.
        bounces.push_back(toppler->animWord & 0x3FFu);
    }
    EXPECT_EQ(actor_state_get(toppler), 5) << "faded after its third landing";
    ASSERT_GE(heights.size(), 3u);
    EXPECT_FLOAT_EQ(heights[0], 71.0f);
    // The rise shrinks by 8 a frame: 71, then 63, giving 134.
    EXPECT_FLOAT_EQ(heights[1], 71.0f + 63.0f);
    std::vector<float> rises;
    // Starts at 1 to compare with the previous sample and stops one short because a rise needs the
    // next one. A landing at 6 followed by 44 records 38; one followed by 17 records 11.
    for (size_t n = 1; n + 1 < heights.size(); n++) {
        if (bounces[n] != bounces[n - 1]) {
            EXPECT_FLOAT_EQ(heights[n], 6.0f) << "landed 6 above the floor";
            rises.push_back(heights[n + 1] - heights[n]);
        }
    }
    EXPECT_EQ(rises, (std::vector<float> { 38.0f, 11.0f })) << "exactly two bounces";
    EXPECT_FLOAT_EQ(toppler->roll, 90.0f) << "tilted no further than upright on its side";
}

TEST(MansionPropsTest, BreakingOneOfTheLinkedPairRemovesTheOtherNowAndOnLaterMaps) {
    auto kit = mansiontest::Flat();
    kit->Spawn(266, { 1000, 0, 1000 });
    kit->Spawn(613, { -1000, 0, 1000 });
    worldtest::WorldRun world(kit, kMansionMap);
    // The church gets the same kit, spawns included, so the props' absence there comes from the
    // earlier break and not from an empty map.
    qztest::Seams().kitMaps[mansiontest::kChurchMap] = kit;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    // Without this, the partner's later absence would prove nothing.
    ASSERT_EQ(worldtest::LiveActors(613).size(), 1u);
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(worldtest::PadPlay(world).Roll({ 1000.0f, 0.0f, 1000.0f }));
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(flags_level_get(46));
    EXPECT_TRUE(worldtest::LiveActors(266).empty());
    EXPECT_TRUE(worldtest::LiveActors(613).empty()) << "its partner went with it";
    ASSERT_TRUE(world.ChangeMap(mansiontest::kChurchMap));
    EXPECT_TRUE(worldtest::LiveActors(266).empty());
    EXPECT_TRUE(worldtest::LiveActors(613).empty());
}

TEST(MansionPropsTest, TheFlagPropIsShownWhileMapFlag0IsSet) {
    auto kit = mansiontest::Flat();
    kit->Spawn(509, { 1000, 0, 1000 });
    worldtest::WorldRun world(kit, kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(509), 1);
    world.game.OnGameThread([] { flags_map_set(0, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(509), 2);
    world.game.OnGameThread([] { flags_map_set(0, 0); });
    ASSERT_TRUE(world.Step(2));
    // Clearing the flag leads to state 3, not back to the initial state 1.
    EXPECT_EQ(worldtest::StateOf(509), 3);
}

} // namespace

}  // namespace mansion_props_test
