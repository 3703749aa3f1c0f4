// The witch's movement and attacks and her projectiles on the battlements: the steering
// step's boost, the lob's aim, where an undrawn witch throws from, lobs leaving the
// arena, a second explosion, the fight's co-op calls and the unit's kinds.
#include "CoopFake.h"
#include "FiledKinds.h"
#include "FightWorld.h"

#include "core2/anim/animctrl.h"
#include "core2/fx/particle.h"
#include "core2/state/frametime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace fight_attack_test {

namespace {

using fighttest::Fields;
using fighttest::kBattlements;
using fighttest::State;
using fighttest::Witch;

int32_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(FightAttackTest, TheBattlementsFileTheFightsFifteenKindsInOrder) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    const std::array<uint32_t, 4> rows[] = {
        { 604, 905, 1, 0x108444 }, { 605, 906, 1, 0x108444 }, { 606, 907, 1, 0x300468 },  { 635, 933, 1, 0x8464 },
        { 636, 934, 1, 0x8464 },   { 637, 935, 1, 0x8464 },   { 638, 936, 1, 0x8464 },    { 630, 929, 1, 0x20004 },
        { 634, 930, 1, 0x800100C }, { 639, 937, 1, 0x8009404 }, { 640, 938, 1, 0x108444 }, { 644, 939, 1, 0x101404 },
        { 609, 927, 0, 0x100404 }, { 645, 940, 1, 0x9464 },   { 648, 943, 1, 0x100404 },
    };
    const auto filed = worldtest::FiledKinds();
    // The search runs from the back, so it stops at the last row filed with id 905, and rows filed
    // earlier do not matter, even with the same id.
    const auto first = std::find_if(filed.rbegin(), filed.rend(), [](const auto& row) { return row[1] == 905; });
    ASSERT_NE(first, filed.rend());
    // Turns the reverse position into a forward index: with 20 rows filed and the match 14 steps
    // from the back, start is 20 - 1 - 14 = 5, which leaves 15 rows from there on.
    const auto start = filed.size() - 1 - static_cast<size_t>(first - filed.rbegin());
    // Nothing may be filed after the fight's own rows, and stopping here on a wrong count also
    // keeps the loop below inside filed.
    ASSERT_EQ(filed.size() - start, std::size(rows));
    for (size_t n = 0; n < std::size(rows); n++) {
        EXPECT_EQ(filed[start + n], rows[n]) << "row " << n + 1;
    }
    const ActorDescriptor* witch = Witch()->descriptor;
    EXPECT_EQ(witch->modelId, 1341);
    EXPECT_EQ(witch->update, finalbattle_boss_update);
    EXPECT_EQ(witch->draw, finalbattle_boss_draw);
    EXPECT_EQ(witch->stateAnims[26].animId, 615);
    EXPECT_EQ(witch->stateAnims[43].duration, 4.0f);
}

TEST(FightAttackTest, ABoostDistanceOfZeroNeverBoosts) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    struct Case {
        float boost;
        float distance;
        float factor;
    };
    // Within the boost distance the step is four times as strong, beyond it plain: 50 is inside
    // 100, 500 is not. With a boost distance of zero even a goal at 50 keeps the factor at 1.
    const Case cases[] = { { 0.0f, 50.0f, 1.0f }, { 100.0f, 50.0f, 4.0f }, { 100.0f, 500.0f, 1.0f } };
    for (const Case& c : cases) {
        float speed = 0.0f;
        float dt = 0.0f;
        world.game.OnGameThread([&] {
            // The mover starts zeroed, at the origin and at rest, so the goal's x is the distance
            // to it and the speed read afterwards is what this one step added.
            ActorRecord mover = {};
            const Vec3f goal = { c.distance, 0.0f, 0.0f };
            finalbattle_move_toward(&mover, &goal, 1.0e6f, 1000.0f, 0.0f, c.boost, 0.0f);
            speed = std::sqrt(mover.velocity.x * mover.velocity.x + mover.velocity.z * mover.velocity.z);
            // Taken in the same job as the move, so that the expected speed uses the delta of that
            // very frame; at a thirtieth of a second a factor of 4 gives 1000 * 4 / 30, about 133.
            dt = frametime_delta();
        });
        EXPECT_NEAR(speed, 1000.0f * c.factor * dt, 0.01f) << "boost " << c.boost << " at " << c.distance;
    }
}

TEST(FightAttackTest, ALobReachesItsTargetAfterItsFlightTimePassing80AboveIt) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::PutPlayer(world, { 1500.0f, 0.0f, -800.0f });
    ASSERT_TRUE(world.Step(20));
    Vec3f target;
    player_pos_get(&target);
    constexpr float kTime = 1.3f;
    const Vec3f from = { -400.0f, 700.0f, 1800.0f };
    FightLaunch launch = {};
    world.game.OnGameThread([&] {
        finalbattle_launch_lob(Witch()->marker, &from, kTime, 0);
        launch = *finalbattle_launch_record();
    });
    EXPECT_EQ(launch.start.y, from.y + 80.0f);
    EXPECT_EQ(launch.flightTime, kTime);
    const auto at = [&](float t, float p, float v, float a) { return p + v * t + 0.5f * a * t * t; };
    EXPECT_NEAR(at(kTime, launch.start.x, launch.velocity.x, launch.acceleration.x), target.x, 0.5f);
    EXPECT_NEAR(at(kTime, launch.start.z, launch.velocity.z, launch.acceleration.z), target.z, 0.5f);
    // Both ends of the arc are raised by 80: it starts at 700 + 80 = 780 and after 1.3 seconds is
    // still 80 above the player's own height.
    EXPECT_NEAR(at(kTime, launch.start.y, launch.velocity.y, launch.acceleration.y), target.y + 80.0f, 0.5f);

    // Thrown, it bursts on the ground by the player.
    world.ClearTrace();
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(Count(world.TraceOf("spawn"), "spawn(905, -400, 780, 1800)"), 1);
    std::string seen;
    // 60 frames leave room for the flight of 1.3 seconds, about 39 frames at 30 a second, and for
    // the rest of the fall.
    ASSERT_TRUE(worldtest::StepUntil(world, 60, [&] {
        ActorRecord* lob = actor_find_by_id(fighttest::kSmallLob);
        if (lob != nullptr) {
            seen += std::to_string(lob->position.x) + "," + std::to_string(lob->position.y) + "," +
                    std::to_string(lob->position.z) + "/" + std::to_string(actor_state_get(lob)) + " ";
        }
        // A lob that has gone ends the wait as well, so the null test must stay ahead of the state
        // read; state 2 is the burst.
        return lob == nullptr || actor_state_get(lob) == 2;
    })) << seen;
    Vec3f burst;
    finalbattle_explosion_point(&burst);
    // The margin is wide because of those last 80 units: the lob can drift on sideways while it
    // falls them, and so burst past the point aimed at.
    EXPECT_NEAR(burst.x, target.x, 150.0f);
    EXPECT_NEAR(burst.z, target.z, 150.0f);
}

TEST(FightAttackTest, AnUndrawnWitchThrowsFromWhereSheIsAndLeavesNoTrail) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    int32_t before = 0;
    int32_t after = 0;
    bool thrown = false;
    FightLaunch launch = {};
    Vec3f at = {};
    world.game.OnGameThread([&] {
        ActorRecord* witch = Witch();
        witch->marker->kindWord &= ~MARKER_SEEN;
        actor_state_set(witch, fight::kDiveA);
        before = particle_emitters_count();
        finalbattle_emit_trail(witch);
        after = particle_emitters_count();
        // The throw hangs on the animation's move from the previous phase to the present one, so
        // both are set by hand; going from 0.4 to 0.6 passes the cue.
        anim_controller_prev_phase_set(witch->animator, 0.4f);
        anim_controller_phase_set(witch->animator, 0.6f);
        thrown = finalbattle_lob_on_cue(witch, 1.0f);
        launch = *finalbattle_launch_record();
        at = witch->position;
    });
    EXPECT_EQ(after, before);
    ASSERT_TRUE(thrown);
    EXPECT_EQ(launch.start.x, at.x);
    EXPECT_EQ(launch.start.y, at.y + 80.0f);
    EXPECT_EQ(launch.start.z, at.z);
    // Seen, she trails sparks.
    world.game.OnGameThread([&] {
        ActorRecord* witch = Witch();
        witch->marker->kindWord |= MARKER_SEEN;
        actor_state_set(witch, fight::kDiveA);
        before = particle_emitters_count();
        finalbattle_emit_trail(witch);
        after = particle_emitters_count();
    });
    EXPECT_GT(after, before);
}

// A small lob spawned at start with no motion, through the spawn step.
void LobAt(worldtest::WorldRun& world, Vec3f start) {
    // The record is filled and used within one job, because the witch's own throws go through it
    // too and a step in between could overwrite it.
    world.game.OnGameThread([start] {
        FightLaunch* launch = finalbattle_launch_record();
        launch->start = start;
        launch->velocity = {};
        launch->acceleration = {};
        finalbattle_spawn_small_lob(reinterpret_cast<uintptr_t>(Witch()->marker));
    });
}

class FightLobBoundsTest : public testing::TestWithParam<Vec3f> {};

TEST_P(FightLobBoundsTest, ALobLeavingTheArenaVanishesWithoutBursting) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    world.ClearTrace();
    LobAt(world, GetParam());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(fighttest::kSmallLob), nullptr);
    EXPECT_EQ(Count(world.Trace(), "remove(905)"), 1);
    // 328 is the sound that a lob makes when it explodes, as the next test counts it, so its
    // absence shows that this one was removed without exploding.
    EXPECT_EQ(Count(world.TraceOf("sound"), "sound(328)"), 0);
}

// The first two starts are one unit past -2500 and 5000 in height. The other two are both 10000
// from the origin on the flat: for 6000 and 8000 the squares add up to 100 million, whose root is
// 10000.
INSTANTIATE_TEST_SUITE_P(Bounds, FightLobBoundsTest,
                         testing::Values(Vec3f { 0.0f, -2501.0f, 0.0f }, Vec3f { 0.0f, 5001.0f, 0.0f },
                                         Vec3f { 6000.0f, 1000.0f, 8000.0f }, Vec3f { -10000.0f, 1000.0f, 0.0f }));

TEST(FightAttackTest, ASecondExplosionOnlyMovesTheExplosionPoint) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    LobAt(world, { 0.0f, 2000.0f, 0.0f });
    ActorRecord* lob = actor_find_by_id(fighttest::kSmallLob);
    ASSERT_NE(lob, nullptr);
    ASSERT_TRUE(world.Step(1));
    world.ClearTrace();
    float scale = 0.0f;
    Vec3f point = {};
    world.game.OnGameThread([&] {
        ActorRecord* l = actor_find_by_id(fighttest::kSmallLob);
        finalbattle_lob_explode(l->marker);
        scale = l->scale;
        l->position = { 300.0f, 1500.0f, -200.0f };
        finalbattle_lob_explode(l->marker);
        finalbattle_explosion_point(&point);
        EXPECT_EQ(actor_state_get(l), 2);
        EXPECT_EQ(l->scale, scale);
    });
    EXPECT_EQ(point.x, 300.0f);
    // The explosion point lies 120 above the lob, 1500 + 120; x and z are taken over as they are.
    EXPECT_EQ(point.y, 1620.0f);
    EXPECT_EQ(point.z, -200.0f);
    ASSERT_TRUE(world.Step(1));
    // Both calls fall between the clearing of the trace and this count, so one sound for two
    // explosions shows that the second stayed silent.
    EXPECT_EQ(Count(world.TraceOf("sound"), "sound(328)"), 1);
    // The burst lingers two thirds of a second, then the lob goes.
    ASSERT_TRUE(world.Step(25));
    EXPECT_EQ(actor_find_by_id(fighttest::kSmallLob), nullptr);
}

TEST(FightAttackTest, AFollowerLeavesTheWitchToTheLeaderAndSendsItsHits) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    worldtest::CoopFake team;
    team.fightFollower = true;
    const Vec3f before = Witch()->position;
    const int32_t state = State();
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Witch()->position.x, before.x);
    EXPECT_EQ(Witch()->position.z, before.z);
    EXPECT_EQ(State(), state);
    // With the player as toucher the hit is this game's own, so a follower sends it on as event 7
    // with the phase, 1, and counts nothing itself.
    world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, player_marker_get(), 0); });
    EXPECT_EQ(Fields().hitCount, 0);
    EXPECT_EQ(team.sent, std::vector<std::string>({ "FIGHT_EVENT(7, 1)" }));
    // The leader's hit, handed over without a toucher, counts.
    world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, nullptr, 0); });
    EXPECT_EQ(Fields().hitCount, 1);
}

TEST(FightAttackTest, TheLeaderReportsEachProjectileItLaunches) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    worldtest::CoopFake team;
    LobAt(world, { 0.0f, 2000.0f, 0.0f });
    world.game.OnGameThread([] {
        finalbattle_spawn_big_lob(reinterpret_cast<uintptr_t>(Witch()->marker));
        finalbattle_spawn_homing_shot(reinterpret_cast<uintptr_t>(Witch()->marker));
    });
    // Event 0 is a launch and its second number the kind: 0 for the small lob, 1 for the big lob,
    // 2 for the homing shot, in the order of the calls above.
    EXPECT_EQ(team.sent, std::vector<std::string>({ "FIGHT_EVENT(0, 0)", "FIGHT_EVENT(0, 1)", "FIGHT_EVENT(0, 2)" }));
}

} // namespace

}  // namespace fight_attack_test
