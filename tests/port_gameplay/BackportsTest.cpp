// The backports: eggs fired from the aimed view, health coming back with every
// honeycomb found, and the piece's animation in place of the collect dance.
#include "GameplayFixture.h"

#include "port/Enhancements/Backports/DusklePlinketDance.h"

#include <gtest/gtest.h>

namespace backports_test {

namespace {

using qztest::CallsStartingWith;
using qztest::Gameplay;

constexpr int32_t kButtonZ = 1;

// Shared base for the backports. Frame steps the game by one frame, and the fakes log each call as
// text, such as "sound 70", which the tests then filter by prefix.
class BackportsTest : public qztest::GameplayTest {
  protected:
    // Pieces count from 1. Calling again with a larger count sets the earlier ones once more and
    // adds the rest.
    static void CollectAllHoneycombs(int32_t count) {
        for (int32_t piece = 1; piece <= count; piece++) {
            bonuspiece_set(piece, 1);
        }
    }
    static void Frames(int32_t count) {
        for (int32_t i = 0; i < count; i++) {
            Frame();
        }
    }
    static std::vector<std::string> Calls() { return Gameplay().calls; }
};

// An aimed shot needs the option, ability 6 and view state 2 together; SetUp provides them, and
// each test adds its own eggs.
class EggAimTest : public BackportsTest {
  protected:
    void SetUp() override {
        BackportsTest::SetUp();
        Commit("gEnhancements.Backports.EggAim", 1);
        mGame.abilities[6] = 1;
        Gameplay().viewState = 2;
    }
};

TEST_F(EggAimTest, TheEggLeavesNineFramesAfterThePress) {
    gamestate_item_set(ITEM_EGGS, 3);
    Frame(kButtonZ);
    EXPECT_EQ(CallsStartingWith("sound"), (std::vector<std::string> { "sound 70" }));
    // Frames 1 to 8 after the press stay silent; the single Frame after the loop is the ninth and
    // fires.
    for (int32_t frame = 1; frame < 9; frame++) {
        Frame();
        EXPECT_TRUE(CallsStartingWith("projectile").empty()) << "frame " << frame;
    }
    Frame();
    EXPECT_EQ(CallsStartingWith("sound"), (std::vector<std::string> { "sound 70", "sound 87" }));
    EXPECT_EQ(CallsStartingWith("projectile"), (std::vector<std::string> { "projectile 1" }));
    EXPECT_EQ(CallsStartingWith("hint"), (std::vector<std::string> { "hint 7" }));
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 2);
    EXPECT_FALSE(CallsStartingWith("crosshair").empty());
}

TEST_F(EggAimTest, WithoutEggsTheEmptyJinglePlaysAndNothingIsFired) {
    Frame(kButtonZ);
    // Twelve frames go past the nine-frame delay, so a shot that was merely late would show up.
    Frames(12);
    EXPECT_EQ(CallsStartingWith("jingle"), (std::vector<std::string> { "jingle 44 22000" }));
    EXPECT_TRUE(CallsStartingWith("sound").empty());
    EXPECT_TRUE(CallsStartingWith("projectile").empty());
}

TEST_F(EggAimTest, TheShotFiresAfterTheViewWasLeftButNotAfterPlayStopped) {
    struct Case {
        const char* name;
        int32_t viewState;
        int32_t mode;
        bool fires;
    };
    const Case cases[] = { { "view left", 0, 3, true }, { "paused", 2, 4, false } };
    for (const Case& c : cases) {
        // The log grows over the whole test, so it is emptied before each row is counted.
        Gameplay().calls.clear();
        Gameplay().viewState = 2;
        mGame.mode = 3;
        gamestate_item_set(ITEM_EGGS, 3);
        Frame(kButtonZ);
        Gameplay().viewState = c.viewState;
        mGame.mode = c.mode;
        // Three frames in the changed state and nine back in play make twelve, more than the delay
        // of nine. The paused shot has therefore been dropped, not just held up, while leaving the
        // view does not stop it.
        Frames(3);
        mGame.mode = 3;
        Frames(9);
        EXPECT_EQ(CallsStartingWith("projectile").size(), c.fires ? 1u : 0u) << c.name;
    }
}

TEST_F(EggAimTest, TheAimedEggTakesTheViewsPitch) {
    gamestate_item_set(ITEM_EGGS, 3);
    Gameplay().viewRotation = { 20.0f, 0.0f, 0.0f };
    // The event passes pointers to five locals that a listener may overwrite; the lambda returns
    // what they hold afterwards.
    const auto spawn = [] {
        float pitch = 0.0f, height = 80.0f, motion = 0.0f, yawOffset = 4.0f;
        int32_t flatten = 1;
        EggHeadSpawnArgs args { false, &pitch, &height, &motion, &yawOffset, &flatten };
        Raise(PortEventIds::EggHeadSpawn, &args);
        return std::vector<float> { pitch, height, motion, yawOffset, static_cast<float>(flatten) };
    };
    EXPECT_EQ(spawn(), (std::vector<float> { 0.0f, 80.0f, 0.0f, 4.0f, 1.0f })) << "no aimed shot on its way";
    Frame(kButtonZ);
    // The view's pitch of 20 arrives negated, the height goes from 80 to 100, and yaw offset and
    // flatten are cleared. This applies only while an aimed shot is on its way, as the unchanged
    // values above show.
    EXPECT_EQ(spawn(), (std::vector<float> { -20.0f, 100.0f, -99999.0f, 0.0f, 0.0f }));
}

TEST_F(BackportsTest, HealthComesBackOnePointEveryNinetyFramesWithAllHoneycombs) {
    Commit("gEnhancements.Backports.Combrest", 1);
    gamestate_item_set(ITEM_HEALTH_MAX, 8);
    gamestate_item_set(ITEM_HEALTH, 8);
    CollectAllHoneycombs(23);
    gamestate_item_set(ITEM_HEALTH, 4);
    // 400 frames are well over the 150 that a first point takes, so the missing honeycomb is what
    // stops it.
    Frames(400);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 4) << "23 honeycombs: nothing comes back";

    CollectAllHoneycombs(24);
    gamestate_item_set(ITEM_HEALTH_MAX, 8);
    // One frame with the old health lets the feature see the drop to 3 as damage.
    Frame();
    gamestate_item_set(ITEM_HEALTH, 3);
    Frames(149);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 3) << "60 frames of pause, then 90 of refill";
    Frame();
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 4);
    EXPECT_EQ(CallsStartingWith("jingle"), (std::vector<std::string> { "jingle 22 28000" }));

    // The refill is 80 frames into its 90 when the damage comes. Carrying on would give a point 10
    // frames later; a new pause of 60 plus 90 gives it on the 150th.
    Frames(80);
    gamestate_item_set(ITEM_HEALTH, 2);
    Frames(149);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 2) << "damage during the refill starts the pause again";
    Frame();
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 3);

    gamestate_item_set(ITEM_HEALTH, 8);
    Frames(400);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 8) << "full health stays full";
}

// Fixture for the piece's animation. Hook 9 decides whether the game's dance runs, and the collect
// event starts the animation in its place.
class PieceDanceTest : public BackportsTest {
  protected:
    void TearDown() override {
        // The map list is set for the whole program, so it is emptied before the next test.
        PieceDance_SetMapList(nullptr, 0);
        BackportsTest::TearDown();
    }
    // Asked with the game's yes, so false means the dance was suppressed.
    static bool DanceRuns() { return PortEnhancements_VanillaBehavior(9, 1); }
    static void Collect() {
        Vec3f at {};
        DusklePlinketCollectArgs args { false, &at };
        Raise(PortEventIds::OnDusklePlinketCollect, &args);
    }
};

TEST_F(PieceDanceTest, ThePieceFliesRoundThePlayerAndVanishesInSparkles) {
    Commit("gEnhancements.Backports.PlinketAnimation", 1);
    Gameplay().player = { 100.0f, 0.0f, 100.0f };
    EXPECT_FALSE(DanceRuns());
    Collect();
    EXPECT_EQ(CallsStartingWith("spawn"), (std::vector<std::string> { "spawn 70" }));
    EXPECT_EQ(Gameplay().spawned.stateWord, 0u);
    EXPECT_FALSE(CallsStartingWith("uncollidable").empty());
    float highest = 0.0f;
    int32_t frames = 0;
    // The limit of 400 ends the loop if the animation should never finish; the check on the frame
    // count then fails.
    while (PieceDance_IsShowing() && frames < 400) {
        Frame();
        frames++;
        highest = std::max(highest, Gameplay().spawned.position.y);
    }
    EXPECT_FALSE(PieceDance_IsShowing());
    // Six seconds at 30 frames each are 180, with one frame of slack.
    EXPECT_LT(frames, 6 * 30 + 2) << "gone within six seconds";
    EXPECT_GT(highest, 200.0f) << "it rose above the player";
    EXPECT_EQ(CallsStartingWith("remove").size(), 1u);
    const auto sounds = CallsStartingWith("sound");
    ASSERT_GE(sounds.size(), 1u);
    EXPECT_EQ(sounds.front(), "sound 1001");
    EXPECT_FALSE(CallsStartingWith("sparkle 1807").empty());
}

TEST_F(PieceDanceTest, OnAMapOfTheExceptionListTheGamesDanceStays) {
    // Static, so the array outlives the test body and the pointer handed over stays valid until
    // TearDown drops it.
    static const int32_t kMaps[] = { 12, 40 };
    PieceDance_SetMapList(kMaps, 2);
    Commit("gEnhancements.Backports.PlinketAnimation", 1);
    mGame.map = 40;
    EXPECT_TRUE(DanceRuns());
    Collect();
    EXPECT_TRUE(CallsStartingWith("spawn").empty());
    mGame.map = 41;
    EXPECT_FALSE(DanceRuns());
}

// The skip option wins with the animation off or on: there is no dance, and no piece is spawned
// either.
TEST_F(PieceDanceTest, SkippingTheDanceShowsNoAnimation) {
    Commit("gEnhancements.Cutscenes.SkipPlinketDance", 1);
    for (int32_t animation : { 0, 1 }) {
        Commit("gEnhancements.Backports.PlinketAnimation", animation);
        EXPECT_FALSE(DanceRuns());
        Collect();
        EXPECT_TRUE(CallsStartingWith("spawn").empty());
    }
}

} // namespace

namespace {

// Fixture for the prolonged flight. Entry 9 of the buttons stands for B being held, and a test
// clears it to let go.
class BeakBombTest : public BackportsTest {
  protected:
    void SetUp() override {
        BackportsTest::SetUp();
        Commit("gEnhancements.Backports.BeakBomb", 1);
        Gameplay().buttons[9] = 2;
    }
    // The flight has left its range on the next frame: whether it ends.
    static bool FlightEnds() {
        // The frame number advances before each question, because the feature tells an ongoing
        // flight from a new one by whether the frames follow each other.
        Gameplay().frame++;
        return PortEnhancements_VanillaBehavior(29, 1);
    }
};

TEST_F(BeakBombTest, HoldingBFliesOnForARedFeatherASecond) {
    gamestate_item_set(ITEM_RED_FEATHERS, 2);
    EXPECT_FALSE(FlightEnds());
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 1) << "one feather at once";
    EXPECT_EQ(CallsStartingWith("feather effect").size(), 1u);
    // With the first question this makes 29 frames paid for by one feather. The next feather is
    // gone by the 31st, after the two questions below.
    for (int32_t frame = 1; frame < 29; frame++) {
        EXPECT_FALSE(FlightEnds());
    }
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 1);
    EXPECT_FALSE(FlightEnds());
    EXPECT_FALSE(FlightEnds());
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 0) << "the next one a second later";
    // Questions 32 to 60 use up the last feather's second; the 61st finds none left and lets the
    // flight end.
    for (int32_t frame = 0; frame < 29; frame++) {
        FlightEnds();
    }
    EXPECT_TRUE(FlightEnds()) << "no feather left: the flight ends at its range";
    EXPECT_EQ(CallsStartingWith("jingle 44").size(), 1u);
}

TEST_F(BeakBombTest, ASkippedFrameSpendsAFeatherAtOnce) {
    gamestate_item_set(ITEM_RED_FEATHERS, 5);
    FlightEnds();
    FlightEnds();
    // One frame passes without a question, so the next one counts as a new flight and pays at
    // once. The first two questions cost one feather, 5 to 4, and this one makes it 3.
    Gameplay().frame++;
    EXPECT_FALSE(FlightEnds());
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 3);
}

TEST_F(BeakBombTest, WithoutBOrOutsidePlayTheFlightEndsAsInTheGame) {
    gamestate_item_set(ITEM_RED_FEATHERS, 5);
    Gameplay().buttons.clear();
    EXPECT_TRUE(FlightEnds());
    // B is held again, so the ending below is due to mode 4 alone. Neither ending costs a feather.
    Gameplay().buttons[9] = 2;
    mGame.mode = 4;
    EXPECT_TRUE(FlightEnds());
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 5);
}

} // namespace

}  // namespace backports_test
