// The cheats push the game's state to the cheated value each frame, only while on.
#include "FixesFixture.h"

#include "core2/state/timerslot.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Cheats/Cheats.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <gtest/gtest.h>

namespace cheats_test {

namespace {

using qztest::Fakes;

// Drives the cheats from outside. A test switches a cheat on with Commit, sets the faked player or
// game state, raises an event and then looks at what the cheat wrote. The timer slots are the one
// piece of real game state shared between tests here, so they are emptied on both sides of each
// test. The features start up last in the set-up, once the base fixture and the slots are ready.
class CheatsTest : public qztest::FixesTest {
  protected:
    void SetUp() override {
        FixesTest::SetUp();
        timer_slot_clear_all();
        PortFeature_RunStartup();
    }
    void TearDown() override {
        timer_slot_clear_all();
        FixesTest::TearDown();
    }

    static void Frame() {
        PortEventArgs args {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &args, __FILE__, __LINE__, "test");
    }
    // The value 1 stands for a button that went down this frame, 2 for one that is still held. The
    // assignment replaces the whole table, and clearing it afterwards leaves later frames without
    // a button.
    static void Press(int32_t button) {
        Fakes().buttons = { { button, 1 } };
        Frame();
        Fakes().buttons.clear();
    }
};

TEST_F(CheatsTest, NothingListensWhileOff) {
    Fakes().buttons = { { 2, 1 } };
    // An empty count for item 22 and button 2 going down are what infinite lives and levitation
    // react to, so a cheat that listened while off would show up in one of the two checks.
    mGame.items[22] = 0;
    Frame();
    EXPECT_TRUE(mGame.itemWrites.empty());
    EXPECT_EQ(Fakes().velocityY, 0.0f);
}

// One case: which timer runs beforehand, the button pressed, and the timers and move state
// expected afterwards. Slot 2 belongs to the boots and slot 3 to the sneakers.
struct Trot {
    const char* name;
    bool boots;
    bool sneakers;
    int32_t button;
    bool bootsAfter;
    bool sneakersAfter;
    int32_t stateAfter;
};

TEST_F(CheatsTest, TrotCyclesBetweenNormalBootsAndSneakers) {
    Commit("gEnhancements.Cheats.TalonTrotCycle", 1);
    // Button 7 steps from neither to boots to sneakers and back to neither, and button 6 steps the
    // other way. The state follows the boots alone: putting them on gives 38, taking them off
    // gives 21, and a change of sneakers only leaves 8.
    const Trot cases[] = {
        { "boots + right", true, false, 7, false, true, 21 },    { "boots + left", true, false, 6, false, false, 21 },
        { "sneakers + right", false, true, 7, false, false, 8 }, { "sneakers + left", false, true, 6, true, false, 38 },
        { "neither + right", false, false, 7, true, false, 38 }, { "neither + left", false, false, 6, false, true, 8 },
    };
    for (const Trot& c : cases) {
        // The slots keep the previous case's result, which would otherwise count as a running
        // timer in this one.
        timer_slot_clear_all();
        if (c.boots) {
            timer_slot_start(2, 10.0f);
        }
        if (c.sneakers) {
            timer_slot_start(3, 10.0f);
        }
        Fakes().moveState = 8;
        Press(c.button);
        EXPECT_EQ(timer_slot_remaining(2) > 0.0f, c.bootsAfter) << c.name;
        EXPECT_EQ(timer_slot_remaining(3) > 0.0f, c.sneakersAfter) << c.name;
        EXPECT_EQ(Fakes().moveState, c.stateAfter) << c.name;
    }
}

TEST_F(CheatsTest, TrotCyclingOutsideATrotDoesNothing) {
    Commit("gEnhancements.Cheats.TalonTrotCycle", 1);
    Fakes().moveState = 1;
    Press(7);
    EXPECT_EQ(timer_slot_remaining(2), 0.0f);
    // The list of sets is checked, not the state, because setting state 1 again would leave the
    // state looking untouched.
    EXPECT_TRUE(Fakes().moveStateSets.empty());
}

TEST_F(CheatsTest, TransformationCyclesAroundWithoutTheBonusForm) {
    Commit("gEnhancements.Cheats.CycleTransform", 1);
    Fakes().transform = 6;
    Press(4);
    Fakes().transform = 1;
    Press(5);
    // The fake records a request without changing the transform, so both presses start from 3 and
    // ask for 4 and then 2.
    Fakes().transform = 3;
    Press(4);
    Press(5);
    EXPECT_EQ(Fakes().transformRequests, (std::vector<int32_t> { 1, 6, 4, 2 }));
    // With both flags set the cycle runs from 1 to 7 instead of 1 to 6, so 6 now steps up to 7,
    // and 7 wraps to 1.
    mGame.flags[{ GAME_FLAG_GLOBAL, 120 }] = 1;
    mGame.flags[{ GAME_FLAG_GLOBAL, 157 }] = 1;
    Fakes().transformRequests.clear();
    Fakes().transform = 6;
    Press(4);
    Fakes().transform = 1;
    Press(5);
    Fakes().transform = 7;
    Press(4);
    EXPECT_EQ(Fakes().transformRequests, (std::vector<int32_t> { 7, 7, 1 }));
    Fakes().transformRequests.clear();
    Fakes().playerFlags[7] = true;
    Press(4);
    EXPECT_TRUE(Fakes().transformRequests.empty());
}

TEST_F(CheatsTest, InfiniteLivesOnlyInNormalPlayAwayFromTheFileSelect) {
    Commit("gEnhancements.Cheats.InfiniteLives", 1);
    mGame.items[22] = 2;
    mGame.map = 145;
    Frame();
    mGame.map = 1;
    mGame.mode = 4;
    Frame();
    // Covers both refused frames at once: map 145, then mode 4 on another map.
    EXPECT_TRUE(mGame.itemWrites.empty());
    mGame.mode = 3;
    Frame();
    EXPECT_EQ(mGame.items[22], 9);
}

TEST_F(CheatsTest, EggsFollowTheRomhacksMaximumAndAreNeverLowered) {
    Commit("gEnhancements.Cheats.InfiniteEggs", 1);
    mGame.items[13] = 5;
    Frame();
    EXPECT_EQ(mGame.items[13], 100) << "the game's maximum without a romhack";
    Fakes().eggsMax = 200;
    Frame();
    EXPECT_EQ(mGame.items[13], 200);
    Fakes().eggsMax = -1;
    // The writes of the first two frames are dropped, so the last check sees only the frame where
    // 200 eggs meet a maximum of 100.
    mGame.itemWrites.clear();
    Frame();
    EXPECT_EQ(mGame.items[13], 200) << "above the maximum stays";
    EXPECT_TRUE(mGame.itemWrites.empty());
}

TEST_F(CheatsTest, SwitchingInfiniteHealthOffClearsTheGamesCheatFlag) {
    mGame.flags[{ GAME_FLAG_GLOBAL, 148 }] = 1;
    // The flag has to go on both ways to the off state: the cheat's own initialisation and a
    // committed 0.
    Cheats_InfiniteHealth_Init();
    EXPECT_EQ((mGame.flags[{ GAME_FLAG_GLOBAL, 148 }]), 0) << "the cheat is off";
    mGame.flags[{ GAME_FLAG_GLOBAL, 148 }] = 1;
    Commit("gEnhancements.Cheats.InfiniteHealth", 0);
    EXPECT_EQ((mGame.flags[{ GAME_FLAG_GLOBAL, 148 }]), 0);
    Commit("gEnhancements.Cheats.InfiniteHealth", 1);
    Frame();
    EXPECT_EQ((mGame.flags[{ GAME_FLAG_GLOBAL, 148 }]), 1);
}

TEST_F(CheatsTest, BootsTimerNotRunningIsNotStarted) {
    Commit("gEnhancements.Cheats.InfiniteBootsSneakers", 1);
    Frame();
    EXPECT_EQ(timer_slot_remaining(2), 0.0f);
    // A slot with any time left is topped up to 999, while slot 2 above, with none left, must stay
    // at zero.
    timer_slot_start(3, 1.0f);
    Frame();
    EXPECT_EQ(timer_slot_remaining(3), 999.0f);
}

TEST_F(CheatsTest, LevitationLiftsWhileLIsHeldAndGivesGravityBack) {
    Commit("gEnhancements.Cheats.Levitate", 1);
    Fakes().buttons = { { 2, 1 } };
    Frame();
    EXPECT_TRUE(Fakes().takeOffSaved);
    EXPECT_EQ(Fakes().moveState, 1);
    EXPECT_EQ(Fakes().gravity, 0.0f);
    EXPECT_EQ(Fakes().velocityY, 500.0f);
    Fakes().buttons = { { 2, 2 } };
    // The fake only ever raises this mark, so it is lowered by hand to show that a held button
    // does not save the take-off position again.
    Fakes().takeOffSaved = false;
    Frame();
    EXPECT_FALSE(Fakes().takeOffSaved) << "held, not pressed this frame";
    Fakes().buttons.clear();
    Frame();
    EXPECT_TRUE(Fakes().gravityReset);
}

TEST_F(CheatsTest, FlightTakesOffFromTheGroundWithTheAbility) {
    Commit("gEnhancements.Cheats.FlyAnywhere", 1);
    Fakes().moveState = 2;
    Press(2);
    EXPECT_EQ(Fakes().moveState, 2) << "flight not learned";
    mGame.abilities[9] = 1;
    Press(2);
    EXPECT_EQ(Fakes().moveState, 35);
}

TEST_F(CheatsTest, NoUntransformAnswersOnlyWithoutARomhack) {
    Commit("gEnhancements.Cheats.NoZorbleUntransform", 1);
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(32, 1));
    Fakes().romhack = true;
    // Committing the same value again reruns what is filed under the key, this time with the
    // romhack set.
    Commit("gEnhancements.Cheats.NoZorbleUntransform", 1);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(32, 1));
}

TEST_F(CheatsTest, FastTransformSpeedsUpTimerZeroWhileTransforming) {
    Commit("gEnhancements.Cheats.FastTransform", 1);
    auto multiplierFor = [](int32_t timer) {
        // The handler answers through the pointer, so a timer it leaves alone comes back with the
        // starting value 1.
        int32_t multiplier = 1;
        AnimSpeedMultArgs args {};
        args.multiplier = &multiplier;
        args.timerIndex = timer;
        EventSystemCallEvent(PortEventIds::SetAnimSpeedMult, &args, __FILE__, __LINE__, "test");
        return multiplier;
    };
    EXPECT_EQ(multiplierFor(0), 1);
    Fakes().playerFlags[27] = true;
    EXPECT_EQ(multiplierFor(0), 8);
    EXPECT_EQ(multiplierFor(1), 1);
}

} // namespace

}  // namespace cheats_test
