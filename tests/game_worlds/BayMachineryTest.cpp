// The bay's engine machinery: propellers that follow the engine's halves or run and
// stop by turns, spinners, the gears the button switches into their slow-and-full
// cycle, the turning parts and the hums that follow a propeller.
#include "BayWorld.h"
#include "CoopFake.h"

#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bay_machinery_test {

namespace {

using baytest::Find;
using baytest::kEngineRoom;
using baytest::kFrame;

// The actors stand in a row, 400 apart from x -3000, in the order given: { 375, 382 } gives -3000
// and -2600. Several kinds move to a place of their own, as the position checks below show.
std::shared_ptr<qztest::WorldKitMap> RoomWith(const std::vector<int32_t>& actorIds) {
    auto kit = baytest::Wide();
    int32_t x = -3000;
    for (int32_t id : actorIds) {
        kit->Spawn(id, { x, 0, 3000 });
        x += 400;
    }
    return kit;
}

// Degrees per second of one frame's turn of an angle (a turn below -180 or above 180
// degrees wraps).
float Rate(float before, float after) {
    // From 350 to 5 the difference is -345, taken as +15, which at thirty frames a second is a
    // rate of 450. This holds only while an angle turns by less than 180 degrees a frame.
    float turned = after - before;
    if (turned > 180.0f) {
        turned -= 360.0f;
    } else if (turned < -180.0f) {
        turned += 360.0f;
    }
    return turned / kFrame;
}

// The rate of one angle of the actor over frames, frame by frame.
std::vector<float> Rates(worldtest::WorldRun& world, int32_t actorId, float ActorRecord::*angle, int32_t frames) {
    // Measuring moves the world on by that many frames, so two calls in a row cover successive
    // stretches of time.
    std::vector<float> rates;
    for (int32_t frame = 0; frame < frames; frame++) {
        const float before = Find(actorId)->*angle;
        // A failed step ends the measurement with fewer rates than asked for; callers that take
        // back() need at least one.
        if (!world.Step()) {
            break;
        }
        rates.push_back(Rate(before, Find(actorId)->*angle));
    }
    return rates;
}

// A true half is a stopped one: it sets level flag 39 or 40. Each flag takes away half of 500
// degrees per second, so roll is 250 with one set and 0 with both.
struct EngineCase {
    const char* name;
    bool firstHalf;
    bool secondHalf;
    float roll;
};

class BayPropellerTest : public testing::TestWithParam<EngineCase> {};

TEST_P(BayPropellerTest, TheEnginePropellersEaseToTheEnginesShareOfTheirSpeed) {
    const EngineCase& c = GetParam();
    worldtest::WorldRun world(RoomWith({ 375, 382 }), kEngineRoom);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(8 * 30));
    EXPECT_EQ(Find(375)->position.x, 1600.0f);
    EXPECT_NEAR(Rates(world, 375, &ActorRecord::roll, 1).back(), 500.0f, 0.5f);
    world.game.OnGameThread([&c] {
        flags_level_set(39, c.firstHalf ? 1 : 0);
        flags_level_set(40, c.secondHalf ? 1 : 0);
    });
    for (const int32_t id : { 375, 382 }) {
        // 375 is followed for eight seconds, in which 382 slows down too, so one frame is then
        // enough to read 382's settled rate.
        const std::vector<float> rates = Rates(world, id, &ActorRecord::roll, id == 375 ? 8 * 30 : 1);
        EXPECT_NEAR(rates.back(), c.roll, 0.5f) << id;
        for (size_t i = 1; i < rates.size(); i++) {
            // At 75 per second per second the rate may fall by 2.5 a frame, with 0.5 allowed on
            // top. A propeller that dropped from 500 to 250 at once would fail here.
            EXPECT_LE(rates[i - 1] - rates[i], 75.0f * kFrame + 0.5f) << "frame " << i;
        }
    }
    EXPECT_NEAR(overlay8_propeller_speed(Find(382)->marker), c.roll / 500.0f, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Halves, BayPropellerTest,
                         testing::Values(EngineCase { "OneHalfStopped", true, false, 250.0f },
                                         EngineCase { "TheOtherHalfStopped", false, true, 250.0f },
                                         EngineCase { "BothStopped", true, true, 0.0f }),
                         [](const testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

TEST(BayPropellerTest, TheAlternatingPropellersRunAndStopByTurnsHoldingASecond) {
    worldtest::WorldRun world(RoomWith({ 383 }), kEngineRoom);
    ASSERT_TRUE(world.Boot());
    std::vector<float> speeds;
    // About 200 frames up, 30 held, 200 down, 30 at rest and 200 up again put the third hold near
    // frame 660, well within 1000.
    for (int32_t frame = 0; frame < 1000; frame++) {
        ASSERT_TRUE(world.Step());
        speeds.push_back(overlay8_propeller_speed(Find(383)->marker));
    }
    // Runs of frames at full speed and at rest, in order.
    std::vector<std::pair<float, int32_t>> holds;
    for (float speed : speeds) {
        // Speeds in between are dropped, so a dip that came back to full without a stop would
        // lengthen the run before it and fail the check for 30 frames.
        if (speed != 1.0f && speed != 0.0f) {
            continue;
        }
        if (!holds.empty() && holds.back().first == speed) {
            holds.back().second++;
        } else {
            holds.push_back({ speed, 1 });
        }
    }
    ASSERT_GE(holds.size(), 3u) << testing::PrintToString(speeds.size());
    EXPECT_EQ(holds[0].first, 1.0f);
    EXPECT_EQ(holds[1].first, 0.0f);
    EXPECT_EQ(holds[2].first, 1.0f);
    EXPECT_NEAR(holds[0].second, 30, 1);
    EXPECT_NEAR(holds[1].second, 30, 1);
    // Rising and falling take 500 / 75 seconds each.
    const auto firstFull = std::find(speeds.begin(), speeds.end(), 1.0f) - speeds.begin();
    EXPECT_NEAR(firstFull, 500.0f / 75.0f / kFrame, 2.0f);
    // The propeller has made many full turns by now, so this shows that its pitch is wrapped.
    EXPECT_LT(Find(383)->pitch, 360.0f);
}

TEST(BaySpinnerTest, EachSpinnerTurnsItsRollAtItsSpeedAndTheFirstHums) {
    worldtest::WorldRun world(RoomWith({ 379, 380, 381 }), kEngineRoom);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const std::vector<std::pair<int32_t, float>> speeds = { { 379, 40.0f }, { 380, -30.0f }, { 381, 20.0f } };
    for (const auto& [id, speed] : speeds) {
        EXPECT_NEAR(Rates(world, id, &ActorRecord::roll, 1).back(), speed, 0.01f) << id;
    }
    // The kit spawned them at z 3000; the spinners have moved to their own places.
    EXPECT_EQ(Find(379)->position.z, 700.0f);
    EXPECT_EQ(Find(381)->position.z, 300.0f);
    EXPECT_TRUE(worldtest::Seen(qztest::SeamLog::Calls(),
                                "sfx_slot_set_sound(" + std::to_string(Find(379)->local[0]) + ", 159)"));
}

constexpr Vec3f kGearButton = { -3209.95f, 1164.5f, -2649.95f };

// The gears' room with the ledge the gear button stands on.
std::shared_ptr<qztest::WorldKitMap> GearRoom() {
    auto kit = RoomWith({ 443, 444, 446 });
    kit->Floor(kGearButton.x - 300.0f, kGearButton.z - 300.0f, kGearButton.x + 300.0f, kGearButton.z + 300.0f,
               kGearButton.y);
    return kit;
}

class BayGearTest : public testing::Test {
  protected:
    // Called by each test instead of SetUp, so that a test can fill team before the world boots.
    void Boot() {
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(3));
        world.ClearTrace();
    }

    // Declared before world, since members are built in order and destroyed in reverse: the fake
    // is there for the world's whole life.
    worldtest::CoopFake team;
    worldtest::WorldRun world { GearRoom(), kEngineRoom };
};

TEST_F(BayGearTest, TheGearsRunFullUntilTheButtonIsPressedThenSlowAndSpeedUpByTurns) {
    Boot();
    const std::vector<float> before = Rates(world, 443, &ActorRecord::roll, 5 * 30);
    EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](float r) { return std::fabs(r - 360.0f) < 0.5f; }));
    EXPECT_NEAR(Rates(world, 444, &ActorRecord::pitch, 1).back(), 380.0f, 0.5f);
    ASSERT_TRUE(baytest::Pound(world, kGearButton));
    EXPECT_EQ(actor_state_get(Find(446)), 2);
    EXPECT_NEAR(Find(446)->position.y, kGearButton.y - 35.0f, 0.01f);
    ASSERT_TRUE(world.Step(30));
    EXPECT_TRUE(flags_map_get(0));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(0)"));
    // The whole list is compared, so a second message for the same press would fail.
    EXPECT_EQ(team.sent, (std::vector<std::string> { "PUZZLE_STEP(14, 1, 0)" }));
    // Four seconds slowing towards 90 (reached after one at 270 per second per second),
    // four speeding up to 360, and again.
    const std::vector<float> cycle = Rates(world, 443, &ActorRecord::roll, 12 * 30);
    // Twelve seconds hold a slow, a fast and a slow phase. Each spends one second changing and
    // three at its limit, giving 180 frames at 90 and 90 frames at 360.
    const auto low = std::count_if(cycle.begin(), cycle.end(), [](float r) { return std::fabs(r - 90.0f) < 0.5f; });
    const auto high = std::count_if(cycle.begin(), cycle.end(), [](float r) { return std::fabs(r - 360.0f) < 0.5f; });
    EXPECT_NEAR(low, 2 * 3 * 30, 10);
    EXPECT_NEAR(high, 3 * 30, 10);
    EXPECT_NEAR(*std::min_element(cycle.begin(), cycle.end()), 90.0f, 0.5f);
}

TEST_F(BayGearTest, APartnersPressLowersTheButtonAndCyclesTheGears) {
    // The same step 14 that a local press sends, already set when the button first looks.
    team.puzzleBits[{ kEngineRoom, 14 }] = 1;
    Boot();
    EXPECT_EQ(actor_state_get(Find(446)), 2);
    EXPECT_TRUE(world.TraceOf("camera").empty());
    const std::vector<float> cycle = Rates(world, 443, &ActorRecord::roll, 6 * 30);
    EXPECT_NEAR(*std::min_element(cycle.begin(), cycle.end()), 90.0f, 0.5f);
}

TEST(BayTurningPartTest, APartWaitsThenMakesOneFullRollTurnInFourSeconds) {
    worldtest::WorldRun world(RoomWith({ 377 }), kEngineRoom);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Find(377)->roll, 270.0f);
    int32_t waited = 1;
    float start = Find(377)->roll;
    while (actor_state_get(Find(377)) == 1 && waited < 400) {
        start = Find(377)->roll;
        ASSERT_TRUE(world.Step());
        waited++;
    }
    EXPECT_NEAR(waited * kFrame, 6.0f, 0.1f);
    // Starts at 1 because the frame that ended the wait is already in state 2.
    int32_t turning = 1;
    while (actor_state_get(Find(377)) == 2 && turning < 400) {
        ASSERT_TRUE(world.Step());
        turning++;
    }
    EXPECT_NEAR(turning * kFrame, 4.0f, 0.1f);
    // start is the roll of the last waiting frame, so from 270 the turn must end at 630, not
    // wrapped back.
    EXPECT_NEAR(Find(377)->roll - start, 360.0f, 0.01f);
    int32_t sources = 0;
    for (const std::string& line : qztest::SeamLog::Calls()) {
        sources += line.find(", 148)") != std::string::npos && line.rfind("source(", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(sources, 1) << "its mechanism sound for the turn";
}

// The pitch and volume lines the hum of the source of sound 1024 last got.
std::pair<std::string, std::string> LastHum() {
    int32_t index = -1;
    std::pair<std::string, std::string> last;
    for (const std::string& line : qztest::SeamLog::Calls()) {
        int32_t i = 0;
        if (std::sscanf(line.c_str(), "source(%d, 1024)", &i) == 1) {
            index = i;
        } else if (index >= 0 && line.rfind("source_pitch(" + std::to_string(index) + ",", 0) == 0) {
            // The comma after the index keeps source 1 from taking the lines of source 12.
            last.first = line;
        } else if (index >= 0 && line.rfind("source_volume(" + std::to_string(index) + ",", 0) == 0) {
            last.second = line;
        }
    }
    return last;
}

TEST(BayMachineSoundTest, TheHumFollowsItsPropellersSpeed) {
    worldtest::WorldRun world(RoomWith({ 375, 795 }), kEngineRoom);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(8 * 30));
    auto [pitch, volume] = LastHum();
    // Cutting at the first comma drops the source's index, which the test does not fix. At half
    // speed the volume halves, while the pitch goes from 2 to 1.25.
    EXPECT_EQ(pitch.substr(pitch.find(',')), ", 2.000, 2.000)");
    EXPECT_EQ(volume.substr(volume.find(',')), ", 32000, 32000)");
    world.game.OnGameThread([] { flags_level_set(39, 1); });
    ASSERT_TRUE(world.Step(8 * 30));
    std::tie(pitch, volume) = LastHum();
    EXPECT_EQ(pitch.substr(pitch.find(',')), ", 1.250, 1.250)");
    EXPECT_EQ(volume.substr(volume.find(',')), ", 16000, 16000)");
}

TEST(BayMachineSoundTest, WithoutItsPropellerNothingPlays) {
    // 375 is there and turning, so a hum that took just any propeller would be heard.
    worldtest::WorldRun world(RoomWith({ 375, 796 }), kEngineRoom);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(60));
    for (const std::string& line : qztest::SeamLog::Calls()) {
        EXPECT_EQ(line.rfind("source(", 0) == 0 && line.find(", 1024)") != std::string::npos, false) << line;
    }
}

} // namespace

}  // namespace bay_machinery_test
