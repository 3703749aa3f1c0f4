// The world harness itself: a kit map booted under any map id through the game's own
// level set-up, the level hooks' timings, the trace of what a world does, the scene
// locks a map change lifts, and behaviour answers.
#include "WorldRun.h"

#include "core1/music.h"
#include "core1/overlayid.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/spawnable.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/playerstate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace world_run_test {

namespace {

using worldtest::WorldRun;

// Each call makes a kit of its own, so a case that adds spawns or cameras does not change the kit
// of another map.
std::shared_ptr<qztest::WorldKitMap> FlatKit() {
    return std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
}

// An absent call gets the size of the log, so presence is tested as an index below size.
size_t IndexOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

// The map to boot, followed by the level and code unit expected for it.
struct LevelCase {
    int32_t map;
    int32_t level;
    int32_t unit;
};

class WorldBootTest : public testing::TestWithParam<LevelCase> {};

// The kit is the same flat floor each time, so the level and unit can only follow from the map id.
// The three frames after the boot show that the level also keeps running.
TEST_P(WorldBootTest, AKitMapTakesTheLevelAndCodeUnitOfItsMap) {
    const LevelCase& c = GetParam();
    WorldRun world(FlatKit(), c.map);
    ASSERT_TRUE(world.Boot());
    EXPECT_EQ(map_current_level(), c.level);
    EXPECT_EQ(overlay_current_id(), c.unit);
    EXPECT_TRUE(world.Step(3));
}

INSTANTIATE_TEST_SUITE_P(Maps, WorldBootTest,
                         testing::Values(LevelCase { 31, 13, 12 }, LevelCase { 13, 4, 7 }, LevelCase { 39, 5, 9 },
                                         LevelCase { 11, 3, 2 }, LevelCase { 105, 6, 13 }));

// Unit 2 runs its init before the player is created (init timing 1), unit 9 after
// (timing 0).
TEST(LevelHookTimingTest, UnitTwoInitsBeforeThePlayerIsCreated) {
    // Map 11 belongs to unit 2, as in the boot cases above.
    WorldRun world(FlatKit(), 11);
    ASSERT_TRUE(world.Boot());
    const auto calls = qztest::SeamLog::Calls();
    ASSERT_LT(IndexOf(calls, "overlay2_map11_init"), calls.size());
    EXPECT_LT(IndexOf(calls, "overlay2_map11_init"), IndexOf(calls, "player_map_start"));
}

TEST(LevelHookTimingTest, UnitNineInitsAfterThePlayerIsCreated) {
    WorldRun world(FlatKit(), 39);
    ASSERT_TRUE(world.Boot());
    const auto calls = qztest::SeamLog::Calls();
    ASSERT_LT(IndexOf(calls, "player_map_start"), calls.size());
    // Both calls are first shown to be in the log: a missing init would get the log's size as its
    // index and so pass the "greater than" below.
    ASSERT_LT(IndexOf(calls, "overlay9_collect_event_b_init"), calls.size());
    EXPECT_GT(IndexOf(calls, "overlay9_collect_event_b_init"), IndexOf(calls, "player_map_start"));
}

// A test kind that counts its updates in its record.
constexpr int32_t kCounterKind = 1001;
// The count sits in the actor's own record, so a case can read it through actor_find_by_id without
// any shared counter.
void CountUpdates(ActorRecord* actor) {
    actor->local[0]++;
}
const ActorDescriptor kCounter = { 34, kCounterKind, 0, 0, nullptr, CountUpdates, nullptr, nullptr, 0, 0, 0.0f, 0 };

// Passes its arguments straight to actor_new; the test kinds share it and differ only in their
// descriptors.
ActorRecord* Create(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags) {
    return actor_new(position, yaw, descriptor, flags);
}

TEST(WorldSpawnTest, AnUnknownActorIdAtASpawnNodeSpawnsNothing) {
    auto kit = FlatKit();
    // The counter at the second node is the control: since it appears, the spawn nodes were gone
    // through, and the first one stayed empty because of its id.
    kit->Spawn(0x7FFF, { 300, 0, 300 }).Spawn(kCounterKind, { -300, 0, -300 });
    WorldRun world(kit, 13, { { &kCounter, Create, 0 } });
    ASSERT_TRUE(world.Boot());
    ASSERT_NE(actor_find_by_id(kCounterKind), nullptr);
    EXPECT_EQ(actor_find_by_id(0x7FFF), nullptr);
    // Empty although the counter exists, because it was spawned during the boot and Boot clears
    // the trace at its end.
    EXPECT_TRUE(world.TraceOf("spawn").empty());
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(actor_find_by_id(0x7FFF), nullptr);
    // A lower bound, since the counter may also have been updated in frames of the boot.
    EXPECT_GE(actor_find_by_id(kCounterKind)->local[0], 5);
}

// A scene kind: on its first update it writes a flag and an item, opens a dialog,
// starts a track, plays a sound, takes a camera set-up, spawns a counter and removes
// itself.
constexpr int32_t kSceneKind = 1002;
constexpr int32_t kSceneFlag = 60;
constexpr int32_t kSceneItem = 13;
// In decimal this is 3602, the number seen in the trace's dialog line.
constexpr int32_t kSceneText = 0xE12;
constexpr int32_t kSceneTrack = 12;
constexpr int32_t kSceneSound = 55;

// The order of the calls is the order the trace case expects. No first-time guard is needed,
// because the actor removes itself at the end of its first update. That update has to fall after
// Boot's ClearTrace, or its lines would be lost.
void PlayScene(ActorRecord* actor) {
    flags_progress_set(kSceneFlag, 1);
    gamestate_item_add(kSceneItem, 2);
    dialog_start(kSceneText, 0, nullptr, nullptr, nullptr, nullptr);
    music_track_play(kSceneTrack, 20000);
    sfx_play_id(kSceneSound);
    camera_static_use_setup(0);
    const Vec3i at = { 100, 0, 100 };
    spawnable_spawn(kCounterKind, &at, 0);
    actor_remove(actor_marker_get(actor));
}
const ActorDescriptor kScene = { 34, kSceneKind, 0, 0, nullptr, PlayScene, nullptr, nullptr, 0, 0, 0.0f, 0 };

TEST(WorldTraceTest, WhatASceneDoesIsTracedInOrder) {
    auto kit = FlatKit();
    // Set-up 0 has to exist in the kit, as the scene asks for it by that number.
    kit->StaticCamera(0, { 0.0f, 500.0f, -800.0f }, { 20.0f, 0.0f, 0.0f });
    kit->Spawn(kSceneKind, { 0, 0, 0 });
    WorldRun world(kit, 13, { { &kScene, Create, 0 }, { &kCounter, Create, 0 } });
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));

    const std::vector<std::string> expected = {
        "flag(0, 60, 1)", "item(13, 2)", "dialog(3602)", "track(12)", "sound(55)",
        "camera(0)",      "spawn(1001, 100, 0, 100)",   "remove(1002)",
    };
    // Filters out lines the case does not care about, such as port events. An expected line that
    // came twice would be kept twice, so the comparison still catches repeats and a wrong order.
    std::vector<std::string> seen;
    for (const std::string& line : world.Trace()) {
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, expected);
    // Checked without the filter: the scene actor is the only one removed.
    EXPECT_EQ(world.TraceOf("remove"), std::vector<std::string> { "remove(1002)" });
    EXPECT_EQ(actor_find_by_id(kSceneKind), nullptr);
    EXPECT_NE(actor_find_by_id(kCounterKind), nullptr);
}

TEST(WorldTraceTest, AMapChangeRaisesItsPortEventsAndClearTraceForgetsWhatCameBefore) {
    WorldRun world(FlatKit(), 13);
    qztest::Seams().kitMaps[14] = FlatKit();
    ASSERT_TRUE(world.Boot());
    EXPECT_TRUE(world.Trace().empty());
    world.game.OnGameThread([] { gameloop_map_change_request(14, 0, 0); });
    // Waits for at most 60 frames, two seconds, and stops in the frame the map id changes, without
    // the extra frames that ChangeMap adds.
    for (int frame = 0; frame < 60 && map_current_id() != 14; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(map_current_id(), 14);
    const auto events = world.TraceOf("event");
    EXPECT_NE(std::find(events.begin(), events.end(), "event(OnMapLoad)"), events.end());
    world.ClearTrace();
    EXPECT_TRUE(world.Trace().empty());
}

// A scene that blocks the pause menu and locks the player, with both lifted by delayed
// calls five seconds on.
constexpr int32_t kLockingKind = 1003;
constexpr float kLiftDelay = 5.0f;
void LockScene(ActorRecord* actor) {
    // The old count is tested, so only the first update gets past this. Otherwise each frame would
    // push one more lock and schedule another lift.
    if (actor->local[0]++ != 0) {
        return;
    }
    pausemenu_block_adjust(0);
    delay_pausemenu_unblock(kLiftDelay);
    player_lock_push(1);
    delay_player_control(kLiftDelay, PLAYER_CONTROL_POP_LOCK);
}
const ActorDescriptor kLocking = { 34, kLockingKind, 0, 0, nullptr, LockScene, nullptr, nullptr, 0, 0, 0.0f, 0 };

TEST(SceneLockTest, TheLiftsRunWhenTheirTimeComes) {
    auto kit = FlatKit();
    kit->Spawn(kLockingKind, { 0, 0, 0 });
    WorldRun world(kit, 13, { { &kLocking, Create, 0 } });
    ASSERT_TRUE(world.Boot());
    // 30 frames are one second, well before the five-second lifts, so both locks must still hold.
    ASSERT_TRUE(world.Step(30));
    EXPECT_FALSE(pausemenu_allowed());
    EXPECT_EQ(player_lock_count(), 1);
    // This makes 180 frames in all, past the 150 that five seconds take.
    ASSERT_TRUE(world.Step(150));
    EXPECT_TRUE(pausemenu_allowed());
    EXPECT_EQ(player_lock_count(), 0);
}

TEST(SceneLockTest, AMapChangeThatDropsTheDelayedCallsStillLiftsTheLocks) {
    auto kit = FlatKit();
    kit->Spawn(kLockingKind, { 0, 0, 0 });
    WorldRun world(kit, 13, { { &kLocking, Create, 0 } });
    qztest::Seams().kitMaps[14] = FlatKit();
    ASSERT_TRUE(world.Boot());
    // At most 30 + 60 + 2 = 92 frames pass in this case, fewer than the 150 of the delay, so the
    // lifts cannot have come from the delayed calls running on time.
    ASSERT_TRUE(world.Step(30));
    // Shows that the lock was on before the change; otherwise the checks at the end would hold for
    // a scene that never locked anything.
    ASSERT_FALSE(pausemenu_allowed());
    world.game.OnGameThread([] { gameloop_map_change_request(14, 0, 0); });
    for (int frame = 0; frame < 60 && map_current_id() != 14; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(map_current_id(), 14);
    ASSERT_TRUE(world.Step(2));
    // No delayed call is left that could lift the locks later, so the change itself must have done
    // it.
    EXPECT_TRUE(delaycall_queue_empty());
    EXPECT_TRUE(pausemenu_allowed());
    EXPECT_EQ(player_lock_count(), 0);
}

// A scene that schedules a dialog, which "VanillaBehavior" 131 may take over.
constexpr int32_t kDialogKind = 1004;
void DialogScene(ActorRecord* actor) {
    // Schedules once only, on the first update; the actor stays alive and goes on counting.
    if (actor->local[0]++ == 0) {
        delay_dialog_start(0.1f, kSceneText, 0, nullptr, nullptr, nullptr, nullptr);
    }
}
const ActorDescriptor kDialog = { 34, kDialogKind, 0, 0, nullptr, DialogScene, nullptr, nullptr, 0, 0, 0.0f, 0 };

TEST(BehaviourAnswersTest, WithoutAnswersTheWorldPlaysVanilla) {
    auto kit = FlatKit();
    kit->Spawn(kDialogKind, { 0, 0, 0 });
    WorldRun world(kit, 13, { { &kDialog, Create, 0 } });
    ASSERT_TRUE(world.Boot());
    // The delay of 0.1 seconds is about 3 frames, so 10 leave room for the dialog to open.
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(3602)" });
}

TEST(BehaviourAnswersTest, AnAnswerTakesTheScheduledDialogOver) {
    auto kit = FlatKit();
    kit->Spawn(kDialogKind, { 0, 0, 0 });
    WorldRun world(kit, 13, { { &kDialog, Create, 0 } });
    // Made after the world, whose constructor gives the port events their ids, and before Boot, so
    // the answer is ready when the dialog falls due. Being declared later it is also destroyed
    // first, so its listener is unregistered before the world forgets the events.
    worldtest::BehaviourAnswers answers({ { 131, true } });
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    // The scene and the frame count are those of the case before, so the missing dialog is due to
    // the answer alone.
    EXPECT_TRUE(world.TraceOf("dialog").empty());
}

} // namespace

}  // namespace world_run_test
