// The lurking swimmer.
#include "CreatureFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"

#include <gtest/gtest.h>

namespace qztest {
namespace lurking_swimmer_test {

namespace {

using LurkingSwimmerTest = CreatureTest;

TEST_F(LurkingSwimmerTest, OnlyAPlayerAtLeast90BelowItsHomeIsChased) {
    struct Case {
        float playerY;
        int32_t state;
    };
    // Home is at height 0. The player at -89 is left alone and the one at -91 is chased; the
    // sideways distance stays at 300 so that depth alone decides.
    for (const Case& c : { Case { -80.0f, 1 }, Case { -89.0f, 1 }, Case { -91.0f, 2 }, Case { -400.0f, 2 } }) {
        SCOPED_TRACE(c.playerY);
        PlayerAt({ 300.0f, c.playerY, 0.0f });
        ActorRecord* swimmer = New(gSharedKind355, { 0, 0, 0 });
        // Three updates give the swimmer time to react, so state 1 means it declined the chase and
        // not that it was too early to tell.
        for (int32_t step = 0; step < 3; step++) {
            swimmer_update(swimmer);
        }
        EXPECT_EQ(actor_state_get(swimmer), c.state);
    }
}

TEST_F(LurkingSwimmerTest, AfterGivingUpItIgnoresThePlayerFor60Updates) {
    PlayerAt({ 300.0f, -400.0f, 0.0f });
    ActorRecord* swimmer = New(gSharedKind355, { 0, 0, 0 });
    swimmer_update(swimmer);
    actor_state_play(swimmer, 4);
    // The low ten bits hold the countdown. They are cleared before 60 is put in, so the other bits
    // of the word keep their values.
    swimmer->animWord = (swimmer->animWord & ~0x3FFu) | 60u;
    swimmer->position = { 1000.0f, 0.0f, 1000.0f };
    int32_t updates = 0;
    while (actor_state_get(swimmer) == 4 && updates < 100) {
        // Position and player are put back before each update. The swimmer therefore cannot end
        // state 4 by getting home, and the player stays 400 below it, deep enough to be chased.
        swimmer->position = { 1000.0f, 0.0f, 1000.0f };
        PlayerAt({ 1100.0f, -400.0f, 1000.0f });
        swimmer_update(swimmer);
        updates++;
    }
    // Sixty updates use up the countdown and one more leaves the state. The cap of 100 stops the
    // loop if that never happens.
    EXPECT_EQ(updates, 61);
    EXPECT_EQ(actor_state_get(swimmer), 3);
}

// The callbacks' own pause and knock-out; by the pad: LurkingSwimmerTouchTest.
TEST_F(LurkingSwimmerTest, AHitKnocksItOutOfTheWaterAndATouchPausesIt) {
    ActorRecord* swimmer = New(gSharedKind355, { 0, 0, 0 }, 90);
    swimmer_update(swimmer);
    // This callback is the pause: for 20 updates the height must stay exactly as it was.
    swimmer->marker->collision1(swimmer->marker, nullptr, 0);
    const Vec3f at = swimmer->position;
    for (int32_t step = 0; step < 20; step++) {
        swimmer_update(swimmer);
    }
    EXPECT_EQ(swimmer->position.y, at.y);

    swimmer->marker->collision2(swimmer->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(swimmer), 7);
    // It was spawned with a yaw of 90, and the knock-out turns it by half a circle: 90 + 180 =
    // 270.
    EXPECT_FLOAT_EQ(swimmer->yaw, 270.0f);
    EXPECT_FALSE(swimmer->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_EQ(SoundCount(277), 1);
    swimmer_update(swimmer);
    // The rise starts with the first update after the knock-out, even though the swimmer was
    // paused before.
    EXPECT_GT(swimmer->position.y, at.y);
}

} // namespace

}  // namespace lurking_swimmer_test
} // namespace qztest
