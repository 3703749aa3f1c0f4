// The witch's phases as she plays them on the battlements: the dives of phase 1 by her
// count of hits, the pauses between phase 2's volleys, and phase 3's last attack before
// her shield scene.
#include "FightWorld.h"

#include "core2/state/frametime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fight_phases_test {

namespace {

using fighttest::Fields;
using fighttest::kBattlements;
using fighttest::State;
using fighttest::Witch;

// One sample is taken after each step, so the difference between two neighbouring samples is what
// a single frame changed.
struct Frame {
    int32_t state;
    float speed;
};

// Runs phase 1 from its start with hitCount until she climbs out (state 8); the frames
// seen, in order.
std::vector<Frame> PhaseOneUntilClimb(worldtest::WorldRun& world, int32_t hitCount) {
    fighttest::StartPhase(world, 1);
    // Written after the phase has been started, so the test's count is the one she dives by,
    // whatever the start does to it.
    world.game.OnGameThread([hitCount] { Fields().hitCount = static_cast<uint8_t>(hitCount); });
    std::vector<Frame> frames;
    // The emptiness test must come first, since back() on an empty vector is undefined. The frame
    // bound ends a run in which she never climbs out, so the caller has to check the last state.
    for (int32_t n = 0; n < 3000 && (frames.empty() || frames.back().state != fight::kSwoopA); n++) {
        if (!world.Step()) {
            break;
        }
        frames.push_back({ State(), Witch()->speed });
    }
    return frames;
}

// The acceleration of each dive: the speed gained over one frame in its third frame.
std::vector<float> DiveAccelerations(const std::vector<Frame>& frames, float dt) {
    std::vector<float> accelerations;
    // Starts at 1 because each pass looks one frame back. The bound is written i + 2 < size()
    // because size() - 2 would wrap round for a list shorter than two.
    for (size_t i = 1; i + 2 < frames.size(); i++) {
        // Matches only the frame on which a dive begins, and only if the dive lasts at least three
        // frames. The second and third frames are compared, which keeps the change of state out of
        // the measurement. If dt were 1/30, a gain of 110 between them would give 3300.
        if (frames[i].state == fight::kDiveA && frames[i - 1].state != fight::kDiveA &&
            frames[i + 2].state == fight::kDiveA) {
            accelerations.push_back((frames[i + 2].speed - frames[i + 1].speed) / dt);
        }
    }
    return accelerations;
}

// The accelerations stand in the order of the dives, and their number is also the number of dives
// expected.
struct DiveCase {
    int32_t hitCount;
    std::vector<float> accelerations;
};

class FightDiveTest : public testing::TestWithParam<DiveCase> {};

TEST_P(FightDiveTest, PhaseOneDivesMoreOftenAndHarderWithEachHit) {
    const DiveCase& c = GetParam();
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    float dt = 0.0f;
    // Read once and used for the whole run, which relies on each frame having the same length.
    world.game.OnGameThread([&] { dt = frametime_delta(); });
    const std::vector<Frame> frames = PhaseOneUntilClimb(world, c.hitCount);
    // A run cut short by the frame bound would miss dives, so the climb is required before they
    // are counted.
    ASSERT_EQ(frames.back().state, fight::kSwoopA);
    const std::vector<float> seen = DiveAccelerations(frames, dt);
    // Has to be fatal: the loop below indexes both lists by the same i.
    ASSERT_EQ(seen.size(), c.accelerations.size());
    for (size_t i = 0; i < seen.size(); i++) {
        EXPECT_NEAR(seen[i], c.accelerations[i], 1.0f) << "dive " << i;
    }
    EXPECT_EQ(Fields().swoopCount, 0);
}

// The acceleration is 3300 plus 990 for each hit: 3300, 4290, 5280, 6270. Only the second dive
// without a hit is weakened, to 0.66 of the first, or 2178. Two, two, three and four dives are
// expected.
INSTANTIATE_TEST_SUITE_P(ByHits, FightDiveTest,
                         testing::Values(DiveCase { 0, { 3300.0f, 3300.0f * 0.66f } },
                                         DiveCase { 1, { 4290.0f, 4290.0f } },
                                         DiveCase { 2, { 5280.0f, 5280.0f, 5280.0f } },
                                         DiveCase { 3, { 6270.0f, 6270.0f, 6270.0f, 6270.0f } }));

// Runs until the witch stands in state, up to frames.
bool UntilState(worldtest::WorldRun& world, int32_t state, int32_t frames) {
    // The state must be met exactly on some frame; passing through it between two looks would go
    // unseen.
    return worldtest::StepUntil(world, frames, [state] { return State() == state; });
}

// The pair holds her hit count and the full pause that follows a volley's last throw.
class FightVolleyTest : public testing::TestWithParam<std::pair<int32_t, float>> {};

TEST_P(FightVolleyTest, TheFourthThrowOfAVolleyIsFollowedByThreePauses) {
    const auto [hitCount, pause] = GetParam();
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::StartPhase(world, 2);
    world.game.OnGameThread([hitCount] {
        Fields().hitCount = static_cast<uint8_t>(hitCount);
        finalbattle_phase2_enter(Witch(), fight::kPerchFlight);
    });
    ASSERT_TRUE(UntilState(world, 16, 600)) << "she reaches her perch and faces the player";
    EXPECT_EQ(Fields().toggle, 1) << "perched";
    float pauses[4] = {};
    // The timer is read as soon as state 18 is seen, before it has run down far. Waiting for state
    // 16 again keeps the next pass from reading the same pause twice.
    for (float& seen : pauses) {
        ASSERT_TRUE(UntilState(world, 18, 300));
        seen = Fields().timer;
        ASSERT_TRUE(UntilState(world, 16, 600));
    }
    // For no hits the first pause is 4.2 / 3 = 1.4 and the fourth is the full 4.2; for three hits
    // they are 0.5 and 1.5.
    EXPECT_NEAR(pauses[0], pause / 3.0f, 0.05f);
    EXPECT_NEAR(pauses[3], pause, 0.05f);
    EXPECT_EQ(Fields().volleyCount, 0);
    // Only a lower bound, because the trace is not cleared here and spawns of other kinds count
    // too.
    EXPECT_EQ(world.TraceOf("spawn").size() >= 4u, true) << "a lob a throw";
}

INSTANTIATE_TEST_SUITE_P(ByHits, FightVolleyTest,
                         testing::Values(std::make_pair(0, 4.2f), std::make_pair(3, 1.5f)));

TEST(FightPhasesTest, PhaseThreesFourthHitGivesFourLobsThenTheShieldSceneAndPhaseFour) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::StartPhase(world, 3);
    world.game.OnGameThread([] { Fields().hitCount = 3; });
    ASSERT_TRUE(world.Step(1));
    // Cleared just before the blow, so the dialogs and lobs counted below all follow from it.
    world.ClearTrace();
    world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, nullptr, 0); });
    // No step lies between the blow and these checks: the hit counts and changes her state within
    // the call itself.
    EXPECT_EQ(Fields().hitCount, 4);
    EXPECT_EQ(State(), fight::kHitP3);
    // The shield scene opens her dialog, whose close (at once here) starts phase 4.
    ASSERT_TRUE(worldtest::StepUntil(world, 1200, [] { return Fields().phase == 4; }));
    EXPECT_EQ(State(), fight::kPhase4Start);
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_TRUE(std::any_of(dialogs.begin(), dialogs.end(), [](const std::string& line) {
        // Seven characters, "dialog(", are skipped and stoi stops at the first non-digit, so
        // "dialog(4398)" gives 4398. The five texts 4396 to 4400 are all accepted.
        const int32_t text = std::stoi(line.substr(7));
        return text >= 4396 && text < 4401;
    }));
    const auto spawns = world.TraceOf("spawn");
    // The comma in the prefix keeps a longer id that merely begins with 905 from being counted.
    const auto lobs = std::count_if(spawns.begin(), spawns.end(),
                                    [](const std::string& line) { return line.rfind("spawn(905,", 0) == 0; });
    EXPECT_EQ(lobs, 4);
    EXPECT_EQ(qztest::SeamLog::Calls({ "bundle" }), std::vector<std::string>({ "bundle(20)" }));
}

TEST(FightPhasesTest, PhaseThreesFirstArrivalDropsTheBundleOnceAFightLater) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::StartPhase(world, 3);
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(Fields().targetIndex, 12);
    ASSERT_TRUE(worldtest::StepUntil(world, 900, [] { return Fields().targetIndex == 13; })) << "she reaches point 12";
    // The arrival only schedules the drop. Finding the log still empty here and filled 37 frames
    // later is what shows the delay.
    EXPECT_EQ(Fields().dropScheduled, 1);
    EXPECT_TRUE(qztest::SeamLog::Calls({ "bundle" }).empty());
    ASSERT_TRUE(world.Step(37));
    EXPECT_EQ(qztest::SeamLog::Calls({ "bundle" }), std::vector<std::string>({ "bundle(20)" }));
    // Later arrivals drop nothing more.
    ASSERT_TRUE(worldtest::StepUntil(world, 1800, [] { return Fields().targetIndex == 15; }));
    // Longer than the 37 frames the first drop was given, so a second one scheduled at the last
    // arrival would have shown.
    ASSERT_TRUE(world.Step(40));
    EXPECT_EQ(qztest::SeamLog::Calls({ "bundle" }).size(), 1u);
}

TEST(FightPhasesTest, HerShadowLiesOnTheGroundBelowHer) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    ASSERT_TRUE(world.Step(10));
    ActorMarker* shadowMarker = fight::TheArena().shadow;
    ASSERT_NE(shadowMarker, nullptr);
    const ActorRecord* shadow = marker_get_actor(shadowMarker);
    const ActorRecord* witch = Witch();
    EXPECT_EQ(shadow->position.x, witch->position.x);
    EXPECT_EQ(shadow->position.z, witch->position.z);
    // The ground lies at height 0 here, so the shadow floats 6 above it and her own y serves as
    // her height in the next check.
    EXPECT_NEAR(shadow->position.y, 6.0f, 0.01f);
    EXPECT_NEAR(shadow->kindFloat, witch->position.y, 0.01f) << "her height above the ground";
}

} // namespace

}  // namespace fight_phases_test
