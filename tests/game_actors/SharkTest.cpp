// The shark's spawn timer and its fade, kill and health.
#include "CreatureFixture.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/shared_actors.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

namespace qztest {
namespace shark_test {

namespace {

class SharkTest : public CreatureTest {
  protected:
    void SetUp() override {
        CreatureTest::SetUp();
        mawko_reset();
    }
    // Frames until the timer queues a spawn (the queue emptied after each), at most
    // the limit.
    static int32_t FramesToSpawn(bool inZone, int32_t limit) {
        for (int32_t frame = 1; frame <= limit; frame++) {
            idle_zone_timer_update(inZone ? 1 : 0);
            if (spawnqueue_count() > 0) {
                spawnqueue_clear();
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(SharkTest, TheFirstSpawnIsTriedOneSecondAfterTheMapStartsInTheZone) {
    const int32_t frame = FramesToSpawn(true, 100);
    EXPECT_GE(frame, 30);
    EXPECT_LE(frame, 31);
}

TEST_F(SharkTest, TimeOutsideTheZoneCountsSoEnteringLateSpawnsAtOnce) {
    EXPECT_EQ(FramesToSpawn(false, 90), -1);
    EXPECT_EQ(FramesToSpawn(true, 5), 1);
}

TEST_F(SharkTest, ASpawnWithNoSurfaceGivesNoSharkAndIsTriedAgainNextFrame) {
    ASSERT_GT(FramesToSpawn(true, 100), 0);
    idle_zone_timer_update(1);
    ASSERT_EQ(spawnqueue_count(), 1);
    spawnqueue_run();
    EXPECT_EQ(actor_find_by_id(0x68), nullptr);
    idle_zone_timer_update(1);
    EXPECT_EQ(spawnqueue_count(), 1);
}

void RefuseSpawns(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == 30) {
        *args->result = false;
    }
}

TEST_F(SharkTest, ARefusedSpawnQueuesNothingAndKeepsTheLimit) {
    EventSystemRegisterListener(PortEventIds::VanillaBehavior, RefuseSpawns, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    EXPECT_EQ(FramesToSpawn(true, 200), -1);
}

// A shark put in place without the timer, past its first update.
ActorRecord* Shark() {
    const Vec3i at = { 0, 0, 500 };
    ActorRecord* shark = actor_new(&at, 0, &gSharedKind104, 0);
    mawko_update(shark);
    return shark;
}

TEST_F(SharkTest, TheSharkFadesInAndTurnsCollidableHalfway) {
    ActorRecord* shark = Shark();
    EXPECT_EQ(actor_alpha_get(shark), 8u);
    shark->marker->slotWord &= ~MARKER_COLLIDABLE;
    int32_t updates = 1;
    while (!(shark->marker->slotWord & MARKER_COLLIDABLE) && updates < 40) {
        mawko_update(shark);
        updates++;
    }
    EXPECT_EQ(updates, 17);
    while (shark->local[0] == 0 && updates < 40) {
        mawko_update(shark);
        updates++;
    }
    EXPECT_EQ(updates, 32);
    EXPECT_EQ(actor_alpha_get(shark), 255u);
}

// The spawn timer after the defeat callback (played by the pad in BeachSharkTest).
TEST_F(SharkTest, AfterAKillTheNextSharkWaitsSixtySeconds) {
    ActorRecord* shark = Shark();
    shark->marker->collision2(shark->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(shark), 9);
    EXPECT_EQ(SoundCount(377), 1);
    anim_controller_mode_set(shark->animator, ANIM_MODE_STOPPED);
    for (int32_t step = 0; step < 80 && actor_find_by_id(0x68) != nullptr; step++) {
        mawko_update(shark);
    }
    ASSERT_EQ(actor_find_by_id(0x68), nullptr);
    const int32_t frame = FramesToSpawn(true, 2000);
    EXPECT_GE(frame, 1800);
    EXPECT_LE(frame, 1802);
}

// The removal callback's rule for a shark still dying. Killed on the frame its leave
// timer runs out (the player out of its water), the shark's fade (32 frames) ends before
// its death (33 frames) has played out: the kill still holds the next one off a minute.
// A leaving shark can no longer be touched, so that frame is the only one in which an egg
// can give this; the kill is set up here by the kill callback, and BeachSharkTest plays
// the kill and the minute's wait by the pad.
TEST_F(SharkTest, AKillAsTheSharkLeavesStillHoldsTheNextOffSixtySeconds) {
    ActorRecord* shark = Shark();
    constexpr float kLeaveAfter = 3.5f;
    constexpr float kFrame = 1.0f / 30.0f;
    for (int32_t step = 0; step < 200 && creature::LocalFloat(shark, 2) + 1.5f * kFrame < kLeaveAfter; step++) {
        mawko_update(shark);
    }
    ASSERT_EQ(shark->local[0], 1u) << "shown, not yet leaving";
    shark->marker->collision2(shark->marker, nullptr, 0);
    int32_t steps = 0;
    for (; steps < 80 && actor_find_by_id(0x68) != nullptr; steps++) {
        EXPECT_EQ(actor_state_get(shark), 9) << "still dying at update " << steps;
        mawko_update(shark);
    }
    ASSERT_EQ(actor_find_by_id(0x68), nullptr);
    const int32_t frame = FramesToSpawn(true, 2000);
    EXPECT_GE(frame, 1800);
    EXPECT_LE(frame, 1802);
}

} // namespace

}  // namespace shark_test
} // namespace qztest
