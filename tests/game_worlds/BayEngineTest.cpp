// The bay's engine: the two switches of the engine room, the fans of the main map that
// show each half stopping, and the engine's timed event with its countdown on item 3.
#include "BayWorld.h"

#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/gamestate.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bay_engine_test {

namespace {

using baytest::kBayMap;
using baytest::kEngineRoom;
using baytest::kFrame;

constexpr int32_t kSwitchId = 374;
constexpr int32_t kFanId = 373;
// Where the switches stand in play. The map nodes lie elsewhere, at x 1500 and -1500 on the
// ground, so the switches move themselves here after they spawn.
constexpr Vec3f kFirstSwitch = { 1600.0f, 804.0f, -2400.0f };
constexpr Vec3f kSecondSwitch = { -1600.0f, 804.0f, -2400.0f };

// The gallery runs 300 beyond both switches: x from -1900 to 1900 and z from -2700 to -2100, at
// height 804. Without it the player would have nothing to stand on when pounding a switch.
std::shared_ptr<qztest::WorldKitMap> EngineRoom() {
    auto kit = baytest::Wide();
    kit->Node(baytest::SpawnWith(kSwitchId, { 1500, 0, -2000 }, 2));
    kit->Node(baytest::SpawnWith(kSwitchId, { -1500, 0, -2000 }, 1));
    // The gallery both switches stand on.
    kit->Floor(kSecondSwitch.x - 300.0f, kSecondSwitch.z - 300.0f, kFirstSwitch.x + 300.0f, kFirstSwitch.z + 300.0f,
               kFirstSwitch.y);
    return kit;
}

// Both fans share one actor id and differ by the value in their node, 28 or 27. As with the
// switches, the tests look for them at their final places and not at the nodes.
std::shared_ptr<qztest::WorldKitMap> FanMap() {
    auto kit = baytest::Wide();
    kit->Node(baytest::SpawnWith(kFanId, { 7000, 0, 500 }, 28));
    kit->Node(baytest::SpawnWith(kFanId, { 7000, 0, -500 }, 27));
    return kit;
}

// The switch or fan of the id nearest the point.
ActorRecord* ActorNear(int32_t actorId, const Vec3f& at) {
    // Distance is taken over x and z alone, so a switch that has sunk by 40 is still found at its
    // raised position. There is no limit on the distance: the result is null when no actor has the
    // id, however far off the nearest one is.
    ActorRecord* best = nullptr;
    float bestDistance = 0.0f;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        const float distance = std::hypot(actor->position.x - at.x, actor->position.z - at.z);
        if (actor_id_of(actor) == actorId && (best == nullptr || distance < bestDistance)) {
            best = actor;
            bestDistance = distance;
        }
    }
    return best;
}

constexpr Vec3f kFirstFan = { 7625.5f, -1950.0f, 300.0f };
constexpr Vec3f kSecondFan = { 7625.5f, -1950.0f, -300.0f };

// The fans' speeds (degrees per second) over frames, each measured from one frame's
// turn of the fan's angle; the first fan's (z 300) and the second's (z -300).
struct FanSpeeds {
    std::vector<float> first;
    std::vector<float> second;
};

float Turned(float before, float after) {
    // The angle falls as a fan turns. At 600 degrees per second and 30 frames a second, one frame
    // turns 20 degrees: from 10 to 350 gives -340, wrapped to 20, and so 600 again. A fan at rest
    // gives 0.
    float turned = before - after;
    if (turned < 0.0f) {
        turned += 360.0f;
    }
    return turned / kFrame;
}

// Ends after the given frames or when the scene leaves the main map. False means that a step
// failed; missing fans just leave the lists short, which the length check in ExpectEasedFall
// catches.
bool WatchFans(worldtest::WorldRun& world, int32_t frames, FanSpeeds& speeds) {
    for (int32_t frame = 0; frame < frames && map_current_id() == kBayMap; frame++) {
        const ActorRecord* first = ActorNear(kFanId, kFirstFan);
        const ActorRecord* second = ActorNear(kFanId, kSecondFan);
        if (first == nullptr || second == nullptr) {
            return world.Step();
        }
        // The angles are copied before the step because it changes the records, and the fans are
        // looked up again afterwards.
        const float a = first->pitch;
        const float b = second->pitch;
        if (!world.Step()) {
            return false;
        }
        // The step itself can change the map, and then there are no fans to measure, so this
        // frame's sample is dropped.
        if (map_current_id() != kBayMap) {
            break;
        }
        speeds.first.push_back(Turned(a, ActorNear(kFanId, kFirstFan)->pitch));
        speeds.second.push_back(Turned(b, ActorNear(kFanId, kSecondFan)->pitch));
    }
    return true;
}

// The speeds fall from one table value to the next by 75 degrees per second per second
// and then hold there.
void ExpectEasedFall(const std::vector<float>& speeds, float from, float to) {
    // front and back need a filled list, and a watch of a few frames would prove nothing. A
    // failure here leaves this helper alone; the calling test goes on.
    ASSERT_GT(speeds.size(), 60u);
    // The first sample may already include one step of easing, 75 / 30 = 2.5, so the tolerance is
    // 3. The last must have settled on the target.
    EXPECT_NEAR(speeds.front(), from, 3.0f);
    EXPECT_NEAR(speeds.back(), to, 0.01f);
    // Counts the frames on which the speed fell. From 600 to 300 at 2.5 a frame takes 120 of them,
    // which leaves part of a 200-frame watch to show the speed holding.
    int32_t falling = 0;
    for (size_t i = 1; i < speeds.size(); i++) {
        const float step = speeds[i - 1] - speeds[i];
        EXPECT_GE(step, -0.01f) << "never faster again, frame " << i;
        EXPECT_LE(step, 75.0f * kFrame + 0.01f) << "never more than the ease, frame " << i;
        if (step > 0.01f) {
            EXPECT_NEAR(step, 75.0f * kFrame, 0.01f) << i;
            falling++;
        }
    }
    // (from - to) / 75 seconds of easing, give or take the last partial step.
    EXPECT_NEAR(falling, (from - to) / 75.0f / kFrame, 1.5f);
}

std::vector<int32_t> ItemValues(const std::vector<std::string>& lines, int32_t item) {
    std::vector<int32_t> values;
    // The comma and space after the number keep item 3 from also matching item 30.
    const std::string prefix = "item(" + std::to_string(item) + ", ";
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            // stoi stops at the closing bracket, so the rest of the line needs no trimming. Values
            // keep the order in which they were traced.
            values.push_back(std::stoi(line.substr(prefix.size())));
        }
    }
    return values;
}

TEST(BayEngineTest, ThePlayerStopsBothHalvesAndTheFansAndTheCountdownFollow) {
    worldtest::WorldRun world(EngineRoom(), kEngineRoom);
    // The first press sends the player to this map, so it has to be registered before then.
    qztest::Seams().kitMaps[kBayMap] = FanMap();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(ActorNear(kSwitchId, kFirstSwitch), nullptr);
    // ActorNear would return the nearest switch even from its spawn node, so the position is
    // checked to show that it has moved into place.
    EXPECT_EQ(ActorNear(kSwitchId, kFirstSwitch)->position.x, kFirstSwitch.x);

    // The first half: pressed, the player watches its fan slow from 600 to 300.
    ASSERT_TRUE(baytest::Pound(world, kFirstSwitch));
    EXPECT_EQ(actor_state_get(ActorNear(kSwitchId, kFirstSwitch)), 2);
    // Flag 3 is the request that the press leaves for the fan scene. The scene clears it and sets
    // flag 39, the lasting record that this half has stopped.
    EXPECT_EQ(flags_level_get(3), 1);
    ASSERT_TRUE(baytest::ArriveOn(world, kBayMap, 120));
    FanSpeeds half;
    ASSERT_TRUE(WatchFans(world, 200, half));
    // Both fans are held to the same fall: one stopped half slows the pair and not a single fan.
    ExpectEasedFall(half.first, 600.0f, 300.0f);
    ExpectEasedFall(half.second, 600.0f, 300.0f);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(9)"));
    ASSERT_TRUE(baytest::ArriveOn(world, kEngineRoom, 120));
    EXPECT_EQ(flags_level_get(3), 0) << "the scene takes the request back";
    EXPECT_EQ(flags_level_get(39), 1);
    EXPECT_EQ(actor_state_get(ActorNear(kSwitchId, kFirstSwitch)), 2) << "it stays down";
    EXPECT_EQ(actor_state_get(ActorNear(kSwitchId, kSecondSwitch)), 1);

    // The second half: both fans come to rest, and the event starts its countdown.
    ASSERT_TRUE(baytest::Pound(world, kSecondSwitch));
    ASSERT_TRUE(baytest::ArriveOn(world, kBayMap, 120));
    // Drops the item lines from the first half, so the countdown read below starts with its first
    // value.
    world.ClearTrace();
    FanSpeeds stopped;
    ASSERT_TRUE(WatchFans(world, 200, stopped));
    ExpectEasedFall(stopped.first, 300.0f, 0.0f);
    ExpectEasedFall(stopped.second, 300.0f, 0.0f);
    ASSERT_TRUE(baytest::ArriveOn(world, kEngineRoom, 120));
    // Three seconds of countdown, enough for a run of falling values.
    ASSERT_TRUE(world.Step(90));
    const std::vector<int32_t> countdown = ItemValues(world.TraceOf("item"), 3);
    ASSERT_FALSE(countdown.empty());
    EXPECT_EQ(countdown.front(), 3899);
    // Read backwards the values must rise, so read forwards none is higher than the one before.
    // Equal neighbours would pass, which is why the last value is also compared with the first.
    EXPECT_TRUE(std::is_sorted(countdown.rbegin(), countdown.rend()));
    EXPECT_LT(countdown.back(), 3899);
    EXPECT_EQ(gamestate_item_get(9), 1);
    EXPECT_EQ(overlay8_event_stage(), 2);
}

// Both halves stopped (as the fans' scenes leave them) on the engine room, and the
// frames until the countdown starts.
bool BothHalvesStopped(worldtest::WorldRun& world) {
    // Sets the two flags directly, which saves playing both fan scenes in tests that are about
    // what follows.
    world.game.OnGameThread([] {
        flags_level_set(39, 1);
        flags_level_set(40, 1);
    });
    // 240 frames are 8 s, more than the 6.5 s that pass before the countdown starts. A step that
    // fails ends the wait early with false.
    for (int frame = 0; frame < 240 && overlay8_event_stage() != 2; frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    return overlay8_event_stage() == 2;
}

TEST(BayEngineTest, TheCountdownStartsSixAndAHalfSecondsAfterBothHalvesStop) {
    worldtest::WorldRun world(EngineRoom(), kEngineRoom);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    world.game.OnGameThread([] { flags_level_set(39, 1); });
    // 300 frames are 10 s, longer than the delay of 6.5 s, so a countdown wrongly started by one
    // half would have shown by now.
    ASSERT_TRUE(world.Step(300));
    EXPECT_EQ(overlay8_event_stage(), 0) << "one half alone starts nothing";
    world.game.OnGameThread([] { flags_level_set(40, 1); });
    int32_t frames = 0;
    // The delay is 195 frames at 30 a second, and the result may be 2 off. The limit of 400 ends
    // the loop if the event does not start.
    while (overlay8_event_stage() != 2 && frames < 400) {
        ASSERT_TRUE(world.Step());
        frames++;
    }
    EXPECT_NEAR(frames, 6.5f / kFrame, 2.0f);
    EXPECT_EQ(gamestate_item_get(9), 1);
}

// Both halves stopped, then the engine room entered again from the main map: its
// switches come up lowered; then the frames until the countdown starts.
bool StoppedAndEnteredAgain(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        flags_level_set(39, 1);
        flags_level_set(40, 1);
    });
    // Leaving and coming back is what lets the switches spawn with the flags already set. The
    // tests that call this then check for state 2 before relying on it.
    if (!world.ChangeMap(kBayMap) || !world.ChangeMap(kEngineRoom)) {
        return false;
    }
    for (int frame = 0; frame < 240 && overlay8_event_stage() != 2; frame++) {
        if (!world.Step()) {
            return false;
        }
    }
    return overlay8_event_stage() == 2;
}

TEST(BayEngineTest, PressingALoweredSwitchDuringTheCountdownStartsItAgain) {
    worldtest::WorldRun world(EngineRoom(), kEngineRoom);
    // An empty map is enough, because the player merely passes through and no fan is looked at.
    qztest::Seams().kitMaps[kBayMap] = baytest::Wide();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_TRUE(StoppedAndEnteredAgain(world));
    ASSERT_EQ(actor_state_get(ActorNear(kSwitchId, kSecondSwitch)), 2);
    // Lowered means 40 below the raised height: 804 - 40 = 764.
    EXPECT_EQ(ActorNear(kSwitchId, kSecondSwitch)->position.y, kSecondSwitch.y - 40.0f);
    // Lets the countdown fall below its starting value, so that a return to 3899 can be told from
    // the first start.
    ASSERT_TRUE(world.Step(60));
    const int32_t before = gamestate_item_get(3);
    ASSERT_LT(before, 3899);
    world.ClearTrace();
    ASSERT_TRUE(baytest::Pound(world, kSecondSwitch));
    const std::vector<int32_t> items = ItemValues(world.TraceOf("item"), 3);
    // Searches the whole trace because frames go on running during the pound, and the item has
    // counted down again by the time Pound returns.
    EXPECT_NE(std::find(items.begin(), items.end(), 3899), items.end()) << testing::PrintToString(items);
    EXPECT_GT(gamestate_item_get(3), before);
    EXPECT_EQ(map_current_id(), kEngineRoom) << "a lowered switch sends no one to the fans";
}

struct EndCase {
    const char* name;
    bool pieceCollected;
    bool dialog;
};

class BayEngineEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(BayEngineEndTest, AtTheCountdownsEndTheEngineRunsAndTheSwitchesRise) {
    const EndCase& c = GetParam();
    worldtest::WorldRun world(EngineRoom(), kEngineRoom);
    qztest::Seams().kitMaps[kBayMap] = baytest::Wide();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([&c] { puzzlepiece_set(87, c.pieceCollected ? 1 : 0); });
    ASSERT_TRUE(world.Step(3));
    ASSERT_TRUE(StoppedAndEnteredAgain(world));
    ASSERT_EQ(actor_state_get(ActorNear(kSwitchId, kFirstSwitch)), 2);
    // Cuts the countdown to its last moments. The 60 frames that follow cover both its end and the
    // switches rising.
    world.game.OnGameThread([] { gamestate_item_set(3, 20); });
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(overlay8_event_stage(), 0);
    EXPECT_EQ(flags_level_get(39), 0);
    EXPECT_EQ(flags_level_get(40), 0);
    EXPECT_EQ(gamestate_item_get(9), 0);
    // The trace is not cleared in this test, so with the piece collected the line must be absent
    // from the whole run, not just from the ending.
    EXPECT_EQ(worldtest::Seen(world.TraceOf("dialog"), "dialog(2973)"), c.dialog);
    EXPECT_EQ(actor_state_get(ActorNear(kSwitchId, kFirstSwitch)), 1);
    EXPECT_EQ(actor_state_get(ActorNear(kSwitchId, kSecondSwitch)), 1);
    // Back at 804 from the lowered 764; the state alone would not show that the switch had moved.
    EXPECT_EQ(ActorNear(kSwitchId, kSecondSwitch)->position.y, kSecondSwitch.y) << "risen back";
}

INSTANTIATE_TEST_SUITE_P(Ends, BayEngineEndTest,
                         testing::Values(EndCase { "PieceStillOut", false, true },
                                         EndCase { "PieceCollected", true, false }),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Separates two endings: a countdown that runs out returns the event to stage 0, while leaving the
// level puts it in stage 4, where it stays until the engine room is entered again.
TEST(BayEngineTest, LeavingTheLevelDuringTheCountdownEndsTheEventUntilTheWorldIsReset) {
    worldtest::WorldRun world(EngineRoom(), kEngineRoom);
    qztest::Seams().kitMaps[baytest::kOtherWorldMap] = baytest::Wide();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_TRUE(BothHalvesStopped(world));
    world.ClearTrace();
    ASSERT_TRUE(world.ChangeMap(baytest::kOtherWorldMap));
    EXPECT_EQ(overlay8_event_stage(), 4);
    EXPECT_EQ(gamestate_item_get(9), 0);
    // Three seconds in the other world, in which neither the closing dialog may appear nor the
    // stage change.
    ASSERT_TRUE(world.Step(90));
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("dialog"), "dialog(2973)"));
    EXPECT_EQ(overlay8_event_stage(), 4);
    ASSERT_TRUE(world.ChangeMap(kEngineRoom));
    EXPECT_EQ(overlay8_event_stage(), 0) << "a new visit resets the world";
}

// The counterpart of leaving the level: the main map belongs to the same level as the engine room,
// so the event stays in stage 2 and item 9 stays set.
TEST(BayEngineTest, WithinTheLevelTheCountdownGoesOnAcrossMaps) {
    worldtest::WorldRun world(EngineRoom(), kEngineRoom);
    qztest::Seams().kitMaps[kBayMap] = baytest::Wide();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_TRUE(BothHalvesStopped(world));
    ASSERT_TRUE(world.ChangeMap(kBayMap));
    EXPECT_EQ(overlay8_event_stage(), 2);
    EXPECT_EQ(gamestate_item_get(9), 1);
}

} // namespace

}  // namespace bay_engine_test
