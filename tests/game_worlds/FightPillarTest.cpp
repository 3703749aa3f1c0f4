// Phase 4 on the battlements: the pillars rising after the witch's second volley (in a
// camera scene only the first time), the corner pillars' three hits and their caps,
// the central pillar's four parts, and the statues that knock her about and down.
#include "FightWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/fight/pillar_shared.h"

#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

namespace fight_pillar_test {

namespace {

using fighttest::CountOf;
using fighttest::Fields;
using fighttest::kBattlements;
using fighttest::State;
using fighttest::Witch;

constexpr int32_t kCornerPillar = 930;
constexpr int32_t kCentralPillar = 937;
constexpr int32_t kCap = 929;
// The first of four consecutive statue ids, 933 to 936; the pillar in slot 0 lets out this one.
constexpr int32_t kFirstStatue = 933;

int32_t Live(int32_t id) {
    return actor_count_by_id(id);
}

// Counts from the last ClearTrace on, so a caller wanting the lobs of one stretch compares the
// counts before and after it.
int32_t SmallLobs(const worldtest::WorldRun& world) {
    const std::vector<std::string> spawns = world.TraceOf("spawn");
    return static_cast<int32_t>(
        std::count_if(spawns.begin(), spawns.end(), [](const std::string& line) { return line.rfind("spawn(905,", 0) == 0; }));
}

// Runs phase 4 from its start until the pillars stand (or frames run out).
bool PillarsRise(worldtest::WorldRun& world, int32_t frames) {
    fighttest::StartPhase(world, 4);
    // Only all four standing at once will do; a scene that has raised some of them keeps the run
    // going.
    return worldtest::StepUntil(world, frames, [] { return Live(kCornerPillar) == 4; });
}

TEST(FightPillarTest, OnASecondFightTheFourPillarsRiseTogetherWithoutTheScene) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    // Progress flag 210 marks the rising scene as seen. It has to be set before the phase starts,
    // since it decides whether the second volley leads into the scene.
    world.game.OnGameThread([] { flags_progress_set(210, 1); });
    world.ClearTrace();
    ASSERT_TRUE(PillarsRise(world, 1200));
    EXPECT_EQ(Fields().volleyCount, 2);
    EXPECT_EQ(Fields().toggle, 0) << "no scene was started";
    EXPECT_EQ(fight::TheArena().pillarSequence, 0);
    for (const char* setup : { "camera(4)", "camera(5)", "camera(6)", "camera(7)" }) {
        EXPECT_EQ(CountOf(world.TraceOf("camera"), setup), 0) << setup;
    }
    // The caps are counted a few frames after the pillars, which leaves them time to appear.
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(Live(kCap), 4) << "each pillar carries its cap";
}

TEST(FightPillarTest, TheFirstTimeThePillarsRiseOneByOneInTheSceneWhichHoldsHerThrows) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    world.ClearTrace();
    fighttest::StartPhase(world, 4);
    // A pillarSequence other than 0 means the scene is running; it returns to 0 when the scene is
    // over.
    ASSERT_TRUE(worldtest::StepUntil(world, 1200, [] { return fight::TheArena().pillarSequence != 0; }));
    EXPECT_EQ(Fields().toggle, 1);
    ASSERT_TRUE(world.Step(2));
    // Two frames into the scene just one pillar stands, where without the scene all four come
    // together.
    EXPECT_EQ(Live(kCornerPillar), 1);
    // Held: she turns back to waiting and throws nothing while the scene runs.
    EXPECT_EQ(State(), 29);
    // The volleys before the scene have already left lobs in the trace, so their number is kept
    // and must be unchanged when the scene ends.
    const int32_t lobs = SmallLobs(world);
    ASSERT_TRUE(worldtest::StepUntil(world, 400, [] { return fight::TheArena().pillarSequence == 0; }));
    EXPECT_EQ(Live(kCornerPillar), 4);
    EXPECT_EQ(SmallLobs(world), lobs);
    const std::vector<std::string> cameras = world.TraceOf("camera");
    for (const char* setup : { "camera(4)", "camera(5)", "camera(6)", "camera(7)" }) {
        EXPECT_EQ(CountOf(cameras, setup), 1) << setup;
    }
    bool seen = false;
    // The scene itself leaves behind the flag that makes later fights skip it.
    world.game.OnGameThread([&] { seen = flags_progress_get(210) != 0; });
    EXPECT_TRUE(seen);
}

// Raises a single corner pillar by its event, without playing phase 4 up to her second volley.
// Each test gets its own world, so strikes do not carry over from one to the next.
class FightCornerPillarTest : public testing::Test {
protected:
    worldtest::WorldRun world { fighttest::Battlements(), kBattlements };

    void SetUp() override {
        ASSERT_TRUE(fighttest::BootPastOpening(world));
        world.game.OnGameThread([] { finalbattle_queue_event_b(1); });
        // State 2 is a pillar standing ready to be struck. The null check comes first because the
        // pillar may not exist yet on the first frames.
        ASSERT_TRUE(worldtest::StepUntil(world, 120, [] {
            ActorRecord* pillar = actor_find_by_id(kCornerPillar);
            return pillar != nullptr && actor_state_get(pillar) == 2;
        }));
        world.ClearTrace();
    }

    // Looked up afresh at each use, so no pointer is kept across the steps in between; null while
    // no corner pillar lives.
    static ActorRecord* Pillar() {
        return actor_find_by_id(kCornerPillar);
    }

    // A strike by the player, handed to the pillar's collision callback: the hit count's
    // own arithmetic (the pad's eggs break pillars in FightPillarPadTest and
    // FightPadPhasesTest.FourStatuesKnockHerDownIntoPhaseFive).
    void Strike() {
        // The callback is called directly, so no egg has to reach the pillar. The step after it
        // lets the pillar act on the strike before the next one lands. A fatal failure here leaves
        // only Strike, not the test that called it.
        world.game.OnGameThread([] { Pillar()->marker->collision1(Pillar()->marker, player_marker_get(), 0); });
        ASSERT_TRUE(world.Step(1));
    }
};

TEST_F(FightCornerPillarTest, ItStandsAtItsCornerWithItsCapAbove) {
    EXPECT_FLOAT_EQ(Pillar()->position.x, -1290.0f);
    EXPECT_FLOAT_EQ(Pillar()->position.y, 0.0f);
    EXPECT_FLOAT_EQ(Pillar()->position.z, 1290.0f);
    // Event 1 fills slot 0, the corner at negative x and positive z.
    EXPECT_EQ(fight::TheArena().slots[0], Pillar()->marker);
    ActorRecord* cap = actor_find_by_id(kCap);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(Pillar()->partnerMarker, cap->marker);
    EXPECT_FLOAT_EQ(cap->position.y, 172.0f);
}

// The first two strikes leave state 2, the third turns it to 3, and each of the three plays track
// 43.
TEST_F(FightCornerPillarTest, ThreeHitsBreakItAndAFourthChangesNothing) {
    for (int32_t hit = 1; hit <= 2; hit++) {
        Strike();
        EXPECT_EQ(actor_state_get(Pillar()), 2) << hit;
    }
    Strike();
    EXPECT_EQ(actor_state_get(Pillar()), 3);
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(43)"), 3);
    ASSERT_TRUE(worldtest::StepUntil(world, 30, [] { return Live(kFirstStatue) == 1; })) << "the statue climbs out";
    EXPECT_EQ(actor_state_get(actor_find_by_id(kCap)), 2) << "the cap opens";

    // With the trace emptied, any sound from the two extra strikes would show. The hits stay at 3
    // and no second statue comes out.
    world.ClearTrace();
    Strike();
    Strike();
    EXPECT_EQ(fight::PillarOf(Pillar()).hits, 3);
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(43)"), 0);
    EXPECT_EQ(Live(kFirstStatue), 1);
}

TEST(FightCentralPillarTest, ItsCountsAreFiveEachAndFalseWithoutIt) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    // The counts start at 1 and live at true, values the call must not leave: the fives and the
    // false below can only come from the call.
    uint8_t counts[4] = { 1, 1, 1, 1 };
    bool live = true;
    world.game.OnGameThread([&] { live = finalbattle_get_central_pillar_counts(counts); });
    EXPECT_FALSE(live);
    EXPECT_EQ(std::vector<uint8_t>(counts, counts + 4), std::vector<uint8_t>({ 5, 5, 5, 5 }));

    // Events 1 to 4 would not do here: the central pillar is raised by event 5.
    world.game.OnGameThread([] { finalbattle_queue_event_b(5); });
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(actor_find_by_id(kCentralPillar), nullptr);
    // Part 2 struck through the collision callback (the part the collision reported),
    // part 0 through the co-op entry; a part beyond the four counts for none. The parts'
    // own counting: the pad's eggs break the four parts in
    // FightPadPhasesTest.EggsAtTheCentralPillarFreeTheMachineThatEndsTheFight.
    world.game.OnGameThread([&] {
        ActorRecord* pillar = actor_find_by_id(kCentralPillar);
        // The low four bits carry the struck part counted from one, so 3 means part 2; the other
        // bits are kept. A value of 0x25, for example, becomes 0x23.
        pillar->marker->drawOptions = (pillar->marker->drawOptions & ~0xFu) | 3u;
        pillar->marker->collision1(pillar->marker, player_marker_get(), 0);
        finalbattle_hit_central_pillar(0);
        // Parts run from 0 to 3, so 4 lies just past the end and must change no count.
        finalbattle_hit_central_pillar(4);
        live = finalbattle_get_central_pillar_counts(counts);
    });
    EXPECT_TRUE(live);
    // Parts 0 and 2 each went from 5 to 4 by one strike, whichever way it came in; parts 1 and 3
    // are untouched.
    EXPECT_EQ(std::vector<uint8_t>(counts, counts + 4), std::vector<uint8_t>({ 4, 5, 4, 5 }));
}

// A statue's id and the sideFlag its knock-down must leave.
struct KnockCase {
    int32_t statue;
    int32_t sideFlag;
};

class FightKnockDownTest : public testing::TestWithParam<KnockCase> {};

TEST_P(FightKnockDownTest, TheFourthStatueKnocksHerDownTowardsItsSide) {
    const KnockCase& c = GetParam();
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    // She has to be waiting in state 29 before the statue is put on her, so that the blow meets
    // her in a known state.
    ASSERT_TRUE(fighttest::StartPhaseIn(world, 4, 29, 900));
    // Three hits make the next statue the fourth. The side starts at 7, which is neither expected
    // value, so a flag that was never written fails the check.
    world.game.OnGameThread([] {
        Fields().hitCount = 3;
        Fields().sideFlag = 7;
    });
    // Spawned at her own position, so the two touch within the three frames allowed below.
    ASSERT_NE(fighttest::SpawnCollidable(world, c.statue, Witch()->position), nullptr);
    ASSERT_TRUE(worldtest::StepUntil(world, 3, [] { return State() == 33; }));
    EXPECT_EQ(Fields().sideFlag, c.sideFlag);
    // The fourth blow takes the knock-down instead of adding to the count, which stays at 3.
    EXPECT_EQ(Fields().hitCount, 3);
    EXPECT_EQ(Live(c.statue), 0) << "the statue burst";
    // Thrown to the ground, then up into phase 5.
    ASSERT_TRUE(worldtest::StepUntil(world, 120, [] { return State() == 34; }));
    EXPECT_FLOAT_EQ(Witch()->position.y, 0.0f);
    ASSERT_TRUE(worldtest::StepUntil(world, 400, [] { return Fields().phase == 5; }));
    EXPECT_EQ(State(), fight::kPhase5Start);
}

// The outer two ids, 933 and 936, give side 0, and the middle two, 934 and 935, give side 1.
INSTANTIATE_TEST_SUITE_P(ByKind, FightKnockDownTest,
                         testing::Values(KnockCase { 933, 0 }, KnockCase { 934, 1 }, KnockCase { 935, 1 },
                                         KnockCase { 936, 0 }));

TEST(FightStatueKnockTest, AStatueKnocksHerAboutAndTheFirstOfTheSaveFileHandsBackControl) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    ASSERT_TRUE(fighttest::StartPhaseIn(world, 4, 29, 900));
    // Set as if the scene were still running, so that its return to 0 below is the statue's doing.
    world.game.OnGameThread([] { finalbattle_set_pillar_sequence(1); });
    world.ClearTrace();
    ASSERT_NE(fighttest::SpawnCollidable(world, kFirstStatue, Witch()->position), nullptr);
    // State 32 is the blow she recovers from, unlike the knock-down's 33; with no hits before it,
    // the count goes from 0 to 1.
    ASSERT_TRUE(worldtest::StepUntil(world, 3, [] { return State() == 32; }));
    EXPECT_EQ(Fields().hitCount, 1);
    EXPECT_EQ(fight::TheArena().pillarSequence, 0);
    bool hit = false;
    world.game.OnGameThread([&] { hit = flags_progress_get(209) != 0; });
    EXPECT_TRUE(hit);
    // One line out of the five from 4416 to 4420 may open, so the counts are added up and their
    // sum must be exactly 1.
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(4416)") + CountOf(world.TraceOf("dialog"), "dialog(4417)") +
                  CountOf(world.TraceOf("dialog"), "dialog(4418)") + CountOf(world.TraceOf("dialog"), "dialog(4419)") +
                  CountOf(world.TraceOf("dialog"), "dialog(4420)"),
              1);
    ASSERT_TRUE(worldtest::StepUntil(world, 120, [] { return State() == 28; })) << "hurt, then back to hovering";
}

} // namespace

}  // namespace fight_pillar_test
