// The cutscene triggers: a trigger on a path carries the camera along it and hands it
// back at the path's end; the flags and entrances that keep a trigger from running,
// and the two rooms whose flights lock the player.
#include "CutsceneWorld.h"

#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

namespace cutscene_trigger_test {

namespace {

using cutscenetest::kBoardRoomMap;
using cutscenetest::kCutsceneMap;
using cutscenetest::kDiningRoomMap;
using cutscenetest::kMountainMap;
using cutscenetest::kPathEnd;
using cutscenetest::kPathStart;
using cutscenetest::TriggerMap;

// Upper limit for a flight: one that never finishes leaves ended false instead of hanging the
// test.
constexpr int32_t kFrames = 300;

// The three lists grow together, so index i is the same frame in each. ended is set only when the
// trigger disappears, not when a step fails or the frames run out.
struct Flight {
    std::vector<Vec3f> views;
    std::vector<Vec3f> trigger;
    std::vector<int32_t> modes;
    bool ended = false;
};

// Runs until the trigger of kind is gone, recording after every frame it flew the
// view, the trigger's position and the camera mode.
Flight Fly(worldtest::WorldRun& world, int32_t kind) {
    Flight flight;
    for (int frame = 0; frame < kFrames; frame++) {
        if (!world.Step()) {
            break;
        }
        const ActorRecord* trigger = actor_find_by_id(kind);
        // Tested before anything is recorded, so the last entry of each list is the last frame on
        // which the trigger still existed. The camera's state after the flight is therefore read
        // from the game, not from the lists.
        if (trigger == nullptr) {
            flight.ended = true;
            break;
        }
        Vec3f view;
        viewport_position_get(&view);
        flight.views.push_back(view);
        flight.trigger.push_back(trigger->position);
        flight.modes.push_back(camera_get_mode());
    }
    return flight;
}

TEST(CutsceneTriggerTest, TheCameraFliesThePathAndComesBack) {
    worldtest::WorldRun world(TriggerMap(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_NE(actor_find_by_id(102), nullptr) << "the trigger waits on its path";
    const Flight flight = Fly(world, 102);
    ASSERT_TRUE(flight.ended);
    // Rules out a flight that ends almost at once, and makes front() and back() below valid.
    ASSERT_GE(flight.views.size(), 10u);
    // The view rides with the trigger from the path's start to its end.
    for (size_t i = 0; i < flight.modes.size(); i++) {
        EXPECT_EQ(flight.modes[i], CAMERA_MODE_NONE) << "frame " << i;
        // Exact equality on purpose: the view has to sit on the trigger's own position, not merely
        // near it.
        EXPECT_EQ(flight.views[i].x, flight.trigger[i].x) << "frame " << i;
        EXPECT_EQ(flight.views[i].y, flight.trigger[i].y) << "frame " << i;
        EXPECT_EQ(flight.views[i].z, flight.trigger[i].z) << "frame " << i;
    }
    // Some slack, because the first recorded frame comes after a step along the path: anything
    // from -170 to -130 passes for a start at -150.
    EXPECT_NEAR(flight.views.front().x, kPathStart.x, 20.0f);
    EXPECT_NEAR(flight.views.back().x, kPathEnd.x, 20.0f);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_DYNAMIC);
    EXPECT_EQ(camera_controller_kind(), 15);
    // Map flag 4 is what tells the two endings apart: it stays clear here, where the camera goes
    // back to dynamic, and is set in the board room, where the mode stays at none.
    EXPECT_FALSE(flags_map_get(4));
    EXPECT_EQ(player_lock_kind_get(), 0) << "a flight elsewhere does not lock the player";
}

TEST(CutsceneTriggerTest, AFlightOnTheBoardRoomLeavesTheCameraToItsHost) {
    worldtest::WorldRun world(TriggerMap(), kBoardRoomMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step());
    ASSERT_NE(actor_find_by_id(102), nullptr);
    // Read before Fly, since the lock lasts only as long as the flight and is back to 0 once the
    // trigger has gone.
    EXPECT_EQ(player_lock_kind_get(), 2) << "the player waits out the flight";
    const Flight flight = Fly(world, 102);
    ASSERT_TRUE(flight.ended);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_NONE);
    EXPECT_TRUE(flags_map_get(4));
    EXPECT_EQ(player_lock_kind_get(), 0);
    EXPECT_FALSE(flags_progress_get(244)) << "the host sets the board room's flag, not the trigger";
}

TEST(CutsceneTriggerTest, TheBoardRoomsFlightIsOverOnceItsFlagIsSet) {
    worldtest::WorldRun world(cutscenetest::Flat(), kMountainMap);
    qztest::Seams().kitMaps[kBoardRoomMap] = TriggerMap();
    ASSERT_TRUE(world.Boot());
    // Set on another map before the board room loads, so the trigger meets the flag on its first
    // chance to run. The checks follow the map change without a further step.
    world.game.OnGameThread([] { flags_progress_set(244, 1); });
    ASSERT_TRUE(world.ChangeMap(kBoardRoomMap));
    EXPECT_EQ(actor_find_by_id(102), nullptr);
    EXPECT_EQ(player_lock_kind_get(), 0);
    EXPECT_FALSE(flags_map_get(4));
}

// The progress flag and not the trigger's own state prevents the replay: it is set when the flight
// starts, so even a flight cut short by leaving the room counts as played.
TEST(CutsceneTriggerTest, TheDiningRoomsFlightPlaysOncePerSave) {
    worldtest::WorldRun world(TriggerMap(), kDiningRoomMap);
    qztest::Seams().kitMaps[kMountainMap] = cutscenetest::Flat();
    ASSERT_TRUE(world.Boot());
    // Still clear after Boot and set after one step, which places the change at the trigger's
    // first running frame.
    EXPECT_FALSE(flags_progress_get(29));
    ASSERT_TRUE(world.Step());
    ASSERT_NE(actor_find_by_id(102), nullptr);
    EXPECT_TRUE(flags_progress_get(29)) << "set as the flight starts";
    EXPECT_EQ(player_lock_kind_get(), 2);
    // Left during the flight: the lock goes with the map, the flight does not replay.
    ASSERT_TRUE(world.ChangeMap(kMountainMap));
    ASSERT_TRUE(world.ChangeMap(kDiningRoomMap));
    EXPECT_EQ(actor_find_by_id(102), nullptr);
}

TEST(CutsceneTriggerTest, APathParameterPastItsEndEndsTheFlight) {
    worldtest::WorldRun world(TriggerMap(), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // The flight must be under way first; otherwise the dynamic mode at the end could simply be
    // the mode the map began with.
    ASSERT_EQ(camera_get_mode(), CAMERA_MODE_NONE);
    // Held by a wait beyond the path's end, where the path step leaves it.
    world.game.OnGameThread([] {
        ActorRecord* trigger = actor_find_by_id(102);
        // Past 1, the end of the path, with a wait that keeps the path step from finishing the
        // trigger. What ends the flight must then be a check on the progress value itself.
        trigger->pathProgress = 1.2f;
        trigger->pathWait = 1.0f;
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(102), nullptr);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_DYNAMIC);
}

// Which triggers run: the flags that hold every trigger back, and the entrance a
// trigger names (50 for any).
struct RunCase {
    // Becomes part of the test's name, for which gtest accepts only letters, digits and
    // underscores.
    const char* name;
    // 0 sets no flag.
    int32_t globalFlag;
    // 0 means that the value is worked out from sameEntry; any other number goes to the trigger as
    // it is.
    int32_t spawnValue;
    // Read only when spawnValue is 0: true gives the trigger 1, the entrance the player uses, and
    // false gives 3.
    bool sameEntry;
    bool runs;
};

class CutsceneTriggerRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(CutsceneTriggerRunTest, FlagsAndEntrancesDecideWhetherATriggerRuns) {
    const RunCase& c = GetParam();
    worldtest::WorldRun world(cutscenetest::Flat(), kMountainMap);
    ASSERT_TRUE(world.Boot());
    // The player comes in through entrance 1.
    const int32_t value = c.spawnValue != 0 ? c.spawnValue : (c.sameEntry ? 1 : 3);
    // The kit is built here because its trigger depends on the case: AnyEntrance passes 50,
    // TheEntranceTheyCameThrough 1 and AnotherEntrance 3.
    qztest::Seams().kitMaps[kCutsceneMap] = TriggerMap(102, value);
    world.game.OnGameThread([&] {
        if (c.globalFlag != 0) {
            flags_global_set(c.globalFlag, 1);
        }
    });
    // Cleared before the map change, so the events counted below come from the new map alone.
    world.ClearTrace();
    ASSERT_TRUE(world.ChangeMap(kCutsceneMap, 1));
    EXPECT_EQ(player_snapshot_value_get(), 1);
    // Static is neither of the modes a flight uses, so it works as a tell-tale: a running trigger
    // replaces it with none within two frames, and an idle one leaves it standing.
    world.game.OnGameThread([] { camera_set_mode(CAMERA_MODE_STATIC); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(102) != nullptr, c.runs);
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("event"), "event(CameraRotationAuthored)") > 0, c.runs);
    if (c.runs) {
        EXPECT_EQ(camera_get_mode(), CAMERA_MODE_NONE);
    } else {
        EXPECT_EQ(camera_get_mode(), CAMERA_MODE_STATIC) << "a trigger that does not run leaves the camera alone";
    }
}

// The two flag cases use 50, which any entrance satisfies, so only the flag can be what stops
// them.
INSTANTIATE_TEST_SUITE_P(Cases, CutsceneTriggerRunTest,
                         testing::Values(RunCase { "AnyEntrance", 0, 50, false, true },
                                         RunCase { "TheEntranceTheyCameThrough", 0, 0, true, true },
                                         RunCase { "AnotherEntrance", 0, 0, false, false },
                                         RunCase { "GlobalFlag1", 1, 50, false, false },
                                         RunCase { "TheCharacterParade", 31, 50, false, false }),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// The listener is a plain function that cannot capture, so the rotation it hands out and the id it
// hears pass through these two variables.
Vec3f sListenerRotation = { 12.0f, 34.0f, 5.0f };
// -1 is no trigger's value here, so a listener that was never called shows up in the comparison
// with 50.
int32_t sListenerId = -1;

void TurnTheView(void* record) {
    auto* args = static_cast<CameraRotationAuthoredArgs*>(record);
    // Events from other sources pass untouched; for source 1 the rotation is overwritten through
    // the record's pointer, which is how the answer gets back to the sender.
    if (args->source == 1) {
        sListenerId = args->id;
        *args->rotation = sListenerRotation;
    }
}

TEST(CutsceneTriggerTest, ARotationListenerTurnsTheTriggersView) {
    worldtest::WorldRun world(TriggerMap(102, 50), kCutsceneMap);
    // Registered before Boot so that the trigger's very first event is already heard.
    const ListenerID listener =
        EventSystemRegisterListener(PortEventIds::CameraRotationAuthored, TurnTheView, 0, __FILE__, __LINE__);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(actor_find_by_id(102), nullptr);
    Vec3f rotation;
    viewport_rotation_get(&rotation);
    // The id in the event is the trigger's spawn value, 50 in this map.
    EXPECT_EQ(sListenerId, 50);
    EXPECT_FLOAT_EQ(rotation.x, sListenerRotation.x);
    EXPECT_FLOAT_EQ(rotation.y, sListenerRotation.y);
    EXPECT_FLOAT_EQ(rotation.z, sListenerRotation.z);
    // A listener left registered would go on turning the views of later cases in the same program.
    EventSystemUnregisterListener(PortEventIds::CameraRotationAuthored, listener);
}

TEST(CutsceneTriggerTest, AnInterruptingTriggerFliesAsTheOtherDoes) {
    worldtest::WorldRun world(TriggerMap(108), kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_NE(actor_find_by_id(108), nullptr);
    const Flight flight = Fly(world, 108);
    ASSERT_TRUE(flight.ended);
    EXPECT_NEAR(flight.views.back().x, kPathEnd.x, 20.0f);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_DYNAMIC);
}

TEST(CutsceneTriggerTest, ATriggerOffAnyPathGoesAtOnceAndFreesTheCamera) {
    auto kit = cutscenetest::Flat();
    // The same trigger node as TriggerMap's but with no path nodes, so there is nothing for it to
    // follow.
    kit->Node(qztest::KitNode(6, 102, { 300, 0, 300 }, 50)).Node(qztest::KitEntryPoint(1, { 0, 0, 600 }, 0));
    worldtest::WorldRun world(kit, kCutsceneMap);
    ASSERT_TRUE(world.Boot());
    // Puts the camera in the state a flight would leave it in; finding it dynamic afterwards shows
    // that the trigger released it as it went.
    world.game.OnGameThread([] { camera_set_mode(CAMERA_MODE_NONE); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(102), nullptr);
    EXPECT_EQ(camera_get_mode(), CAMERA_MODE_DYNAMIC);
}

} // namespace

}  // namespace cutscene_trigger_test
