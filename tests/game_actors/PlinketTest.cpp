// The Plinket: its number from the map zone, its removal when already collected, its
// spin and the per-piece set-up; the timed pieces' single expiry.
#include "ActorFixture.h"

#include "core2/actor/actor_array.h"
#include "core2/ch/plinket.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubezone.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/ch/shared_actors.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

namespace qztest {
namespace plinket_test {

namespace {

// Each test makes a piece with Piece, calls the piece's functions directly and reads the outcome
// from the actor, its marker and the map flags. Zone lists and delayed calls are set up after the
// base fixture and freed before it, so each test starts with both empty. Nothing runs on its own:
// spins, expiries and delays move only when a test calls an update.
class PlinketTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        cubezone_lists_init();
        delaycall_init();
        // At 0.05 s a step, a spin at 230 degrees a second turns 11.5 degrees per update, and 20
        // delayed-call updates make one second.
        frametime_set_step(0.05f);
    }
    void TearDown() override {
        delaycall_free();
        cubezone_lists_free();
        ActorTest::TearDown();
    }
    static ActorRecord* Piece(int32_t number, Vec3i at = { 0, 0, 0 }) {
        ActorRecord* actor = actor_new(&at, 0, &gSharedKind70, 0);
        collectible_piece_index_set(actor, number);
        return actor;
    }
    // A piece marked for removal can still be found by its id, so a pending removal counts as
    // gone.
    static bool Alive() {
        ActorRecord* actor = actor_find_by_id(70);
        return actor != nullptr && !actor_removal_pending(actor);
    }
    // Only behaviour 49 is refused; the result of every other behaviour stays as it was.
    static void AnswerFalse(void* record) {
        auto* args = static_cast<VanillaBehaviorArgs*>(record);
        if (args->behaviourId == 49) {
            *args->result = false;
        }
    }
};

TEST_F(PlinketTest, APieceWithoutNumberTakesItsZoneIdPlusOne) {
    const Vec3i centre = { 200, 0, 200 };
    cubezone_c_add(7, &centre, 400);
    cubezone_lists_merge();
    // The piece is 50 from the centre on x and z but 3000 above it, and still counts as inside:
    // zone 7 gives number 8.
    ActorRecord* inside = Piece(0, { 250, 3000, 150 });
    plinket_update(inside);
    EXPECT_EQ(collectible_piece_index_get(inside), 8);
    EXPECT_EQ(actor_state_get(inside), 2);

    ActorRecord* outside = Piece(0, { 5000, 0, 5000 });
    plinket_update(outside);
    EXPECT_EQ(collectible_piece_index_get(outside), 0);
}

TEST_F(PlinketTest, ACollectedPieceLeavesUnlessTheHookKeepsIt) {
    puzzlepiece_set(12, 1);
    plinket_update(Piece(12));
    EXPECT_FALSE(Alive());

    // Registered only now, so the first half runs with the default answer; piece 12 is still
    // marked as collected for the second.
    EventSystemRegisterListener(PortEventIds::VanillaBehavior, AnswerFalse, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    ActorRecord* kept = Piece(12);
    plinket_update(kept);
    EXPECT_TRUE(Alive());
    EXPECT_EQ(actor_state_get(kept), 2);
}

TEST_F(PlinketTest, APieceSpinsAt230DegreesASecondAndWraps) {
    ActorRecord* actor = Piece(3);
    plinket_update(actor);
    // Set after the first update, so that exactly one spin step is measured: 350 + 11.5 = 361.5,
    // which wraps to 1.5.
    actor->yaw = 350.0f;
    plinket_update(actor);
    EXPECT_NEAR(actor->yaw, 1.5f, 1e-3f);
    EXPECT_FLOAT_EQ(actor->targetYaw, actor->yaw);
}

TEST_F(PlinketTest, TheAlwaysUpdateSpinsAndAnswersWhetherThePathStepRan) {
    ActorRecord* actor = Piece(3);
    actor->yaw = 0.0f;
    EXPECT_FALSE(plinket_path_step_spin(actor)) << "a piece on no path takes no path step";
    EXPECT_NEAR(actor->yaw, 230.0f * 0.05f, 1e-3f);
}

TEST_F(PlinketTest, SomePiecesGetTheirOwnSetUp) {
    ActorRecord* small = Piece(19);
    plinket_update(small);
    EXPECT_EQ(small->marker->kindWord >> 21, 40u);
    ActorRecord* far = Piece(73);
    plinket_update(far);
    EXPECT_TRUE(far->marker->drawOptions & MARKER_FAR_DRAW);
    ActorRecord* loose = Piece(62);
    // Set by hand, so that the update has something to clear.
    loose->fadeWord |= ACTOR_CARRY_FOLLOW;
    plinket_update(loose);
    EXPECT_FALSE(loose->fadeWord & ACTOR_CARRY_FOLLOW);
}

TEST_F(PlinketTest, HidingAPieceTakesItOutOfReach) {
    ActorRecord* actor = Piece(5);
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    plinket_hide(actor);
    EXPECT_FALSE(actor->marker->slotWord & MARKER_COLLIDABLE);
    // Hiding sets the low byte of local[0] to 1, and the next update puts it back to 0.
    EXPECT_EQ(actor->local[0] & 0xFF, 1u);
    plinket_update(actor);
    EXPECT_EQ(actor->local[0] & 0xFF, 0u);
}

TEST_F(PlinketTest, ATimedPieceExpiresOnceAndLeavesAfterItsDelay) {
    ActorRecord* actor = Piece(32);
    plinket_update(actor);
    plinket_update(actor);
    EXPECT_FALSE(flags_map_get(4)); // trigger flag 3 clear: nothing

    // Flag 3 lets piece 32 expire. Flag 4 is set at once, while flags 5 and 2 and the removal wait
    // for the delayed calls.
    flags_map_set(3, 1);
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    plinket_update(actor);
    EXPECT_TRUE(flags_map_get(4));
    EXPECT_FALSE(actor->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_FALSE(flags_map_get(2));
    EXPECT_TRUE(Alive());
    // Done at once: a second update schedules nothing more.
    plinket_update(actor);

    for (int32_t frame = 0; frame < 20; frame++) {
        delaycall_update();
    }
    EXPECT_TRUE(flags_map_get(5));
    EXPECT_TRUE(flags_map_get(2));
    EXPECT_FALSE(Alive());
    // Two spawns in all, although the update ran again after the expiry.
    EXPECT_EQ(spawnqueue_count(), 2);
    // The first flag is cleared 3.9 s after the expiry.
    for (int32_t frame = 0; frame < 60; frame++) {
        delaycall_update();
    }
    // The two loops make 80 steps, or 4.0 s, just past the 3.9 s; flag 4 stays set.
    EXPECT_FALSE(flags_map_get(5));
    EXPECT_TRUE(flags_map_get(4));
}

TEST_F(PlinketTest, ATimedPieceWaitsWhileItsTimerRuns) {
    ActorRecord* actor = Piece(37);
    plinket_update(actor);
    flags_map_set(12, 1);
    // With its trigger flag 12 set, piece 37 is held back only by the timer item: 5 blocks the
    // expiry, 0 lets the next update set flag 13.
    gamestate_item_set(ITEM_TIMER_0, 5);
    plinket_update(actor);
    EXPECT_FALSE(flags_map_get(13));
    gamestate_item_set(ITEM_TIMER_0, 0);
    plinket_update(actor);
    EXPECT_TRUE(flags_map_get(13));
}

} // namespace

}  // namespace plinket_test
} // namespace qztest
