// The valley's flag-driven kinds: the timed door counts the seconds its listeners leave
// (kept to what its counter holds), the rising door's rise and stay, the drop gate that
// closes behind a player entering by entrance 7, and the countdown starters.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/ch/creaturekit.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace desert_doors_test {

namespace {

using deserttest::kPyramidMap;
using deserttest::kValleyMap;

constexpr int32_t kTimedDoor = 322;
constexpr int32_t kRisingDoor = 323;
constexpr int32_t kDropGate = 501;
constexpr int32_t kTimedDoorSwitch = 324;
constexpr int32_t kTimedDoorSwitchModel = 983;

// Empty means the listener leaves the event's seconds as they came. It is a file-level variable
// because the listener is a plain function that receives only the event record, and TearDown
// empties it so that one case's request does not reach the next.
std::optional<int32_t> sAskedSeconds;

// The answer goes back through the record's seconds pointer, and nothing is limited here: a case
// may ask for 50 or -5, and the limits it then checks are the game's own.
void AskSeconds(void* record) {
    auto* args = static_cast<WaterPyramidTimerArgs*>(record);
    if (sAskedSeconds) {
        *args->seconds = *sAskedSeconds;
    }
}

// Each kind stands well apart from the others. The gate's spawn height of 500 matters, since the
// drop gate cases compare it with a lowered height of 200. Ids 319 and 326 are the ones
// kLiftSwitch and kRisingDoorSwitch name further down.
std::shared_ptr<qztest::WorldKitMap> Doors() {
    auto kit = deserttest::Wide();
    kit->Spawn(kTimedDoor, { 1000, 0, 1000 });
    kit->Spawn(kRisingDoor, { 2000, 0, 1000 });
    kit->Spawn(kDropGate, { 3000, 500, 1000 });
    kit->Spawn(319, { 1000, 0, 2000 });
    kit->Spawn(326, { 2000, 0, 2000 });
    return kit;
}

class DesertDoorsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Registered for every case, even those that ask for nothing; the returned id has to be
        // kept because unregistering needs it.
        mListener = EventSystemRegisterListener(PortEventIds::OnWaterPyramidTimer, AskSeconds, 0, __FILE__, __LINE__);
    }
    void TearDown() override {
        EventSystemUnregisterListener(PortEventIds::OnWaterPyramidTimer, mListener);
        sAskedSeconds.reset();
    }

    // The kit has to be in kitMaps before the change of map that loads it. The trace is cleared
    // last, so a case finds only what happened after the arrival. A failed ASSERT here leaves this
    // helper alone, and the calling case runs on, which is one reason the cases check their actors
    // for null.
    void Enter(int32_t entrance = 1) {
        qztest::Seams().kitMaps[kPyramidMap] = Doors();
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.ChangeMap(kPyramidMap, entrance));
        world.ClearTrace();
    }

    // The switch's flag set by hand (beside these cases, WalkingIntoItsSwitchOpensTheTimedDoor
    // and DesertRisingDoorPadTest work the switches from the pad).
    void SetFlag(int32_t flag) {
        world.game.OnGameThread([flag] { flags_map_set(flag, 1); });
    }

    ActorRecord* Find(int32_t id) { return actor_find_by_id(id); }

    // Built afresh for each case but not booted, so a case can still set up maps or listener
    // answers before it calls Boot.
    worldtest::WorldRun world { deserttest::Wide(), kValleyMap };
    uint64_t mListener = 0;
};

// The player walks from his entrance into the timed door's switch: the door swings open
// for its 25 seconds, the HUD counting them, and shuts again once he has walked back off
// the switch (standing on it presses it again).
TEST_F(DesertDoorsTest, WalkingIntoItsSwitchOpensTheTimedDoorForItsCountdown) {
    auto kit = Doors();
    kit->Spawn(kTimedDoorSwitch, { -3000, 0, 800 });
    kit->Draw(kTimedDoorSwitchModel);
    qztest::Seams().kitMaps[kPyramidMap] = kit;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.ChangeMap(kPyramidMap, 1));
    ActorRecord* door = Find(kTimedDoor);
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(actor_state_get(door), 1);
    worldtest::PadPlay pad(world);
    // The steering point lies 100 beyond the switch at z 800, so the player walks over it and does
    // not stop at its edge. The wait ends on any state other than 1, and the next check pins it to
    // 6.
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [door] { return actor_state_get(door) != 1; }, 600,
        [&pad](int32_t) { pad.SteerAt({ -3000.0f, 0.0f, 900.0f }); }))
        << "the switch's touch opens the door";
    EXPECT_EQ(actor_state_get(door), 6);
    world.game.OnGameThread([] {
        EXPECT_TRUE(flags_map_get(5));
        EXPECT_EQ(gamestate_item_get(6), 1) << "the HUD counts";
    });
    ASSERT_TRUE(pad.WalkTo({ -3000.0f, 0.0f, 300.0f }));
    // The door's states run 1 shut, 6 swinging open, 7 open with pitch at 90, 8 closing, then 1
    // again.
    ASSERT_TRUE(worldtest::StepUntil(world, 200, [door] { return actor_state_get(door) == 7; }));
    EXPECT_FLOAT_EQ(door->pitch, 90.0f);
    // The open time is counted at 24 frames to the second, so 25 seconds are 600 frames; the 10
    // more are slack for frames already spent around the wait.
    ASSERT_TRUE(worldtest::StepUntil(world, 25 * 24 + 10, [door] { return actor_state_get(door) == 8; }))
        << "its 25 seconds run out";
    ASSERT_TRUE(worldtest::StepUntil(world, 90, [door] { return actor_state_get(door) == 1; }));
    world.game.OnGameThread([] { EXPECT_FALSE(flags_map_get(5)); });
}

// One request and its result: asked is what the listener writes, empty for no answer, and seconds
// is what door and HUD must then both count.
struct TimerCase {
    const char* name;
    std::optional<int32_t> asked;
    int32_t seconds;
};

class DesertTimedDoorTest : public DesertDoorsTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(DesertTimedDoorTest, TheDoorAndTheHudCountTheSameSeconds) {
    const TimerCase& c = GetParam();
    // Set before the flag, because the event that asks for the seconds is raised when the door
    // starts to open.
    sAskedSeconds = c.asked;
    Enter();
    SetFlag(5);
    ASSERT_TRUE(world.Step());
    ActorRecord* door = Find(kTimedDoor);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(actor_state_get(door), 6);
    // The door counts 24 to the second: the preset 25 gives 600 and the longest, 42, gives 1008. A
    // request for 50 must also give 1008, not 1200, and requests for 0 or -5 give 24.
    EXPECT_EQ(creature::Countdown(door), c.seconds * 24);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("event"), "event(OnWaterPyramidTimer)"));
    world.game.OnGameThread([&c] {
        // The HUD's item counts 60 to the second, unlike the door's 24, and has already lost one
        // by this check: 25 seconds read 1499.
        EXPECT_EQ(gamestate_item_get(0), c.seconds * 60 - 1);
        EXPECT_EQ(gamestate_item_get(6), 1);
    });
    // Swinging open, then open for the counted frames, then closing.
    int32_t frames = 0;
    // The swing's length is not under test, so it is stepped through with a limit of 200 frames; a
    // door that never opens then fails the check below and does not hang the run.
    while (actor_state_get(door) != 7 && frames < 200) {
        ASSERT_TRUE(world.Step());
        frames++;
    }
    ASSERT_EQ(actor_state_get(door), 7);
    EXPECT_FLOAT_EQ(door->pitch, 90.0f);
    // Stops one frame short to pin the exact end: with 1 second the door is still open after 23
    // frames and closing after the 24th.
    ASSERT_TRUE(world.Step(c.seconds * 24 - 1));
    EXPECT_EQ(actor_state_get(door), 7);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(actor_state_get(door), 8);
    ASSERT_TRUE(world.Step(61));
    EXPECT_EQ(actor_state_get(door), 1);
    world.game.OnGameThread([] { EXPECT_FALSE(flags_map_get(5)); });
}

// The cases cover no answer, the largest value that passes unchanged, one above it, and zero and a
// negative value, which both become 1 second.
INSTANTIATE_TEST_SUITE_P(Seconds, DesertTimedDoorTest,
                         testing::Values(TimerCase { "Preset", std::nullopt, 25 }, TimerCase { "Longest", 42, 42 },
                                         TimerCase { "TooLong", 50, 42 }, TimerCase { "None", 0, 1 },
                                         TimerCase { "Negative", -5, 1 }),
                         [](const testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

constexpr int32_t kRisingDoorSwitch = 326;
constexpr int32_t kRisingDoorSwitchModel = 994;
constexpr int32_t kFlightPad = 228;
constexpr int32_t kFlightPadModel = 1162;
constexpr int32_t kFlight = 36;

// The look's angle below the horizon (degrees).
float DownAngle(const Vec3f& v) {
    return std::atan2(-v.y, std::max(std::hypot(v.x, v.z), 1.0f)) * 180.0f / float(M_PI);
}

// One frame of flight at point: the stick turns the player toward it (R held for a sharp
// turn) and tips the nose until the camera's look, along which a dive rushes, meets it;
// then B dives. True when the dive began.
bool FlyAt(worldtest::PadPlay& pad, const Vec3f& point, bool& stalled) {
    const Vec3f at = worldtest::PadPlay::Position();
    Vec3f look;
    viewport_look_dir_get(&look);
    // Splits the way to the point into the part along the look and the part across it. The length
    // of the second part is how far a straight dive would pass from the point, which holds for a
    // look of unit length.
    const Vec3f to = { point.x - at.x, point.y - at.y, point.z - at.z };
    const float along = to.x * look.x + to.y * look.y + to.z * look.z;
    const Vec3f off = { to.x - along * look.x, to.y - along * look.y, to.z - along * look.z };
    const float miss = std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z);
    // All three conditions must hold. A point 1000 ahead and 40 off the line starts the dive; one
    // 60 off, or only 200 ahead, gets another frame of steering.
    if (along > 300.0f && along < 2500.0f && miss < 50.0f) {
        // The result is true even if the hold failed, so the caller has to look at stalled before
        // it trusts the dive.
        stalled = !pad.Hold(PAD_BIT_B, 2);
        return true;
    }
    // Brings the difference into -180 to 180, so the player turns the short way: a target yaw of
    // 350 with a facing of 10 gives 340, then 880, 160 after the remainder, and at last -20.
    const float turn = std::fmod(vec3f_yaw_to(&at, &point) - worldtest::PadPlay::Facing() + 540.0f, 360.0f) - 180.0f;
    // The stick works against the sign of the turn and is full from 20 degrees: a turn of 10 gives
    // -0.5.
    const float x = std::clamp(-turn / 20.0f, -1.0f, 1.0f);
    const uint16_t sharp = std::fabs(turn) > 30.0f ? PAD_BIT_R : 0;
    // The nose is left level during a sharp turn. Otherwise a target 4 degrees lower than the look
    // gives 0.5, and the climb is held to -0.4 while the descent may use the full stick.
    const float y = std::fabs(turn) < 30.0f ? std::clamp((DownAngle(to) - DownAngle(look)) / 8.0f, -0.4f, 1.0f) : 0.0f;
    stalled = !pad.Hold(sharp, 1, x, y);
    return false;
}

// The rising door's switch answers the flying attack alone: the player, taught to fly and
// carrying feathers as a save there would, takes off from a flight pad, dives into the
// switch and sees the door rise.
TEST(DesertRisingDoorPadTest, ADiveIntoItsSwitchRaisesTheRisingDoor) {
    auto kit = deserttest::Wide();
    kit->Spawn(kRisingDoor, { 2000, 0, 1000 });
    kit->Spawn(kRisingDoorSwitch, { -3000, 0, 2200 }).Draw(kRisingDoorSwitchModel);
    kit->Spawn(kFlightPad, { -3000, 0, 700 }).Draw(kFlightPadModel);
    worldtest::WorldRun world(kit, kPyramidMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { gamestate_item_set(ITEM_RED_FEATHERS, 20); });
    ASSERT_TRUE(world.Step(2));
    ActorRecord* door = actor_find_by_id(kRisingDoor);
    ASSERT_NE(door, nullptr);
    const float rest = door->position.y;
    worldtest::PadPlay pad(world);
    // A pound on the switch leaves it be.
    ASSERT_TRUE(pad.WalkTo({ -3000.0f, 0.0f, 1950.0f }, 25.0f));
    ASSERT_TRUE(pad.PoundOnto({ -3000.0f, 0.0f, 2200.0f }));
    ASSERT_TRUE(pad.Idle(20));
    // Checked before the flight, so that the flag found set later can be put down to the dive and
    // not to the pound.
    EXPECT_FALSE(flags_map_get(6)) << "a pound works the switch";
    // A walk onto the flight pad, and A.
    ASSERT_TRUE(pad.WalkTo({ -3000.0f, 0.0f, 700.0f }, 25.0f));
    ASSERT_TRUE(pad.Idle(4));
    ASSERT_TRUE(pad.Press(PAD_BIT_A));
    ASSERT_TRUE(worldtest::StepUntil(world, 120, [] { return worldtest::PadPlay::State() == kFlight; }))
        << "no flight; state " << worldtest::PadPlay::State();
    const Vec3f target = { -3000.0f, 30.0f, 2200.0f };
    bool dove = false;
    bool stalled = false;
    // Ends on a dive, a stall or 600 frames. The stall is checked first below, because FlyAt can
    // report a dive and a stall in the same frame.
    for (int32_t frame = 0; frame < 600 && !dove && !stalled; frame++) {
        dove = FlyAt(pad, target, stalled);
    }
    ASSERT_FALSE(stalled);
    ASSERT_TRUE(dove) << "no dive at the switch";
    EXPECT_EQ(actor_state_get(door), 1) << "the door waits for the switch";
    ASSERT_TRUE(worldtest::StepUntil(world, 120, [] { return flags_map_get(6) != 0; }))
        << "the dive missed the switch; player at " << worldtest::PadPlay::Position().x << " "
        << worldtest::PadPlay::Position().y << " " << worldtest::PadPlay::Position().z;
    ASSERT_TRUE(worldtest::StepUntil(world, 30, [door] { return actor_state_get(door) == 6; }));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(43)"));
    ASSERT_TRUE(worldtest::StepUntil(world, 150, [door] { return actor_state_get(door) == 7; }));
    EXPECT_GE(door->position.y, rest + 210.0f) << "risen";
}

// The switch's flag set by hand; beside it DesertRisingDoorPadTest dives into the switch.
TEST_F(DesertDoorsTest, TheRisingDoorRisesStaysUpFifteenSecondsAndSinksBack) {
    Enter();
    ActorRecord* door = Find(kRisingDoor);
    ASSERT_NE(door, nullptr);
    const float rest = door->position.y;
    SetFlag(6);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(actor_state_get(door), 6);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(43)"));
    ASSERT_TRUE(world.Step(117));
    // One frame to start and 117 more to rise. The 450 frames after that are the fifteen seconds
    // at 30 to the second, not the timed door's 24, and 118 bring it down.
    EXPECT_EQ(actor_state_get(door), 7);
    EXPECT_GE(door->position.y, rest + 210.0f);
    ASSERT_TRUE(world.Step(450));
    EXPECT_EQ(actor_state_get(door), 8);
    ASSERT_TRUE(world.Step(118));
    EXPECT_EQ(actor_state_get(door), 1);
    EXPECT_FLOAT_EQ(door->position.y, rest);
    world.game.OnGameThread([] { EXPECT_FALSE(flags_map_get(6)); });
}

TEST_F(DesertDoorsTest, TheDropGateClosesBehindEntranceSevenInThirtyFrames) {
    Enter(7);
    ActorRecord* gate = Find(kDropGate);
    ASSERT_NE(gate, nullptr);
    // The change of map ran a few of the thirty frames already.
    const int32_t left = creature::Countdown(gate);
    ASSERT_EQ(actor_state_get(gate), 8);
    ASSERT_GT(left, 20);
    // The gate starts 130 above its lowered height of 200 and drops 130 / 30 a frame. With 26
    // frames left, 4 have run, and it should stand at 330 - 17.33 = 312.67.
    EXPECT_FLOAT_EQ(gate->position.y, 200.0f + 130.0f - (30 - left) * 4.3333335f);
    ASSERT_TRUE(world.Step(left - 1));
    EXPECT_EQ(actor_state_get(gate), 8);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(actor_state_get(gate), 1);
    EXPECT_FLOAT_EQ(gate->position.y, 200.0f) << "back at its lowered place";
    EXPECT_FLOAT_EQ(gate->position.z, 1000.0f);
}

TEST_F(DesertDoorsTest, TheDropGateStandsFullHeightAtTheLastWaterStep) {
    qztest::Seams().kitMaps[kPyramidMap] = Doors();
    ASSERT_TRUE(world.Boot());
    // Written after the boot and before the change of map, so the progress is in place when the
    // gate is set up. The gate then keeps its spawn height of 500.
    world.game.OnGameThread([] { flags_progress_write_bits(248, 3, 2); });
    ASSERT_TRUE(world.ChangeMap(kPyramidMap, 1));
    ASSERT_NE(Find(kDropGate), nullptr);
    EXPECT_FLOAT_EQ(Find(kDropGate)->position.y, 500.0f);
}

struct StarterCase {
    int32_t flag;
    int32_t seconds;
};

class DesertStarterTest : public DesertDoorsTest, public testing::WithParamInterface<StarterCase> {};

TEST_P(DesertStarterTest, AFlagStartsTheCountdownOncePerSetting) {
    const StarterCase& c = GetParam();
    Enter();
    SetFlag(c.flag);
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([&c] {
        // Flag 3 must start 10 seconds, read as 599, and flag 6 must start 21, read as 1259.
        EXPECT_EQ(gamestate_item_get(0), c.seconds * 60 - 1);
        EXPECT_EQ(gamestate_item_get(6), 1);
        // The HUD's item is cleared by hand while the flag stays set, so a second start would show
        // as a 1 in the check below.
        gamestate_item_set(6, 0);
    });
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] { EXPECT_EQ(gamestate_item_get(6), 0) << "not again while the flag stays"; });
}

INSTANTIATE_TEST_SUITE_P(Starters, DesertStarterTest, testing::Values(StarterCase { 3, 10 }, StarterCase { 6, 21 }),
                         [](const testing::TestParamInfo<StarterCase>& info) {
                             // The names must differ within the suite, so a second case for the
                             // same flag would need more than the flag in its name.
                             return "Flag" + std::to_string(info.param.flag);
                         });

} // namespace

namespace {

constexpr int32_t kLift = 320;
constexpr int32_t kLiftSwitch = 319;
constexpr int32_t kLiftSwitchModel = 1024;

// The lift at the start of a path that does not loop.
std::shared_ptr<qztest::WorldKitMap> LiftMap() {
    auto kit = deserttest::Wide();
    kit->Spawn(kLift, { 0, 0, 1000 });
    // The last node names 0 as its next and lies 400 away from the first, so the path has a real
    // end and does not close on its start.
    kit->Node(qztest::KitPathNode(1, 2, { 0, 0, 1000 }))
        .Node(qztest::KitPathNode(2, 3, { 0, 0, 1200 }))
        .Node(qztest::KitPathNode(3, 0, { 0, 0, 1400 }));
    return kit;
}

// The player pounds the lift's switch from the pad: the lift rides its path to the end.
TEST(DesertLiftTest, APoundOnItsSwitchSendsTheLiftToThePathsEnd) {
    auto kit = LiftMap();
    kit->Spawn(kLiftSwitch, { -3000, 0, 800 });
    kit->Draw(kLiftSwitchModel);
    worldtest::WorldRun world(kit, kValleyMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(2));
    ActorRecord* lift = actor_find_by_id(kLift);
    ASSERT_NE(lift, nullptr);
    const float start = lift->pathProgress;
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ -3000.0f, 0.0f, 600.0f }, 20.0f, 900));
    ASSERT_TRUE(pad.Idle(10));
    ASSERT_TRUE(pad.PoundOnto({ -3000.0f, 0.0f, 800.0f }));
    ASSERT_TRUE(worldtest::StepUntil(world, 10, [] { return flags_map_get(4) != 0; })) << "moving";
    // Flag 3 would also read clear if it had never been set, so this wait alone proves no ride;
    // flag 4 seen before it and the progress past 0.9 after it do. The limit is 1800 frames.
    ASSERT_TRUE(worldtest::StepUntil(world, 60 * 30, [] { return flags_map_get(3) == 0; }))
        << "map flag 3 cleared at the path's end";
    EXPECT_GT(lift->pathProgress, 0.9f);
    EXPECT_GT(lift->pathProgress, start);
}

// Beside APoundOnItsSwitchSendsTheLiftToThePathsEnd, the switch's flag is set by hand.
TEST(DesertLiftTest, TheRideEndsAtTheEndOfAPathThatDoesNotLoop) {
    worldtest::WorldRun world(LiftMap(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ActorRecord* lift = actor_find_by_id(kLift);
    ASSERT_NE(lift, nullptr);
    // The log already holds the calls made since the boot, so the search for the script starts at
    // this length and cannot match an earlier one.
    const size_t start = qztest::SeamLog::Calls().size();
    world.game.OnGameThread([] { flags_map_set(3, 1); });
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] { EXPECT_TRUE(flags_map_get(4)) << "moving"; });
    // One copy is kept so that both ends of the search belong to the same container.
    const auto calls = qztest::SeamLog::Calls();
    EXPECT_NE(std::find(calls.begin() + static_cast<std::ptrdiff_t>(start), calls.end(), "script(1)"), calls.end());
    bool ended = false;
    for (int32_t frame = 0; frame < 60 * 30 && !ended; frame++) {
        ASSERT_TRUE(world.Step());
        // The loop's condition reads ended straight after this, which relies on the call having
        // run its function by the time it returns.
        world.game.OnGameThread([&ended] { ended = !flags_map_get(3); });
    }
    EXPECT_TRUE(ended) << "map flag 3 cleared at the path's end";
    world.game.OnGameThread([] { EXPECT_FALSE(flags_map_get(4)); });
    EXPECT_GT(lift->pathProgress, 0.9f);
}

} // namespace

}  // namespace desert_doors_test
