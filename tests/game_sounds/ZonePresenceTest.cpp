// The zone presence of maps 7, 49 and 140, with the player placed by the test; on map 140
// the bonus room's offers, each dialog closing at once.
#include "SoundTest.h"
#include "core1/sfxplayer.h"

#include <string>
#include <vector>

namespace soundtest {
namespace zone_presence_test {

namespace {

class ZonePresenceTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The zone state belongs to the module and not to the test world, so it would carry over
        // from the test before. The base set-up goes first, as it replaces the world.
        zone_presence_reset();
    }
};

// Zone 2 needs a special move or flag 193, a low position, and distance from both places. The rows
// change one condition at a time from the open spot. For the second place, 1900 away still counts
// as near and 2001 does not.
TEST_F(ZonePresenceTest, OnMap7ASpecialMoveLowAndAwayFromBothRestingPlacesIsZone2) {
    struct Case {
        const char* what;
        bool special;
        bool flag193;
        Vec3f at;
        int32_t zone;
    };
    const Case cases[] = {
        { "special move in the open", true, false, { 5000.0f, 100.0f, -5000.0f }, 2 },
        { "flag 193 in the open", false, true, { 5000.0f, 100.0f, -5000.0f }, 2 },
        { "neither", false, false, { 5000.0f, 100.0f, -5000.0f }, 0 },
        { "at height 700", true, false, { 5000.0f, 700.0f, -5000.0f }, 0 },
        { "just below 600", true, false, { 5000.0f, 599.0f, -5000.0f }, 2 },
        { "near the first place", true, false, { 2478.0f + 1700.0f, 100.0f, 4586.0f }, 0 },
        { "near the second place", true, false, { -400.0f, 100.0f, 2315.0f - 1900.0f }, 0 },
        { "just past the second place", true, false, { -400.0f, 100.0f, 2315.0f - 2001.0f }, 2 },
    };
    World().map = 7;
    for (const Case& c : cases) {
        World().specialMove = c.special;
        // The whole set is replaced, so flag 193 does not linger into the next row.
        World().globalFlags = c.flag193 ? std::set<int32_t> { 193 } : std::set<int32_t> {};
        World().player = c.at;
        // Emptied for each row, so the comparison below also proves that one update tells the
        // timer exactly once.
        World().zoneTimer.clear();
        zone_presence_update();
        EXPECT_EQ(zone_presence_get(), c.zone) << c.what;
        EXPECT_EQ(World().zoneTimer, std::vector<int32_t> { c.zone }) << c.what;
    }
}

TEST_F(ZonePresenceTest, OnMap49ASpecialMoveInsideTheMapModelIsZone1) {
    struct Case {
        bool special;
        bool hit;
        int32_t zone;
    };
    World().map = 49;
    for (const Case& c : { Case { true, true, 1 }, Case { true, false, 0 }, Case { false, true, 0 } }) {
        World().specialMove = c.special;
        World().referenceHit = c.hit;
        zone_presence_update();
        EXPECT_EQ(zone_presence_get(), c.zone) << c.special << c.hit;
    }
    // The timer is told on every update, also when the zone is 0 or has not changed.
    EXPECT_EQ(World().zoneTimer, (std::vector<int32_t> { 1, 0, 0 }));
}

// Map 3 leaves the zone at 1 from map 49, while map 140 sets it to 0. Neither tells the timer,
// which is why its list is emptied after the first update and still empty at the end.
TEST_F(ZonePresenceTest, OtherMapsKeepTheStateAndLeaveTheTimerAlone) {
    World().map = 49;
    World().specialMove = true;
    World().referenceHit = true;
    zone_presence_update();
    World().zoneTimer.clear();
    World().map = 3;
    zone_presence_update();
    EXPECT_EQ(zone_presence_get(), 1);
    World().map = 140;
    zone_presence_update();
    EXPECT_EQ(zone_presence_get(), 0);
    EXPECT_TRUE(World().zoneTimer.empty());
    World().map = 49;
    // Back on map 49 with the move and the hit still set, the zone is 1 again, so the reset has
    // something to clear.
    zone_presence_update();
    zone_presence_reset();
    EXPECT_EQ(zone_presence_get(), 0);
}

// 300 and 400 make a distance of exactly 500, which is inside a radius of 500 and outside 499. The
// height of 5000 would put the player far out if it counted.
TEST_F(ZonePresenceTest, NearnessIsHorizontalAndIncludesTheEdge) {
    World().player = { 300.0f, 5000.0f, 400.0f };
    EXPECT_TRUE(zone_player_near(0.0f, 0.0f, 500.0f));
    EXPECT_FALSE(zone_player_near(0.0f, 0.0f, 499.0f));
}

class HubRoomTest : public ZonePresenceTest {
  protected:
    void SetUp() override {
        ZonePresenceTest::SetUp();
        World().map = 140;
        // The spot where the room makes its offers. Tests that need the player elsewhere move away
        // from it.
        World().player = { 183.0f, 0.0f, -100.0f };
    }

    // One frame of the check; answers what it did.
    static std::vector<std::string> Check() {
        // The log is emptied first, so the answer holds this one frame's steps, in order.
        World().hub.clear();
        zone_presence_update();
        EXPECT_EQ(zone_presence_get(), 0);
        return World().hub;
    }
};

using Steps = std::vector<std::string>;

TEST_F(HubRoomTest, AReturnFromTheBonusGameIsAnsweredAndTheBonusMusicEnds) {
    World().bonusIndex = 2;
    World().fixedExit = true;
    World().musicMode = 3;
    EXPECT_EQ(Check(), (Steps { "dialog 3626", "music 1" }));
    // All done: no words.
    World().bonusIndex = 7;
    // The first check used up the exit, so it is set again. The music mode is already 1 by then,
    // because the check applied it, and no music step is expected.
    World().fixedExit = true;
    EXPECT_EQ(Check(), Steps {});
}

// Both a pending exit and bonus music are set up, each of which would give a step in normal play.
// The transition, then game mode 4, must hold both back.
TEST_F(HubRoomTest, NothingHappensDuringATransitionOrOutsidePlay) {
    World().fixedExit = true;
    World().musicMode = 3;
    World().inBonusRoom = true;
    World().transitionBusy = true;
    EXPECT_EQ(Check(), Steps {});
    World().transitionBusy = false;
    World().gameMode = 4;
    EXPECT_EQ(Check(), Steps {});
    // Outside the room's spot nothing is offered.
    World().gameMode = 3;
    World().fixedExit = false;
    World().musicMode = 1;
    // 76 units to the side is already outside the spot, even with the room flag still set.
    World().player = { 183.0f + 76.0f, 0.0f, -100.0f };
    EXPECT_EQ(Check(), Steps {});
}

// The offers are shown once a game; this walks them in the order a game meets them.
TEST_F(HubRoomTest, TheRoomOffersTheBonusGameInTurn) {
    // The order of the checks below matters: the module remembers which offers it has made, and
    // each step builds on the ones before.
    World().inBonusRoom = true;
    World().bonusIndex = 0;
    EXPECT_EQ(Check(), (Steps { "lock 4", "dialog 3616", "unlock" }));
    EXPECT_EQ(Check(), Steps {});
    // With piece 16 the offer waits for the view to look at the game.
    World().pieceSeen = true;
    // Exact in y but 9.25 off in x, which is refused. The next rotation is 4 off in x and 20 off
    // in y and is accepted: x is held to a tighter limit than y.
    World().firstPersonRotation = { 20.0f, 269.5f, 0.0f };
    EXPECT_EQ(Check(), Steps {});
    World().firstPersonRotation = { 29.25f + 4.0f, 269.5f - 20.0f, 0.0f };
    EXPECT_EQ(Check(), (Steps { "lock 4", "dialog 3617", "music 3", "bonus 0" }));
    // Starting the bonus game is merely logged here, so the lock and the bonus music stay set. The
    // test puts both back, as if the player had returned.
    World().playerLocked = false;
    World().musicMode = 1;
    // The offer has been made, so there is no lock or dialog this time and the game starts
    // directly.
    EXPECT_EQ(Check(), (Steps { "music 3", "bonus 0" }));
    World().musicMode = 1;
    World().bonusIndex = 6;
    EXPECT_EQ(Check(), (Steps { "lock 4", "dialog 3635", "music 3", "bonus 6" }));
    World().playerLocked = false;
    World().musicMode = 1;
    World().bonusIndex = 7;
    // Index 7 means all puzzles are done: closing the words unlocks the player, and no bonus game
    // starts.
    EXPECT_EQ(Check(), (Steps { "lock 4", "dialog 3637", "unlock" }));
    // Once all are done the last puzzle is no longer offered.
    World().bonusIndex = 6;
    EXPECT_EQ(Check(), Steps {});
}

} // namespace

}  // namespace zone_presence_test
} // namespace soundtest
