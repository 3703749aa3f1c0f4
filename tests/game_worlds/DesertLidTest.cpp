// The lid opens only for a player on its opening side and shuts once the player leaves;
// the coffin opens 33 frames after progress flag 163, which its switch's pound sets, and
// stands open with flag 164, which the switch's scene sets as it hands the player back.
#include "DesertWorld.h"
#include "HubWorld.h"
#include "PadPlay.h"

#include "core2/hud/plinketscore.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace desert_lid_test {

namespace {

using deserttest::kChamberMap;
using deserttest::kValleyMap;

constexpr int32_t kLid = 282;
constexpr int32_t kCoffin = 580;
enum { kShut = 1, kOpening = 2, kOpen = 3, kShutting = 4, kCoffinOpening = 5 };

// The player's first entrance is at z 300: two lids of the same yaw 300 beyond it and
// 300 before it see the player on opposite sides.
constexpr Vec3i kBeyond { -3000, 0, 600 };
constexpr Vec3i kBefore { -3000, 0, 0 };

ActorRecord* LidAt(const Vec3i& at) {
    for (ActorRecord* lid : worldtest::LiveActors(kLid)) {
        if (static_cast<int32_t>(lid->position.z) == at.z) {
            return lid;
        }
    }
    return nullptr;
}

// The player walks from his entrance up to a lid whose opening side faces him, which
// opens, and away again, behind which it shuts.
TEST(DesertLidTest, ALidOpensForThePlayerWalkingUpAndShutsBehindHimWhenHeWalksAway) {
    constexpr Vec3i kFar { -3000, 0, 1500 };
    auto kit = deserttest::Wide();
    kit->Node(qztest::KitSpawn(kLid, kFar, 90));
    worldtest::WorldRun world(kit, kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ActorRecord* lid = LidAt(kFar);
    ASSERT_NE(lid, nullptr);
    ASSERT_EQ(actor_state_get(lid), kShut) << "the player is far";
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [lid] { return actor_state_get(lid) != kShut; }, 600,
        [&pad](int32_t) { pad.SteerAt({ -3000.0f, 0.0f, 1300.0f }); }))
        << "it opens as the player comes near";
    EXPECT_GT(worldtest::PadPlay::Position().z, 900.0f) << "within its reach";
    ASSERT_TRUE(worldtest::StepUntil(world, 60, [lid] { return actor_state_get(lid) == kOpen; }));
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [lid] { return actor_state_get(lid) == kShutting; }, 600,
        [&pad](int32_t) { pad.SteerAt({ -3000.0f, 0.0f, -1000.0f }); }))
        << "it shuts once the player leaves";
    EXPECT_LT(worldtest::PadPlay::Position().z, 900.0f);
    ASSERT_TRUE(worldtest::StepUntil(world, 60, [lid] { return actor_state_get(lid) == kShut; }));
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(61)"), 1u);
}

// Beside ALidOpensForThePlayerWalkingUpAndShutsBehindHimWhenHeWalksAway, the player is
// set down by hand.
TEST(DesertLidTest, OnlyTheLidWhoseOpeningSideFacesThePlayerOpensAndItShutsWhenThePlayerLeaves) {
    auto kit = deserttest::Wide();
    kit->Node(qztest::KitSpawn(kLid, kBeyond, 90));
    kit->Node(qztest::KitSpawn(kLid, kBefore, 90));
    worldtest::WorldRun world(kit, kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ActorRecord* beyond = LidAt(kBeyond);
    ActorRecord* before = LidAt(kBefore);
    ASSERT_NE(beyond, nullptr);
    ASSERT_NE(before, nullptr);
    const int32_t beyondState = actor_state_get(beyond);
    const int32_t beforeState = actor_state_get(before);
    EXPECT_NE(beyondState == kShut, beforeState == kShut) << beyondState << " " << beforeState;
    ActorRecord* opened = beyondState == kShut ? before : beyond;
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(actor_state_get(opened), kOpen) << "half way through its opening it stays open";
    EXPECT_EQ(actor_state_get(beyondState == kShut ? beyond : before), kShut);
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(actor_state_get(opened), kOpen) << "open while the player is near";
    world.game.OnGameThread([] {
        // Beyond 700, still inside the lid's update radius of 2500.
        const Vec3f away = { -1800.0f, 0.0f, 300.0f };
        player_pos_set(&away);
    });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(actor_state_get(opened), kShutting);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(actor_state_get(opened), kShut) << "shut again after its 1.6 s";
    const std::vector<std::string> tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(61)"), 1) << "the jingle while piece 65 is out";
}


TEST(DesertLidTest, WithPiece65InTheLidOpensWithoutItsJingle) {
    auto kit = deserttest::Wide();
    kit->Node(qztest::KitSpawn(kLid, kBeyond, 90));
    kit->Node(qztest::KitSpawn(kLid, kBefore, 90));
    worldtest::WorldRun world(kit, kValleyMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_set(65, 1); });
    ASSERT_TRUE(world.Step(60));
    const int32_t opened = actor_state_get(LidAt(kBeyond)) == kOpen ? 1 : 0;
    EXPECT_EQ(opened + (actor_state_get(LidAt(kBefore)) == kOpen ? 1 : 0), 1);
    const std::vector<std::string> tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(61)"), 0);
}

std::shared_ptr<qztest::WorldKitMap> Coffin() {
    auto kit = deserttest::Wide();
    kit->Node(qztest::KitSpawn(kCoffin, { -2000, 0, 300 }));
    return kit;
}

// The switch that opens the coffin, and where it stands in the valley.
constexpr int32_t kCoffinSwitch = 581;
constexpr Vec3i kSwitchAt { -2400, 0, 300 };
// The coffin's own map, which the switch's scene shows.
constexpr int32_t kCoffinMap = 146;
// The valley's entrance where the scene hands the player back.
constexpr int32_t kReturnEntrance = 10;
constexpr Vec3i kReturnAt { -2400, 0, 600 };

// A floor with the player's first entrance at (-3000, 0, 300) and, for the switch's
// valley, the switch and the entrance its scene returns to. Only these: the spawn nodes
// 4 to 7 of Wide() make the valley's enemies of those ids, which roam near the switch.
std::shared_ptr<qztest::WorldKitMap> Plain() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -6, -3, -6 }, Vec3i { 8, 3, 8 });
    kit->Floor(-6000.0f, -6000.0f, 9000.0f, 9000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { -3000, 0, 300 }));
    return kit;
}

std::shared_ptr<qztest::WorldKitMap> SwitchValley() {
    auto kit = Plain();
    kit->Node(qztest::KitSpawn(kCoffinSwitch, kSwitchAt));
    kit->Node(qztest::KitEntrance(kReturnEntrance, kReturnAt));
    return kit;
}

std::shared_ptr<qztest::WorldKitMap> CoffinRoom() {
    auto kit = Plain();
    kit->Node(qztest::KitSpawn(kCoffin, { -2000, 0, 300 }));
    return kit;
}

// The player walks from his entrance to the switch and pounds it: the switch goes down,
// the scene visits the coffin's map, where the coffin opens before his eyes, and hands
// him back to the valley at the switch,
// where the switch stays down and the coffin is known open: it stands open on every
// later visit.
TEST(DesertCoffinTest, WithThePadTheSwitchPoundedOpensTheCoffinForGood) {
    hubtest::Answers() = {};
    hubtest::Answers().coffinScene = true;
    worldtest::WorldRun world(SwitchValley(), kValleyMap);
    qztest::Seams().kitMaps[kCoffinMap] = CoffinRoom();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(worldtest::LiveActors(kCoffinSwitch).size(), 1u);
    const int32_t upState = worldtest::StateOf(kCoffinSwitch);

    const Vec3f switchAt = { static_cast<float>(kSwitchAt.x), 0.0f, static_cast<float>(kSwitchAt.z) };
    ASSERT_TRUE(baytest::Pound(world, switchAt)) << "the pound struck";
    EXPECT_TRUE(flags_progress_get(163)) << "pressed";
    EXPECT_FALSE(flags_progress_get(164));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("sound"), "sound(144)"));

    ASSERT_TRUE(baytest::ArriveOn(world, kCoffinMap, 90)) << "the scene visits the coffin";
    EXPECT_EQ(worldtest::StateOf(kCoffin), kShut) << "it opens in the scene";
    ASSERT_TRUE(worldtest::StepUntil(world, 30 * 20, [] {
        return map_current_id() != kCoffinMap || worldtest::StateOf(kCoffin) == kOpen;
    }));
    EXPECT_EQ(map_current_id(), kCoffinMap) << "the scene left before the coffin stood open";
    ASSERT_TRUE(baytest::ArriveOn(world, kValleyMap, 30 * 20)) << "the scene hands the player back";
    hubtest::Answers() = {};
    EXPECT_TRUE(flags_progress_get(164)) << "the coffin is known open";
    const Vec3f returnAt = { static_cast<float>(kReturnAt.x), 0.0f, static_cast<float>(kReturnAt.z) };
    EXPECT_LT(worldtest::FlatDistance(worldtest::PadPlay::Position(), returnAt), 50.0f) << "at the switch's entrance";
    const int32_t downState = worldtest::StateOf(kCoffinSwitch);
    EXPECT_NE(downState, upState) << "the switch stays down";
    ASSERT_TRUE(world.ChangeMap(kCoffinMap));
    EXPECT_EQ(worldtest::StateOf(kCoffin), kOpen) << "open on the next visit";
    ASSERT_TRUE(world.ChangeMap(kValleyMap));
    EXPECT_EQ(worldtest::StateOf(kCoffinSwitch), downState);
}

// Beside WithThePadTheSwitchPoundedOpensTheCoffinForGood, the flag is set by hand.
// The flags are set in the valley, then the coffin's map is entered.
TEST(DesertCoffinTest, OpensThirtyThreeFramesAfterFlag163AndNeverCloses) {
    worldtest::WorldRun world(Coffin(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(worldtest::StateOf(kCoffin), kShut);
    world.game.OnGameThread([] { flags_progress_set(163, 1); });
    ASSERT_TRUE(world.Step(33));
    EXPECT_EQ(worldtest::StateOf(kCoffin), kShut) << "still waiting";
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kCoffin), kCoffinOpening);
    ASSERT_TRUE(world.Step(75));
    EXPECT_EQ(worldtest::StateOf(kCoffin), kOpen) << "half way through its 4.5 s";
    world.game.OnGameThread([] { flags_progress_set(163, 0); });
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(worldtest::StateOf(kCoffin), kOpen);
}

// Beside WithThePadTheSwitchPoundedOpensTheCoffinForGood, the flag is set by hand.
TEST(DesertCoffinTest, WithFlag164ItStartsOpen) {
    worldtest::WorldRun world(deserttest::Wide(), kValleyMap);
    qztest::Seams().kitMaps[kChamberMap] = Coffin();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(164, 1); });
    ASSERT_TRUE(world.ChangeMap(kChamberMap, 1));
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::StateOf(kCoffin), kOpen);
}

} // namespace

}  // namespace desert_lid_test
