// The warp cauldrons: with both of a pair lit, stepping into one carries the player to
// the other's map; touching a cauldron whose partner is unlit only lights it; the
// partner throws the player out toward its nearest throw spot, however far it lies.
#include "HubWorld.h"
#include "PadPlay.h"

#include "core2/actor/actor_ops.h"
#include "core2/state/flags_bitfield.h"
#include "core2/map/gsworld.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_cauldron_test {

namespace {

using worldtest::CountOf;
constexpr int32_t kCauldronId = 571;
constexpr int32_t kCauldronModel = 1247;
constexpr int32_t kFirstMap = 106;
constexpr int32_t kSecondMap = 111;
constexpr int32_t kThrowNode = 576;

// A hub map with cauldron n at (600, 0, 600) and the map's entrances 1 and 8.
std::shared_ptr<qztest::WorldKitMap> CauldronMap(int32_t n) {
    // The throw spot lies 300 units along z from the cauldron, so a player thrown onto it can be
    // told apart from one left standing inside. The number n decides which of the pair this
    // cauldron is.
    auto kit = hubtest::Floor();
    kit->Node(qztest::KitEntryPoint(8, { -600, 0, -600 }, 0));
    kit->Node(hubtest::Numbered(kCauldronId, { 600, 0, 600 }, n));
    // The spot the player is thrown out to.
    kit->Node(qztest::KitNode(6, kThrowNode, { 600, 0, 900 }));
    kit->Draw(kCauldronModel);
    return kit;
}

// Returns null when the current map has no live cauldron. It is looked up on each use because a
// map change replaces the actors, and a pointer kept from the first map would not be the partner.
ActorRecord* Cauldron() {
    const auto live = worldtest::LiveActors(kCauldronId);
    return live.empty() ? nullptr : live[0];
}

// Places the player directly, with no walk, so these cases test the touch alone; the last case
// walks in with the pad.
void StandAt(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
}

TEST(HubCauldronTest, WithBothLitCauldronOneCarriesThePlayerToCauldronTwosMap) {
    worldtest::WorldRun world(hubtest::Floor(), hubtest::kHubMap);
    qztest::Seams().kitMaps[kFirstMap] = CauldronMap(1);
    qztest::Seams().kitMaps[kSecondMap] = CauldronMap(2);
    ASSERT_TRUE(world.Boot());
    // Flag 73 belongs to cauldron 1 and flag 74 to cauldron 2. Both are set before the map is
    // entered, so the cauldron is found in state 3 rather than the unlit state 1.
    world.game.OnGameThread([] {
        flags_progress_set(73, 1);
        flags_progress_set(74, 1);
    });
    ASSERT_TRUE(world.ChangeMap(kFirstMap));
    ASSERT_NE(Cauldron(), nullptr);
    EXPECT_EQ(actor_state_get(Cauldron()), 3) << "a lit cauldron rests lit";
    world.ClearTrace();
    StandAt(world, { 600.0f, 0.0f, 600.0f });
    // The loop ends on the warp or after 300 frames, and the assertion after it tells the two
    // apart.
    for (int32_t frame = 0; frame < 300 && map_current_id() != kSecondMap; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(map_current_id(), kSecondMap) << "no warp to the partner's map";
    const auto dialogs = world.TraceOf("dialog");
    // Dialog 3961 is the one heard when the partner is unlit, so it must be absent here.
    EXPECT_EQ(CountOf(dialogs, "dialog(3961)"), 0u);
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(CountOf(sounds, "sound(124)"), 1u) << "the jump in";
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(63)"), 1u);
}

TEST(HubCauldronTest, TouchingACauldronWhosePartnerIsUnlitLightsItOnly) {
    worldtest::WorldRun world(hubtest::Floor(), hubtest::kHubMap);
    qztest::Seams().kitMaps[kFirstMap] = CauldronMap(1);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.ChangeMap(kFirstMap));
    ASSERT_EQ(actor_state_get(Cauldron()), 1);
    world.ClearTrace();
    // Stands 100 units off the centre, close enough to touch. Neither flag is set, so the cauldron
    // goes from state 1 to state 2 instead of warping.
    StandAt(world, { 700.0f, 0.0f, 600.0f });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_state_get(Cauldron()), 2);
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(CountOf(sounds, "sound(264)"), 1u);
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(3961)"), 1u);
    // The wait covers the lighting, after which flag 73 is set, and gives a wrong warp time to
    // show itself.
    ASSERT_TRUE(world.Step(90));
    EXPECT_TRUE(flags_progress_get(73));
    EXPECT_EQ(map_current_id(), kFirstMap) << "no warp while the partner is unlit";
}

TEST(HubCauldronTest, ThePartnerCauldronSpitsThePlayerOutOnItsMapAndTellsTheFirstTripOnce) {
    worldtest::WorldRun world(hubtest::Floor(), hubtest::kHubMap);
    qztest::Seams().kitMaps[kFirstMap] = CauldronMap(1);
    qztest::Seams().kitMaps[kSecondMap] = CauldronMap(2);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_progress_set(73, 1);
        flags_progress_set(74, 1);
    });
    ASSERT_TRUE(world.ChangeMap(kFirstMap));
    StandAt(world, { 600.0f, 0.0f, 600.0f });
    // Emptied before the trip, so that a 91 found afterwards was asked for during it.
    hubtest::Answers().cameraScripts.clear();
    for (int32_t frame = 0; frame < 300 && map_current_id() != kSecondMap; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(map_current_id(), kSecondMap);
    // The arrival asks for cauldron 2's camera sequence, its jump exit.
    const auto& asked = hubtest::Answers().cameraScripts;
    EXPECT_NE(std::find(asked.begin(), asked.end(), 91), asked.end());
    // Cleared once on arrival and not again: the two counts of dialog 3962 below both run from
    // here, so the second proves that it was not repeated.
    world.ClearTrace();
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(Cauldron(), nullptr) << "the map was left again";
    EXPECT_EQ(actor_state_get(Cauldron()), 5) << "cauldron 2 spits the player out";
    EXPECT_FALSE(player_visible()) << "the player is inside the cauldron";
    Vec3f at {};
    player_pos_get(&at);
    // While in state 5 the player is held at the cauldron's centre, (600, 600), hidden until the
    // throw is over.
    EXPECT_NEAR(at.x, 600.0f, 1.0f);
    EXPECT_NEAR(at.z, 600.0f, 1.0f);
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(3962)"), 1u);
    EXPECT_TRUE(flags_progress_get(245));
    for (int32_t frame = 0; frame < 120 && actor_state_get(Cauldron()) == 5; frame++) {
        ASSERT_TRUE(world.Step());
    }
    EXPECT_EQ(actor_state_get(Cauldron()), 3) << "back to resting lit";
    EXPECT_TRUE(player_visible());
    EXPECT_FALSE(flags_global_get(30)) << "the player is out of the cauldron";
    // Time to finish the flight and come to rest. It also shows that the lit cauldron does not
    // take the player straight back.
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(map_current_id(), kSecondMap) << "the arrival stays on the partner's map";
    player_pos_get(&at);
    EXPECT_NEAR(at.x, 600.0f, 5.0f) << "thrown clear of the cauldron, onto its spot";
    EXPECT_NEAR(at.z, 900.0f, 5.0f) << "thrown clear of the cauldron, onto its spot";
    EXPECT_NEAR(at.y, 0.0f, 1.0f) << "landed";
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(3962)"), 1u) << "told once";
    EXPECT_EQ(actor_state_get(Cauldron()), 3) << "not swallowed again";
}

// Cauldron 2's map, wider than the hub floor, with two throw spots beyond the cubes
// next to the cauldron: the nearer at 2200 south of it, the farther west and north in
// the cube the grid lists first.
constexpr Vec3i kNearSpot = { 600, 0, -1600 };
// From the cauldron the near spot is 600 + 1600 = 2200 units away. The other is 3100 off in x and
// 1900 in z, about 3636 in all, so picking the first one listed would throw the player the wrong
// way.
std::shared_ptr<qztest::WorldKitMap> FarSpotsMap() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -1, -3 }, Vec3i { 2, 0, 2 });
    kit->Floor(-3000.0f, -3000.0f, 2900.0f, 2900.0f, 0.0f, qztest::kWorldKitSolid | hubtest::kPodiumFloor);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -600 }, 0));
    kit->Node(qztest::KitEntryPoint(8, { -600, 0, -600 }, 0));
    kit->Node(hubtest::Numbered(kCauldronId, { 600, 0, 600 }, 2));
    kit->Node(qztest::KitNode(6, kThrowNode, { -2500, 0, 2500 }));
    kit->Node(qztest::KitNode(6, kThrowNode, kNearSpot));
    kit->Draw(kCauldronModel);
    return kit;
}

TEST(HubCauldronTest, WalkedIntoThePartnerThrowsThePlayerTowardItsNearestSpotBeyondTheNextCubes) {
    worldtest::WorldRun world(hubtest::Floor(), hubtest::kHubMap);
    qztest::Seams().kitMaps[kFirstMap] = CauldronMap(1);
    qztest::Seams().kitMaps[kSecondMap] = FarSpotsMap();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_progress_set(73, 1);
        flags_progress_set(74, 1);
        // Flag 245 is what the first trip sets when it plays dialog 3962, so this arrival counts
        // as a later trip.
        flags_progress_set(245, 1);
    });
    ASSERT_TRUE(world.ChangeMap(kFirstMap));
    ASSERT_EQ(actor_state_get(Cauldron()), 3);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 600.0f, 0.0f, 600.0f }, 60.0f));
    for (int32_t frame = 0; frame < 300 && map_current_id() != kSecondMap; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(map_current_id(), kSecondMap) << "the walk into the lit cauldron did not carry the player";
    // The cauldron may not exist yet just after the map change, so null is tested before its state
    // is read. State 3 means that the throw is over; the extra 45 frames let the player land.
    for (int32_t frame = 0; frame < 150 && (Cauldron() == nullptr || actor_state_get(Cauldron()) != 3); frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_TRUE(world.Step(45));
    const Vec3f at = worldtest::PadPlay::Position();
    // Checks the direction rather than an exact landing: z must fall below 450 while x stays
    // within 60 of the cauldron's. A throw toward (-2500, 2500) would raise z and lower x, failing
    // both.
    EXPECT_LT(at.z, 600.0f - 150.0f) << "thrown south, toward the nearer spot";
    EXPECT_NEAR(at.x, 600.0f, 60.0f) << "not toward the spot the grid lists first";
    EXPECT_NEAR(at.y, 0.0f, 1.0f) << "landed";
}

} // namespace

}  // namespace hub_cauldron_test
