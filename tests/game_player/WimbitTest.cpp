// The Wimbits: a touch counts the colour and starts the dance; the fifth colour of a
// level plays the fanfare at the dance's end; the first Wimbit of a save says its line.
#include "SharedActorWorld.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/wimbit.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"

#include <gtest/gtest.h>

namespace wimbit_test {

namespace {

// The item holds the colours as a set of bits, not as a tally: from 0, kind 95 leaves 4, and from
// 1, kind 98 leaves 3 by adding 2.
constexpr int32_t kItemColours = 18;

class WimbitTest : public playertest::SharedActorWorld {
  protected:
    void SetUp() override {
        SharedActorWorld::SetUp();
        music_init();
    }
    void TearDown() override {
        // Music goes down before the world, the reverse of the order in SetUp.
        music_free_all();
        SharedActorWorld::TearDown();
    }
    static ActorRecord* Touched(const ActorDescriptor* kind) {
        ActorRecord* wimbit = Make(kind, { 0.0f, 0.0f, 300.0f });
        // One update runs before the touch, so the collect meets an actor that has already had its
        // first frame.
        wimbit_update(wimbit);
        wimbit_collect(wimbit->marker, nullptr, 0);
        return wimbit;
    }
    // The dance's animation wraps past its start.
    static void DanceLoop(ActorRecord* wimbit) {
        // A phase that drops from 0.9 to 0.05 between two frames reads as a wrap, so a single
        // update reaches the dance's end without playing it through. Both phases must be set
        // before that update.
        wimbit->prevAnimPhase = 0.9f;
        anim_controller_phase_set(wimbit->animator, 0.05f);
        wimbit_update(wimbit);
    }
    static bool TrackPlaying(int32_t track) {
        // The track may sit in whichever of the six slots, so a miss needs all of them checked.
        for (int32_t slot = 0; slot < 6; slot++) {
            if (music_slot_track_get(slot) == track) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(WimbitTest, ATouchCountsItsColourAndStartsTheDance) {
    ActorRecord* wimbit = Touched(&gSharedKind95);
    EXPECT_EQ(gamestate_item_get(kItemColours), 4);
    EXPECT_EQ(actor_state_get(wimbit), 6);
    EXPECT_FALSE(wimbit->marker->slotWord & MARKER_COLLIDABLE);
    // A second touch while it dances counts nothing more.
    wimbit_collect(wimbit->marker, nullptr, 0);
    EXPECT_EQ(gamestate_item_get(kItemColours), 4);
}

TEST_F(WimbitTest, TheFifthColourPlaysTheFanfareAtTheDancesEnd) {
    // 15 is the four low bits, so this touch brings the one colour still lacking.
    gamestate_item_set(kItemColours, 15);
    ActorRecord* wimbit = Touched(&gSharedKind94);
    EXPECT_EQ(gamestate_item_get(kItemColours), WIMBIT_ALL_COLOURS);
    // The touch itself already marks the set as complete, before the dance ends; an incomplete set
    // leaves 0 here.
    EXPECT_EQ(wimbit->local[1], 1u);
    DanceLoop(wimbit);
    EXPECT_EQ(actor_state_get(wimbit), 7);
    EXPECT_TRUE(TrackPlaying(48));
    EXPECT_FALSE(TrackPlaying(10));
}

TEST_F(WimbitTest, AnEarlierColourPlaysTheShortJingle) {
    gamestate_item_set(kItemColours, 1);
    ActorRecord* wimbit = Touched(&gSharedKind98);
    EXPECT_EQ(gamestate_item_get(kItemColours), 3);
    EXPECT_EQ(wimbit->local[1], 0u);
    DanceLoop(wimbit);
    EXPECT_TRUE(TrackPlaying(10));
    EXPECT_FALSE(TrackPlaying(48));
}

TEST_F(WimbitTest, TheFirstWimbitOfASaveSaysItsLineOnce) {
    // The touch alone sets the flag and opens the dialog, with no dance loop needed.
    Touched(&gSharedKind96);
    EXPECT_TRUE(flags_progress_get(14));
    EXPECT_EQ(dialog_current_id(), 3480);
}

TEST_F(WimbitTest, WimbitsStayAwayWhileTheirFlagIsSet) {
    flags_global_set(193, 1);
    // The lookup goes by id because the update may have removed the record, which makes a kept
    // pointer unusable.
    wimbit_update(Make(&gSharedKind97));
    EXPECT_EQ(actor_find_by_id(97), nullptr);
}

} // namespace

}  // namespace wimbit_test
