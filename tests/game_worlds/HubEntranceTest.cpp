// The hub's world entrances: the opening a world-opening warp brings the player to,
// the open state a load takes from the door's flag, and the doors a teammate's flags
// open.
#include "HubWorld.h"

#include "core2/gc/pendingwarp.h"
#include "core2/lair/lair.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace hub_entrance_test {

namespace {

using hubtest::kHubMap;

constexpr int32_t kDoorId = 526;

std::shared_ptr<qztest::WorldKitMap> WithDoor(int32_t actorId) {
    auto kit = hubtest::Floor();
    kit->Node(qztest::KitSpawn(actorId, { 600, 0, 600 }));
    return kit;
}

// A missing door gives -1, a yaw that matches neither the shut 0 nor the open 270, so the
// comparisons fail instead of taking the absent door for a shut one.
float DoorYaw() {
    ActorRecord* door = actor_find_by_id(kDoorId);
    return door != nullptr ? door->yaw : -1.0f;
}

TEST(HubEntranceTest, WorldOnesDoorWaitsFortyWarpUpdatesThenSwingsToItsEndWithItsSound) {
    worldtest::WorldRun world(WithDoor(kDoorId), kHubMap);
    hubtest::Answers().openingSequence = true;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(DoorYaw(), 0.0f);
    world.ClearTrace();
    world.game.OnGameThread([] { flags_level_set(28, 1); });
    int32_t requested = -1;
    int32_t firstTurn = -1;
    int32_t lastTurn = -1;
    float previous = 0.0f;
    // The loop ends at the door's last turn. Its bound of 400 leaves room for the 40 turns of
    // waiting and the 193 of swinging, so a door that never moves fails the assertions below
    // instead of hanging the test.
    for (int32_t turn = 0; turn < 400 && lastTurn < 0; turn++) {
        ASSERT_TRUE(world.Step());
        // The test on requested comes first, so the pending warp is no longer queried once the
        // request has been seen.
        if (requested < 0 && warp_kind2_swap(-1) == kDoorId) {
            requested = turn;
            // With 39 left after the request's own turn, 39 more turns use up the wait and the yaw
            // first changes on the next, which gives the difference of 40 checked below.
            EXPECT_EQ(warp_timer_swap(-1), 39) << "the door takes one tick of the warp's 40 in the request's frame";
        }
        const float yaw = DoorYaw();
        if (yaw != previous) {
            if (firstTurn < 0) {
                firstTurn = turn;
            }
            // The clamped last step is compared with itself and so passes at any size: 192 full
            // steps of 1.4 reach 268.8, which leaves about 1.2 to 270. The steps before it must be
            // 1.4.
            EXPECT_NEAR(yaw - previous, yaw == 270.0f ? yaw - previous : 1.4f, 0.001f) << turn;
            if (yaw == 270.0f) {
                lastTurn = turn;
            }
            previous = yaw;
        }
    }
    ASSERT_GE(requested, 0) << "no world-opening warp";
    ASSERT_GE(lastTurn, 0) << "the door never reached its end";
    EXPECT_EQ(firstTurn - requested, 40);
    // 270 / 1.4 updates, the last one clamped.
    EXPECT_EQ(lastTurn - firstTurn, 192);
    const auto trace = world.Trace();
    const std::vector<std::string> flags = world.TraceOf("flag");
    EXPECT_NE(std::find(flags.begin(), flags.end(), "flag(0, 40, 1)"), flags.end());
    // The search runs over the whole trace, not the flag entries alone, because the order across
    // kinds matters: the sound has to be the entry directly before the open flag.
    const auto open = std::find(trace.begin(), trace.end(), "flag(0, 49, 1)");
    ASSERT_NE(open, trace.end());
    EXPECT_EQ(*(open - 1), "sound(108)");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "sound(108)"), 1);
}

// A setFlag of 0 means that no flag is set before the load. The yaw is compared for a door that
// stays, so its value has no effect in a case where the door goes.
struct LoadCase {
    const char* name;
    int32_t actorId;
    int32_t setFlag;
    bool stays;
    float yaw;
};

class HubEntranceLoadTest : public testing::TestWithParam<LoadCase> {};

// A later load takes the door's state from its flag at once, without its opening.
TEST_P(HubEntranceLoadTest, ALoadTakesTheDoorsStateFromItsFlag) {
    const LoadCase& c = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    // The door is placed on map 106 and not on the boot map, so its flag is already set when the
    // door is first loaded.
    qztest::Seams().kitMaps[106] = WithDoor(c.actorId);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([&c] {
        if (c.setFlag != 0) {
            flags_progress_set(c.setFlag, 1);
        }
    });
    ASSERT_TRUE(world.Step());
    world.ClearTrace();
    ASSERT_TRUE(world.ChangeMap(106));
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(worldtest::LiveActors(c.actorId).size(), c.stays ? 1u : 0u);
    if (c.stays) {
        EXPECT_EQ(worldtest::LiveActors(c.actorId)[0]->yaw, c.yaw);
    }
    // The trace was cleared before the map change, so a sound here would mean that the load had
    // played the opening.
    EXPECT_TRUE(world.TraceOf("sound").empty());
}

// The two doors show their open state differently: with flag 51 set, door 530 is gone after the
// load, while door 526 stays and stands at 270.
INSTANTIATE_TEST_SUITE_P(
    Doors, HubEntranceLoadTest,
    testing::Values(LoadCase { "CavernDoorShut", 530, 0, true, 0.0f }, LoadCase { "CavernDoorOpen", 530, 51, false, 0.0f },
                    LoadCase { "MountainDoorOpen", 526, 49, true, 270.0f },
                    // Its picture complete, the opening never shown: open all the same.
                    LoadCase { "MountainPictureComplete", 526, 93, true, 270.0f }),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

struct PeerCase {
    const char* name;
    int32_t flag;
    bool opens;
};

class HubEntrancePeerTest : public testing::TestWithParam<PeerCase> {};

// A teammate's world-1 opening flag swings the door open here without a warp; a flag
// of no entrance leaves it shut.
TEST_P(HubEntrancePeerTest, OnlyAnEntrancesFlagFromAPeerOpensItsDoor) {
    const PeerCase& c = GetParam();
    worldtest::WorldRun world(WithDoor(kDoorId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    world.ClearTrace();
    world.game.OnGameThread([&c] { hub_open_door_by_flag(c.flag); });
    // At 1.4 an update the swing takes 193 updates, so 200 are enough if it starts at once. A wait
    // of 40 first would need 233 and leave the door short of 270.
    ASSERT_TRUE(world.Step(200));
    EXPECT_EQ(DoorYaw(), c.opens ? 270.0f : 0.0f);
    const auto flags = world.TraceOf("flag");
    EXPECT_EQ(std::find(flags.begin(), flags.end(), "flag(0, 49, 1)") != flags.end(), c.opens);
    EXPECT_EQ(world.TraceOf("sound").size(), c.opens ? 1u : 0u);
}

// Flag 40 starts the swing, while 49, the flag set when the door has opened, does not. The other
// numbers, among them a negative and a very large one, must also leave the door shut and silent.
INSTANTIATE_TEST_SUITE_P(Flags, HubEntrancePeerTest,
                         testing::Values(PeerCase { "WorldOneShown", 40, true }, PeerCase { "WorldOneOpen", 49, false },
                                         PeerCase { "BeforeTheTable", 39, false },
                                         PeerCase { "PastTheTable", 227, false },
                                         PeerCase { "Negative", -1, false }, PeerCase { "Huge", 100000, false }),
                         [](const testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.name); });

// A request for a door that already stands open plays nothing and is forgotten.
TEST(HubEntranceTest, APeersRequestForAnOpenDoorPlaysNoOpening) {
    worldtest::WorldRun world(WithDoor(kDoorId), kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(49, 1); });
    // Loading the same map again makes the door read flag 49, which was set after the first load
    // had already brought it in shut.
    ASSERT_TRUE(world.ChangeMap(kHubMap));
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(DoorYaw(), 270.0f);
    world.ClearTrace();
    world.game.OnGameThread([] { hub_open_door_by_flag(40); });
    ASSERT_TRUE(world.Step(30));
    EXPECT_TRUE(world.TraceOf("sound").empty());
    // The request is gone: clearing the flag again does not restart the swing.
    world.game.OnGameThread([] { flags_progress_set(49, 0); });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(DoorYaw(), 270.0f);
}

} // namespace

}  // namespace hub_entrance_test
