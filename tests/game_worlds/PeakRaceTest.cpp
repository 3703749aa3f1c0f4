// The race of map 39: the referee learns the course from its 78 posts, the racer slides
// down his path against the player, the gates tell who passed them, the race music's
// tempo follows the gap and the winner's prize comes out; the racer's speed, lean and
// the gates' crossing test as tables.
#include "PadPlay.h"
#include "PeakWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/gc/dialog.h"
#include "core2/level/world_actors.h"
#include "core2/map/warp.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace peak_race_test {

namespace {

using namespace peaktest;
using qztest::SeamLog;

constexpr int32_t kRefereeIdle = 0;
constexpr int32_t kRefereeCollecting = 1;
constexpr int32_t kRefereeRunning = 2;
constexpr int32_t kRacerRacing = 4;
constexpr int32_t kFirstPieceOfRaceOne = 48;
// The player stands beside the racer's line, between the posts.
constexpr float kPlayerX = 160.0f;
constexpr int32_t kRaceSled = 386;
constexpr int32_t kSledModel = 850;
constexpr int32_t kSledSunk = 40;
constexpr int32_t kWalrusForm = 4;
// The course's entrance (CourseKit).
constexpr Vec3f kEntrance = { 600.0f, 0.0f, -300.0f };

struct CourseCase {
    const char* name;
    std::vector<int32_t> gates;
    int32_t refereeState;
};

class PeakCourseTest : public testing::TestWithParam<CourseCase> {};

TEST_P(PeakCourseTest, TheRefereeLearnsTheCourseOnlyFromExactlySeventyEightPosts) {
    const CourseCase& c = GetParam();
    Course course;
    course.gates = c.gates;
    course.racer = false;
    worldtest::WorldRun world(CourseKit(course), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(race_state_get(), c.refereeState);
    EXPECT_FALSE(level_event_is_running());
    if (c.refereeState == kRefereeIdle) {
        EXPECT_EQ(Posts(kLeftPost) + Posts(kRightPost), 0) << "the placed posts faded out";
    } else {
        EXPECT_EQ(Posts(kLeftPost), static_cast<int32_t>(c.gates.size())) << "the posts stay unshown";
    }
}

std::vector<int32_t> Gates(int32_t first, int32_t last, std::vector<int32_t> extra = {}) {
    std::vector<int32_t> gates = extra;
    for (int32_t gate = first; gate <= last; gate++) {
        gates.push_back(gate);
    }
    return gates;
}

INSTANTIATE_TEST_SUITE_P(Posts, PeakCourseTest,
                         testing::Values(CourseCase { "all", Gates(1, 39), kRefereeIdle },
                                         CourseCase { "one_gate_short", Gates(2, 39), kRefereeCollecting },
                                         CourseCase { "gate_zero", Gates(2, 39, { 0 }), kRefereeCollecting },
                                         CourseCase { "gate_forty", Gates(2, 39, { 40 }), kRefereeCollecting }),
                         [](const testing::TestParamInfo<CourseCase>& info) { return std::string(info.param.name); });

TEST(PeakCourseTest, APostOutsideTheCourseIsRefusedWithOneWarning) {
    Course course;
    course.gates = Gates(2, 39, { 0 });
    course.racer = false;
    worldtest::WorldRun world(CourseKit(course), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(30));
    size_t warnings = 0;
    for (const auto& message : world.game.log.Messages()) {
        warnings += message.text.find("gate number 0") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2u) << "once for each of the gate's two posts";
}

struct CrossingCase {
    const char* name;
    Vec3f from;
    Vec3f to;
    bool crossed;
};

class PeakGateCrossingTest : public testing::TestWithParam<CrossingCase> {};

TEST_P(PeakGateCrossingTest, OnlyASideChangeBetweenThePostsCounts) {
    const CrossingCase& c = GetParam();
    const Vec3f left = { -200.0f, 0.0f, 400.0f };
    const Vec3f right = { 200.0f, 0.0f, 400.0f };
    uint8_t side = 0;
    bool initialised = false;
    EXPECT_FALSE(race_gate_crossed(&left, &right, &c.from, &side, &initialised)) << "the first test only learns";
    EXPECT_TRUE(initialised);
    const uint8_t before = side;
    EXPECT_EQ(race_gate_crossed(&left, &right, &c.to, &side, &initialised), c.crossed);
    EXPECT_EQ(side != before, (c.from.z < 400.0f) != (c.to.z < 400.0f)) << "the side is always updated";
}

INSTANTIATE_TEST_SUITE_P(
    Points, PeakGateCrossingTest,
    testing::Values(CrossingCase { "middle", { 0, 0, 300 }, { 0, 0, 500 }, true },
                    CrossingCase { "back_again", { 0, 0, 500 }, { 0, 0, 300 }, true },
                    CrossingCase { "at_left_post", { -200, 0, 300 }, { -200, 0, 500 }, true },
                    CrossingCase { "at_right_post", { 200, 0, 300 }, { 200, 0, 500 }, true },
                    CrossingCase { "left_of_posts", { -201, 0, 300 }, { -201, 0, 500 }, false },
                    CrossingCase { "right_of_posts", { 201, 0, 300 }, { 201, 0, 500 }, false },
                    CrossingCase { "same_side", { 0, 0, 300 }, { 50, 0, 390 }, false },
                    CrossingCase { "height_ignored", { 0, 900, 300 }, { 0, -900, 500 }, true }),
    [](const testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

TEST(PeakRacerTest, TheSlidePitchSpansPointSevenToOnePointThreeOverTheRacesBounds) {
    const struct {
        float speed, minimum, maximum, pitch;
    } cases[] = {
        { 575.0f, 575.0f, 780.0f, 0.7f }, { 780.0f, 575.0f, 780.0f, 1.3f }, { 677.5f, 575.0f, 780.0f, 1.0f },
        { 700.0f, 700.0f, 1100.0f, 0.7f }, { 1100.0f, 700.0f, 1100.0f, 1.3f }, { 1200.0f, 700.0f, 1100.0f, 1.45f },
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(tundry_race_slide_pitch(c.speed, c.minimum, c.maximum), c.pitch, 1e-5f) << c.speed;
    }
}

TEST(PeakRacerTest, TheRollLeansWithTheTurnIsClampedAndSettles) {
    const struct {
        float roll, speed, turn;
        int32_t race;
        float result;
    } cases[] = {
        { 0.0f, 780.0f, 5.0f, 1, 10.0f - 1.8f },     // 780 / 780 x 10
        { 0.0f, 1100.0f, 5.0f, 2, 10.0f - 1.8f },    // 1100 / 1100 x 10
        { 0.0f, 780.0f, 5.0f, 2, 780.0f / 1100.0f * 10.0f - 1.8f },
        { 20.0f, 780.0f, 30.0f, 1, 26.0f - 1.8f },   // clamped at 26
        { -20.0f, 780.0f, -30.0f, 1, -26.0f + 1.8f },
        { 10.0f, 780.0f, 0.0f, 1, 8.2f },            // decays 1.8 a frame
        { 3.0f, 780.0f, 0.0f, 1, 0.0f },             // within 1.8 of 0 after the decay: 0
        { -3.5f, 780.0f, 0.0f, 1, 0.0f },
        { -3.7f, 780.0f, 0.0f, 1, -1.9f },
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(tundry_race_roll_step(c.roll, c.speed, c.turn, c.race), c.result, 1e-4f)
            << c.roll << " " << c.turn << " " << c.race;
    }
}

// The course with the race sled under the player's start, sunk a little into the snow so
// that the player standing there is above it.
std::shared_ptr<qztest::WorldKitMap> RaceKit() {
    auto kit = CourseKit();
    kit->Spawn(kRaceSled, { static_cast<int32_t>(kPlayerX), -kSledSunk, 300 });
    return kit;
}

// The course left for the igloo and entered again within one visit holds one race sled:
// the map's saved sled comes back in the place of the one its spawn point makes again.
TEST(PeakRaceTest, TheCourseEnteredAgainHoldsOneRaceSled) {
    auto kit = RaceKit();
    auto igloo = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    igloo->Node(qztest::KitEntrance(1, { 0, 0, 0 }));
    qztest::Seams().kitMaps[kPeakMap] = kit;
    qztest::Seams().kitMaps[kIglooMap] = igloo;
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(actor_count_by_id(kRaceSled), 1);
    ASSERT_TRUE(world.ChangeMap(kIglooMap));
    ASSERT_TRUE(world.ChangeMap(kPeakMap));
    EXPECT_EQ(actor_count_by_id(kRaceSled), 1);
}

// The stick a racer holds to win against the racer's rubber band (who speeds up to 780
// while led and slows to 575 while leading, faster than the sled's 700 either way): he
// trails the racer closely, his stick eased off when too near, until the last stretch,
// and then sleds flat out past him to the finish.
constexpr float kTrailing = 200.0f;
constexpr float kLastStretch = 3600.0f;

float TrailingDeflection(float playerZ, float racerZ) {
    if (static_cast<float>(GateZ(kGates)) - playerZ < kLastStretch) {
        return 1.0f;
    }
    const float behind = racerZ - playerZ;
    return behind < kTrailing ? 0.6f : 1.0f;
}

// The player, turned into the walrus as the shaman's spell leaves him, walks from the
// entrance onto the race sled, reads the racer's intro away with A and sleds down the
// course with the stick alone through every gate, overtaking the racer on the last
// stretch.
TEST(PeakRacePadTest, TheWalrusSleddingDownTheCourseFromThePadWinsPieceFortyEight) {
    auto kit = RaceKit();
    kit->Draw(kSledModel);
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    world.game.OnGameThread([] { player_interrupt_transform(kWalrusForm); });
    ASSERT_TRUE(worldtest::StepUntil(world, 200, [] { return player_transform_get_fwd() == kWalrusForm; }));
    ASSERT_TRUE(world.Step(30));
    ASSERT_TRUE(flags_map_get(4)) << "the race-1 sled is available";
    worldtest::PadPlay pad(world);
    const Vec3f sled = { kPlayerX, 0.0f, 300.0f };
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return player_movement_class() == MOVEMENT_CLASS_SLED; }, 600,
        [&pad, sled](int32_t) { pad.SteerAt(sled); }))
        << "the walrus gets on the sled";
    ASSERT_TRUE(worldtest::StepUntil(world, 60, [] { return dialog_is_open(); }));
    EXPECT_EQ(dialog_current_id(), 3075);
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(worldtest::StepUntil(world, 60, [] { return RacerState() == kRacerRacing; }));
    const auto read = worldtest::ReadingTexts(world);
    const float finish = static_cast<float>(kCourseEnd);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return race_state_get() != kRefereeRunning; }, 60 * 30,
        [&pad, &read, finish](int32_t frame) {
            if (dialog_is_open()) {
                read(frame);
                return;
            }
            const Vec3f at = worldtest::PadPlay::Position();
            pad.SteerAt({ kPlayerX, 0.0f, std::min(at.z + 1000.0f, finish) },
                        TrailingDeflection(at.z, Racer()->position.z));
        }))
        << "the race ends";
    ASSERT_TRUE(worldtest::PlayFor(world, 90, read));
    const auto calls = SeamLog::Calls({ "track", "piece" });
    EXPECT_TRUE(Seen(calls, "track(59)")) << "the win jingle";
    EXPECT_TRUE(Seen(calls, "piece(48)"));
    EXPECT_FALSE(Seen(calls, "track(60)"));
    EXPECT_EQ(RacerState(), 10) << "the racer takes his defeat";
}

// Boots the course and starts race 1 the game's way: the player, in the walrus form, gets
// on the race sled and comes sledding while the racer waits; the racer's intro text is
// closed once it shows.
void StartRace(worldtest::WorldRun& world) {
    ASSERT_TRUE(world.Boot());
    worldtest::PutPlayer(world, { kPlayerX, 0.0f, 300.0f });
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(race_state_get(), kRefereeIdle);
    ASSERT_EQ(RacerState(), 1);
    EXPECT_TRUE(flags_map_get(4)) << "the race-1 sled is available";
    world.game.OnGameThread([] { player_interrupt_transform(kWalrusForm); });
    for (int frame = 0; frame < 600 && player_movement_class() != MOVEMENT_CLASS_SLED; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(player_movement_class(), MOVEMENT_CLASS_SLED) << "the sled takes the walrus";
    for (int frame = 0; frame < 30 && dialog_current_id() != 3075; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(dialog_current_id(), 3075);
    EXPECT_EQ(race_state_get(), kRefereeRunning);
    EXPECT_TRUE(level_event_is_running());
    world.game.OnGameThread([] { dialog_close(); });
    for (int frame = 0; frame < 30 && RacerState() != kRacerRacing; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(RacerState(), kRacerRacing);
}

// Steps with the player held at the point until the seam log shows the line (beside
// these cases, PeakRacePadTest sleds the course with the pad).
bool WaitFor(worldtest::WorldRun& world, const std::string& line, Vec3f at, int frames) {
    for (int frame = 0; frame < frames; frame++) {
        if (SeamLog::Count(line) > 0) {
            return true;
        }
        worldtest::PutPlayer(world, at);
        if (!world.Step()) {
            return false;
        }
    }
    return SeamLog::Count(line) > 0;
}

// Beside PeakRacePadTest.TheWalrusSleddingDownTheCourseFromThePadWinsPieceFortyEight, the
// player is moved down the course and the win's text closed by hand, to see the tempo at
// each gap.
TEST(PeakRaceTest, APlayerWhoOvertakesTheRacerWinsPieceFortyEight) {
    worldtest::WorldRun world(RaceKit(), kPeakMap);
    StartRace(world);
    const Vec3f start = { kPlayerX, 0.0f, 300.0f };
    ASSERT_TRUE(WaitFor(world, "dialog(3087)", start, 300)) << "the racer gets three gates ahead";
    EXPECT_EQ(SeamLog::Count("dialog(3086)"), 1u);
    // The player slides down the course at 1800 units a second, past the finish.
    for (float z = start.z; z < static_cast<float>(GateZ(kGates) + 300) && race_state_get() == kRefereeRunning;
         z += 60.0f) {
        worldtest::PutPlayer(world, { kPlayerX, 0.0f, z });
        ASSERT_TRUE(world.Step());
    }
    ASSERT_TRUE(WaitFor(world, "dialog(3079)", { kPlayerX, 0.0f, static_cast<float>(GateZ(kGates) + 300) }, 120));
    world.game.OnGameThread([] { dialog_close(); });
    ASSERT_TRUE(world.Step(20));
    const auto calls = SeamLog::Calls({ "tempo", "track", "piece" });
    const std::vector<std::string> tempos = SeamLog::Calls({ "tempo" });
    ASSERT_GE(tempos.size(), 3u);
    EXPECT_EQ(tempos[1], "tempo(58, 300000)") << "two gates behind";
    EXPECT_EQ(tempos[2], "tempo(58, 266666)") << "three gates behind";
    EXPECT_EQ(tempos.back(), "tempo(58, 333333)") << "back to the normal tempo in the lead";
    EXPECT_TRUE(Seen(calls, "track(59)")) << "the win jingle";
    EXPECT_TRUE(Seen(calls, "piece(48)"));
    EXPECT_FALSE(Seen(calls, "track(60)"));
    EXPECT_EQ(RacerState(), 10) << "the racer takes his defeat";
}

// The player held at the start and the text closed by hand; the pad's lost race is
// PeakRacePadTest's (a player who falls four gates behind from the pad is not played).
TEST(PeakRaceTest, FourGatesBehindStopsThePlayerOnceAndSendsHimBack) {
    worldtest::WorldRun world(RaceKit(), kPeakMap);
    StartRace(world);
    const Vec3f start = { kPlayerX, 0.0f, 300.0f };
    ASSERT_TRUE(WaitFor(world, "dialog(3088)", start, 400)) << "the racer gets four gates ahead";
    world.game.OnGameThread([] { dialog_close(); });
    // The return takes him off the sled and back to the map's start.
    ASSERT_TRUE(world.Step(150));
    Vec3f at;
    world.game.OnGameThread([&at] { player_pos_get(&at); });
    EXPECT_NEAR(at.x, kEntrance.x, 50.0f);
    EXPECT_NEAR(at.z, kEntrance.z, 50.0f);
    EXPECT_EQ(player_movement_class(), 0);
    EXPECT_EQ(SeamLog::Count("dialog(3088)"), 1u) << "told once";
    EXPECT_EQ(SeamLog::Count("dialog(3087)"), 1u);
    EXPECT_FALSE(level_event_is_running()) << "the lost race's return ran";
    EXPECT_EQ(race_state_get(), kRefereeIdle);
}

// Beside PeakRacePadTest, both gate calls are made by hand in one update.
TEST(PeakRaceTest, WhenBothFinishInOneUpdateThePlayerWins) {
    worldtest::WorldRun world(RaceKit(), kPeakMap);
    StartRace(world);
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] {
        race_player_passed_gate(kGates);
        race_racer_passed_gate(kGates);
    });
    ASSERT_TRUE(world.Step(3));
    const auto tracks = SeamLog::Calls({ "track" });
    EXPECT_TRUE(Seen(tracks, "track(59)"));
    EXPECT_FALSE(Seen(tracks, "track(60)"));
    EXPECT_EQ(RacerState(), 10);
}

// Beside PeakRacePadTest, the warp slots are called by hand.
TEST(PeakRaceTest, TheWarpSlotsJumpAndFinishSwitchTheTouchingRacer) {
    worldtest::WorldRun world(RaceKit(), kPeakMap);
    StartRace(world);
    std::vector<int32_t> states;
    for (const int32_t slot : { 73, 73, 74, 74 }) {
        world.game.OnGameThread([slot] { warp_handler_call(slot, nullptr, Racer()->marker); });
        states.push_back(RacerState());
    }
    EXPECT_EQ(states, (std::vector<int32_t> { 7, 4, 8, 8 }));
    world.game.OnGameThread([] { warp_handler_call(73, nullptr, player_marker_get()); });
    EXPECT_EQ(RacerState(), 8) << "a marker without an actor switches nothing";
}

float sLimit = 0.0f;

void Limit(void* record) {
    *static_cast<SpeedArgs*>(record)->speed = sLimit;
}

struct LimitCase {
    const char* name;
    bool secondRace;
    float limit;
    float speed;
};

class PeakSpeedLimitTest : public testing::TestWithParam<LimitCase> {};

// A listener lowers the racer's limit; in race 2 a player outside movement class 6
// still meets the racer at 1200. The second race's start is put in place by hand;
// PeakRacePadTest sleds the first with the pad.
TEST_P(PeakSpeedLimitTest, AListenerChangesTheLimitUnlessRaceTwoIsRunOffTheSled) {
    const LimitCase& c = GetParam();
    sLimit = c.limit;
    worldtest::WorldRun world(RaceKit(), kPeakMap);
    const ListenerID listener =
        EventSystemRegisterListener(PortEventIds::OnTundryRaceSetSpeed, Limit, 0, __FILE__, __LINE__);
    if (c.secondRace) {
        ASSERT_TRUE(world.Boot());
        world.game.OnGameThread([] { puzzlepiece_set(kFirstPieceOfRaceOne, 1); });
        ASSERT_TRUE(world.Step(2));
        world.game.OnGameThread([] {
            // The rematch's yes: the racer's own start of a race.
            tundry_race_start(Racer());
        });
        for (int frame = 0; frame < 30 && dialog_current_id() != 3075; frame++) {
            ASSERT_TRUE(world.Step());
        }
        world.game.OnGameThread([] { dialog_close(); });
        ASSERT_TRUE(world.Step(60));
    } else {
        StartRace(world);
        ASSERT_TRUE(world.Step(10));
    }
    EventSystemUnregisterListener(PortEventIds::OnTundryRaceSetSpeed, listener);
    ASSERT_NE(Racer(), nullptr);
    EXPECT_FLOAT_EQ(Racer()->pathSpeed, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Limits, PeakSpeedLimitTest,
                         testing::Values(LimitCase { "race_one", false, 580.0f, 580.0f },
                                         LimitCase { "race_two_off_the_sled", true, 800.0f, 1200.0f }),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace peak_race_test
