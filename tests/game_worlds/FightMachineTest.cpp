// Phase 5 on the battlements: the charge machine's recoils, the charges the witch counts
// (only while it charges) with the camera after each, the player set down at the
// centre on the tenth, and the defeat that ends the fight with the change to the
// ending map whether or not the save file is told.
#include "FightWorld.h"

#include "core2/anim/animctrl.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fight_machine_test {

namespace {

using fighttest::CountOf;
using fighttest::Fields;
using fighttest::kBattlements;
using fighttest::State;
using fighttest::Witch;

constexpr int32_t kMachine = 940;
constexpr int32_t kCentralPillar = 937;

// Looks the machine up afresh on each call, so the answer is null until it has been spawned and
// again once it bursts. Callers that dereference it must know it is there.
ActorRecord* Machine() {
    return actor_find_by_id(kMachine);
}

// Phase 5 with the witch held watching (state 39) and the side set.
bool WatchingWitch(worldtest::WorldRun& world, int32_t side) {
    // Stops at the first stage that fails, so callers assert the result before they touch the
    // witch.
    if (!fighttest::BootPastOpening(world) || !fighttest::StartPhaseIn(world, 5, fight::kPhase5Start)) {
        return false;
    }
    world.game.OnGameThread([side] {
        finalbattle_phase5_enter(Witch(), 39);
        // Written after the state is entered, so whatever the entry does to these two fields
        // cannot outlast the values the test wants.
        Fields().wimbitnatorLock = 1;
        Fields().sideFlag = static_cast<uint8_t>(side);
    });
    return world.Step(1);
}

// The machine put on the witch, charging.
void ChargeAtWitch(worldtest::WorldRun& world) {
    // Only sets the charge up: no frame runs here, so the hit is counted when the caller steps the
    // world. Witch and machine must both exist.
    world.game.OnGameThread([] {
        Machine()->position = Witch()->position;
        actor_state_play_at(Machine(), 7, 0.001f, 1);
    });
}

// The charge number n and the side go into the recoil call; state, duration and yaw are what the
// machine must show afterwards.
struct RecoilCase {
    int32_t n;
    int32_t side;
    int32_t state;
    float duration;
    float yaw;
};

class FightRecoilTest : public testing::TestWithParam<RecoilCase> {};

TEST_P(FightRecoilTest, EachRecoilIsShorterAndTheNinthStaggers) {
    const RecoilCase& c = GetParam();
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    ASSERT_NE(fighttest::SpawnCollidable(world, kMachine, { 0.0f, 300.0f, 0.0f }), nullptr);
    ASSERT_TRUE(world.Step(1));
    // Calls the recoil directly, so neither a charge nor contact with the witch is needed.
    world.game.OnGameThread([&c] { finalbattle_wimbitnator_recoil(Machine()->marker, c.n, c.side); });
    EXPECT_EQ(actor_state_get(Machine()), c.state);
    EXPECT_NEAR(anim_controller_duration_get(Machine()->animator), c.duration, 1e-4f);
    EXPECT_FLOAT_EQ(Machine()->yaw, c.yaw);
    // The track follows the charge number: the fourth charge plays track 157, and it must start
    // exactly once.
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(" + std::to_string(153 + c.n) + ")"), 1);
}

// Each recoil is 0.11 shorter per charge, so the fourth lasts 1.31 and the eighth 0.87. The ninth
// leaves that rule for state 9 and a fixed 2.25. On side 0 the yaw drops from 220 at the first
// charge to 150 at the eighth, while both rows of side 1 expect 360.
INSTANTIATE_TEST_SUITE_P(ByHit, FightRecoilTest,
                         testing::Values(RecoilCase { 1, 0, 8, 1.75f - 0.11f, 220.0f },
                                         RecoilCase { 4, 1, 8, 1.75f - 0.44f, 360.0f },
                                         RecoilCase { 8, 0, 8, 1.75f - 0.88f, 150.0f },
                                         RecoilCase { 9, 1, 9, 2.25f, 360.0f }));

class FightChargeTest : public testing::TestWithParam<int32_t> {};

TEST_P(FightChargeTest, ChargesCountOnlyWhileChargingAndEachHasItsCamera) {
    const int32_t side = GetParam();
    // Camera numbers run on from this base: charge n expects n + 3 + base, so side 0 goes from 24
    // to 32 over nine charges and side 1 from 39 to 47.
    const int32_t base = side != 0 ? 35 : 20;
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(WatchingWitch(world, side));
    ASSERT_NE(fighttest::SpawnCollidable(world, kMachine, Witch()->position), nullptr);
    // Climbing out of its cap it touches her without counting.
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(fight::TheArena().wimbitnatorHits, 0);
    EXPECT_NE(actor_state_get(Machine()), 7);

    for (int32_t n = 1; n < 10; n++) {
        // Set up anew each round, because the previous charge left the machine recoiling in state
        // 8, in which contact would not count.
        ChargeAtWitch(world);
        ASSERT_TRUE(worldtest::StepUntil(world, 3, [n] { return fight::TheArena().wimbitnatorHits == n; })) << n;
        EXPECT_EQ(actor_state_get(Machine()), n < 9 ? 8 : 9) << n;
        // Drops the cameras of earlier charges. Of those set in the next 20 frames only the last
        // is compared, so passing ones are allowed.
        world.ClearTrace();
        ASSERT_TRUE(world.Step(20));
        const std::vector<std::string> cameras = world.TraceOf("camera");
        ASSERT_FALSE(cameras.empty()) << n;
        EXPECT_EQ(cameras.back(), "camera(" + std::to_string(n + 3 + base) + ")") << n;
    }
    ASSERT_TRUE(worldtest::StepUntil(world, 90, [] { return State() == 41; })) << "she staggers after the ninth";

    // Put well off the centre first, so that finding him there afterwards proves the tenth charge
    // moved him.
    fighttest::PutPlayer(world, { 900.0f, 0.0f, -700.0f });
    ChargeAtWitch(world);
    world.ClearTrace();
    ASSERT_TRUE(worldtest::StepUntil(world, 3, [] { return fight::TheArena().wimbitnatorHits == 10; }));
    EXPECT_EQ(State(), 43);
    EXPECT_EQ(Machine(), nullptr) << "the machine bursts on the tenth";
    ASSERT_TRUE(world.Step(1));
    // The same rule with n = 10: camera 33 on side 0, 48 on side 1.
    EXPECT_EQ(world.TraceOf("camera").back(), "camera(" + std::to_string(base + 13) + ")");
    Vec3f player;
    world.game.OnGameThread([&] { player_pos_get(&player); });
    EXPECT_NEAR(player.x, 0.0f, 1.0f);
    EXPECT_NEAR(player.z, 0.0f, 1.0f);
    EXPECT_LE(player.y, 186.5f);
    EXPECT_GT(player.y, 150.0f);
}

INSTANTIATE_TEST_SUITE_P(BySide, FightChargeTest, testing::Values(0, 1));

TEST(FightDefeatTest, WithoutTheSaveFilesDefeatFlagTheFightStillEndsOnTheEndingMap) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    worldtest::BehaviourAnswers answers({ { 11, false } });
    ASSERT_TRUE(WatchingWitch(world, 0));
    world.game.OnGameThread([] { finalbattle_queue_event_b(5); });
    ASSERT_TRUE(worldtest::StepUntil(world, 240, [] {
        ActorRecord* pillar = actor_find_by_id(kCentralPillar);
        return pillar != nullptr && actor_state_get(pillar) == 2;
    }));
    // Not cleared again below, so a map change asked for too early would also be found, ending the
    // frame count at the bottom short.
    qztest::SeamLog::Clear();
    world.game.OnGameThread([] {
        // Twenty hits, dealt round the four parts in turn within one turn of the game thread. The
        // checks that follow run before another frame, so the effects must be immediate, and the
        // sync must stop once only.
        for (int32_t hit = 0; hit < 5; hit++) {
            for (int32_t part = 0; part < 4; part++) {
                finalbattle_hit_central_pillar(part);
            }
        }
    });
    EXPECT_EQ(worldtest::Logged("fight_sync_stop").size(), 1u);
    EXPECT_EQ(State(), 39);
    EXPECT_EQ(Fields().wimbitnatorLock, 1);
    // Starts true, so the check cannot pass unless the flag was really read as clear.
    bool defeated = true;
    world.game.OnGameThread([&] { defeated = flags_progress_get(252) != 0; });
    EXPECT_FALSE(defeated);

    // The machine climbs out of the central cap; its last charge ends her.
    ASSERT_TRUE(worldtest::StepUntil(world, 60, [] { return Machine() != nullptr; }));
    // Skips the first nine charges: the next one counts as the tenth.
    world.game.OnGameThread([] { fight::TheArena().wimbitnatorHits = 9; });
    ChargeAtWitch(world);
    ASSERT_TRUE(worldtest::StepUntil(world, 3, [] { return State() == 43; }));
    ASSERT_TRUE(worldtest::StepUntil(world, 200, [] { return fight::AnimPhase(Witch()) >= 0.9f; }));
    int32_t frames = 0;
    // Counts frames from the point where her last animation is nine tenths through. The limit of
    // 300 turns a missing map change into a failed check instead of an endless loop.
    while (worldtest::Logged("map_change(").empty() && frames < 300) {
        ASSERT_TRUE(world.Step(1));
        frames++;
    }
    EXPECT_EQ(worldtest::Logged("map_change("), std::vector<std::string>({ "map_change(135, 0, 1)" }));
    // 4.8 seconds at 30 frames each is 144 frames, give or take two.
    EXPECT_NEAR(frames, 4.8f * 30.0f, 2.0f);
    EXPECT_EQ(Witch(), nullptr) << "she is gone";
}

} // namespace

}  // namespace fight_machine_test
