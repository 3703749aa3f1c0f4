// The fight's co-op side on the battlements: a lone player's hits apply at once, a
// follower's go to the leader, the leader reports pillars, hits and statues; what
// arrives from another game is checked before it touches a pillar, a statue or the
// witch; and a game that takes the lead starts the witch's phase afresh.
#include "CoopFake.h"
#include "FightWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/fight/pillar_shared.h"

#include <gtest/gtest.h>

#include <functional>

namespace fight_coop_test {

namespace {

using fighttest::Fields;
using fighttest::kBattlements;
using fighttest::State;
using fighttest::Witch;

constexpr int32_t kCornerPillar = 930;
constexpr int32_t kCentralPillar = 937;
constexpr int32_t kFirstStatue = 933;

// The corner pillars share one id, so with several out this gives just one of them; the tests that
// read its hits have only pillar 1 up. It is null until that pillar has risen.
ActorRecord* CornerPillar() {
    return actor_find_by_id(kCornerPillar);
}

// Pillar 1 standing, pillar 5 standing, the statue of pillar 1 out.
bool ArenaWithPillars(worldtest::WorldRun& world) {
    if (!fighttest::BootPastOpening(world)) {
        return false;
    }
    world.game.OnGameThread([] {
        finalbattle_queue_event_b(1);
        finalbattle_queue_event_b(5);
    });
    // For the corner pillar it is enough to exist, but the central one must also have reached
    // state 2; its null test has to come first.
    return worldtest::StepUntil(world, 240, [] {
        ActorRecord* central = actor_find_by_id(kCentralPillar);
        return CornerPillar() != nullptr && central != nullptr && actor_state_get(central) == 2;
    });
}

void PlayerStrikesPillar(worldtest::WorldRun& world) {
    // The player's marker as toucher makes this the player's own blow, which a follower has to
    // send on rather than apply.
    world.game.OnGameThread([] { finalbattle_pillar_hit(CornerPillar()->marker, player_marker_get(), 0); });
}

TEST(FightCoopTest, ALonePlayersHitsApplyAtOnce) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(ArenaWithPillars(world));
    PlayerStrikesPillar(world);
    EXPECT_EQ(fight::PillarOf(CornerPillar()).hits, 1);
    world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, player_marker_get(), 0); });
    EXPECT_EQ(Fields().hitCount, 1);
}

TEST(FightCoopTest, AFollowersPillarHitGoesToTheLeaderOnly) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(ArenaWithPillars(world));
    // The fake joins once the pillars stand, so their rising leaves nothing in sent and the pillar
    // hit is its one entry.
    worldtest::CoopFake team;
    team.fightFollower = true;
    PlayerStrikesPillar(world);
    EXPECT_EQ(fight::PillarOf(CornerPillar()).hits, 0);
    // A follower's hit goes out as event 8, while the leader's report of a counted hit is event 5;
    // both carry the pillar and the part.
    EXPECT_EQ(team.sent, std::vector<std::string>({ "FIGHT_EVENT(8, 1, 0)" }));
}

TEST(FightCoopTest, TheLeaderReportsPillarsHitsAndStatues) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    worldtest::CoopFake team;
    world.game.OnGameThread([] { finalbattle_queue_event_b(1); });
    ASSERT_TRUE(worldtest::StepUntil(world, 120, [] { return CornerPillar() != nullptr; }));
    PlayerStrikesPillar(world);
    EXPECT_EQ(fight::PillarOf(CornerPillar()).hits, 1);
    ASSERT_TRUE(fighttest::StartPhaseIn(world, 4, 29, 900));
    ActorRecord* statue = fighttest::SpawnCollidable(world, kFirstStatue, Witch()->position);
    ASSERT_NE(statue, nullptr);
    // The slot number ties the statue to its pillar and is what the report carries: slot 1 gives
    // FIGHT_EVENT(6, 1).
    world.game.OnGameThread([statue] { fight::SlotNumberSet(statue, 1); });
    ASSERT_TRUE(worldtest::StepUntil(world, 3, [] { return State() == 32; }));
    const std::vector<std::string> expected = { "FIGHT_EVENT(4, 1)", "FIGHT_EVENT(5, 1, 0)", "FIGHT_EVENT(6, 1)" };
    std::vector<std::string> fight;
    for (const std::string& line : team.sent) {
        // Launches, event 0, are left out: the witch can throw on her own while the test waits, so
        // their number is not fixed.
        if (line.rfind("FIGHT_EVENT(0", 0) != 0) {
            fight.push_back(line);
        }
    }
    EXPECT_EQ(fight, expected);
}

// A row holds the phase written into the witch, the slot number given to the statue, the mask of
// done guardians before and after, and what should have become of the statue and the lock.
struct Contact {
    const char* name;
    int32_t phase;
    int32_t guardian;
    uint8_t doneBefore;
    bool statueGone;
    uint8_t doneAfter;
    bool lockEnded;
};

class FightFollowerContactTest : public testing::TestWithParam<Contact> {};

// A follower's witch runs no phase of her own; in phase 4 the statue that reaches her
// is still handled here: guardian k's bit k is set once, and the scripted sequence's
// lock ends unless the leader already reported the guardian.
TEST_P(FightFollowerContactTest, TheStatueThatReachesHerInPhaseFourIsTaken) {
    const Contact& row = GetParam();
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    ASSERT_TRUE(fighttest::StartPhaseIn(world, 4, 29, 900));
    worldtest::CoopFake team;
    team.fightFollower = true;
    world.game.OnGameThread([&row] {
        // The phase is overwritten after phase 4 has been started in the usual way, so the row of
        // another phase differs in this field and not in the set-up; the sequence set to 1 is the
        // lock that the contact may end.
        Fields().phase = static_cast<uint8_t>(row.phase);
        finalbattle_set_pillar_sequence(1);
    });
    ActorRecord* statue = fighttest::SpawnCollidable(world, kFirstStatue, Witch()->position);
    ASSERT_NE(statue, nullptr);
    world.game.OnGameThread([statue, &row] { fight::SlotNumberSet(statue, row.guardian); });
    ASSERT_TRUE(world.Step(1));
    ASSERT_NE(actor_find_by_id(kFirstStatue), nullptr) << "the witch's own contact does not run";
    uint8_t done = row.doneBefore;
    world.game.OnGameThread([&done] { finalbattle_follower_contact(&done); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(kFirstStatue) == nullptr, row.statueGone);
    EXPECT_EQ(done, row.doneAfter);
    EXPECT_EQ(fight::TheArena().pillarSequence == 0, row.lockEnded);
    EXPECT_EQ(Fields().hitCount, 0) << "her own game does not knock a follower's witch";
}

// Guardian 1 turns the mask from 0 to 2 and ends the lock. Guardian 2 finds its bit, 4, already
// set: the statue still goes, but the lock is left. For 0 and 5, outside 1 to 4, the statue goes
// and the lock ends with no bit set. In phase 3 nothing is touched.
INSTANTIATE_TEST_SUITE_P(
    ByStatue, FightFollowerContactTest,
    testing::Values(Contact { "FirstReach", 4, 1, 0, true, 1u << 1, true },
                    Contact { "ReportedByTheLeader", 4, 2, 1u << 2, true, 1u << 2, false },
                    Contact { "NoGuardian", 4, 0, 0, true, 0, true },
                    Contact { "GuardianFive", 4, 5, 0, true, 0, true },
                    Contact { "AnotherPhase", 3, 1, 0, false, 0, false }),
    [](const testing::TestParamInfo<Contact>& info) { return std::string(info.param.name); });

struct Received {
    const char* name;
    int32_t event;
    int32_t n;
    int32_t part;
    std::function<void()> check;
};

std::vector<uint8_t> CentralCounts() {
    uint8_t counts[4] = {};
    finalbattle_get_central_pillar_counts(counts);
    return { counts[0], counts[1], counts[2], counts[3] };
}

// Each part of the central pillar starts at 5 and counts down, while a corner pillar's hits count
// up from 0; a hit on part 2 gives 5, 5, 4, 5.
const std::vector<uint8_t> kUntouched = { 5, 5, 5, 5 };

class FightReceivedTest : public testing::TestWithParam<Received> {};

TEST_P(FightReceivedTest, OnlyValuesInRangeReachTheFight) {
    const Received& r = GetParam();
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(ArenaWithPillars(world));
    ASSERT_NE(fighttest::SpawnCollidable(world, kFirstStatue, { 1000.0f, 100.0f, 1000.0f }), nullptr);
    ASSERT_TRUE(world.Step(1));
    world.game.OnGameThread([&r] { finalbattle_receive_event(r.event, r.n, r.part); });
    ASSERT_TRUE(world.Step(3));
    r.check();
}

// Event 4 raises a pillar, 5 and 8 hit one (the third number is the central pillar's part, 0 to
// 3), 6 takes a statue away, and 7 hits the witch if its number is her present phase, here 1.
INSTANTIATE_TEST_SUITE_P(
    ByEvent, FightReceivedTest,
    testing::Values(
        Received { "PillarSix", 4, 6, 0, [] { EXPECT_EQ(actor_count_by_id(kCornerPillar), 1); } },
        Received { "PillarZero", 4, 0, 0, [] { EXPECT_EQ(actor_count_by_id(kCornerPillar), 1); } },
        Received { "PillarTwo", 4, 2, 0,
                   [] {
                       EXPECT_EQ(actor_count_by_id(kCornerPillar), 2);
                       // Pillar n is kept in slot n - 1, so pillar 2 fills slots[1].
                       EXPECT_NE(fight::TheArena().slots[1], nullptr);
                   } },
        Received { "CentralPartFour", 5, 5, 4, [] { EXPECT_EQ(CentralCounts(), kUntouched); } },
        Received { "CentralPartMinusOne", 8, 5, -1, [] { EXPECT_EQ(CentralCounts(), kUntouched); } },
        Received { "CentralPartTwo", 5, 5, 2, [] { EXPECT_EQ(CentralCounts(), std::vector<uint8_t>({ 5, 5, 4, 5 })); } },
        Received { "HitOnCornerOne", 5, 1, 0, [] { EXPECT_EQ(fight::PillarOf(CornerPillar()).hits, 1); } },
        Received { "HitOnAbsentCorner", 5, 3, 0, [] { EXPECT_EQ(fight::PillarOf(CornerPillar()).hits, 0); } },
        Received { "HitOnCornerSix", 8, 6, 0, [] { EXPECT_EQ(fight::PillarOf(CornerPillar()).hits, 0); } },
        Received { "StatueOne", 6, 1, 0, [] { EXPECT_EQ(actor_find_by_id(kFirstStatue), nullptr); } },
        Received { "StatueFiveIsNoStatue", 6, 5, 0,
                   [] {
                       // Counted on from the first statue, 933, a fifth would have the id 933 + 4
                       // = 937, which is the central pillar's own; number 5 must therefore leave
                       // it standing.
                       EXPECT_NE(actor_find_by_id(kCentralPillar), nullptr);
                       EXPECT_NE(actor_find_by_id(kFirstStatue), nullptr);
                   } },
        Received { "HitInHerPhase", 7, 1, 0, [] { EXPECT_EQ(Fields().hitCount, 1); } },
        Received { "HitInAnotherPhase", 7, 2, 0, [] { EXPECT_EQ(Fields().hitCount, 0); } },
        Received { "HitInPhaseSix", 7, 6, 0, [] { EXPECT_EQ(Fields().hitCount, 0); } },
        Received { "EventNine", 9, 1, 0, [] { EXPECT_EQ(Fields().hitCount, 0); } }),
    [](const testing::TestParamInfo<Received>& info) { return std::string(info.param.name); });

TEST(FightCoopTest, ReceivedAttacksOfAnUnknownKindAreDropped) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    FightLaunch launch = {};
    launch.start = { 0.0f, 800.0f, 0.0f };
    launch.velocity = { 0.0f, 100.0f, 0.0f };
    launch.acceleration = { 0.0f, -500.0f, 0.0f };
    world.game.OnGameThread([&] {
        finalbattle_receive_attack(3, 0, &launch);
        finalbattle_receive_attack(-1, 0, &launch);
        // Here the kind is a known one but there is no launch, which drops the attack too.
        finalbattle_receive_attack(1, 0, nullptr);
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(fighttest::kBigLob), nullptr);
    // The same launch with kind 1 now spawns the big lob, so its absence before was due to the
    // kind or the null launch and not to the values in it.
    world.game.OnGameThread([&] { finalbattle_receive_attack(1, 0, &launch); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_NE(actor_find_by_id(fighttest::kBigLob), nullptr);
}

TEST(FightCoopTest, TakingTheLeadInPhaseThreeStartsItAfresh) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    ASSERT_TRUE(fighttest::StartPhaseIn(world, 3, fight::kRoam));
    world.game.OnGameThread([] {
        // Two hits and state 24 put the witch in the middle of the phase, so that a fresh start
        // can be told from no change.
        Fields().hitCount = 2;
        finalbattle_phase3_enter(Witch(), 24);
    });
    ASSERT_EQ(State(), 24);
    world.game.OnGameThread([] { finalbattle_authority_taken(); });
    EXPECT_EQ(State(), fight::kRoam);
    EXPECT_EQ(Fields().hitCount, 0);
    EXPECT_EQ(Fields().phase, 3);
    // Checked before another step, so the timer still holds the full value it starts with.
    EXPECT_FLOAT_EQ(Fields().timer, 15.0f);
}

} // namespace

}  // namespace fight_coop_test
