// The small options: each answers its one question or edits its one value while on.
#include "GameplayFixture.h"

#include <gtest/gtest.h>

namespace gameplay_options_test {

namespace {

using qztest::Gameplay;

// Checks each option against the unchanged game first, then commits its key and asks the same
// question or raises the same event again. Options that edit a value do so through a pointer in
// the event's arguments, so the result shows up in the test's own local. The mirrored mode
// differs: it keeps a second variable in step from the frame event.
class GameplayOptionsTest : public qztest::GameplayTest {};

TEST_F(GameplayOptionsTest, SharkAndVoiceAnswersFollowTheirSwitches) {
    struct Case {
        const char* key;
        int32_t id;
        bool romhackBlocks;
    };
    const Case cases[] = { { "gEnhancements.Gameplay.DisableMawkoSpawn", 30, true },
                           { "gEnhancements.Gameplay.DisableVoicePitchShift", 33, false } };
    for (const Case& c : cases) {
        EXPECT_TRUE(PortEnhancements_VanillaBehavior(c.id, 1)) << c.key << " off";
        Commit(c.key, 1);
        EXPECT_FALSE(PortEnhancements_VanillaBehavior(c.id, 1)) << c.key << " on";
        Gameplay().romhack = true;
        // Committing again after the flag changes makes the check hold whether the option reads
        // the flag at the commit or when asked.
        Commit(c.key, 1);
        EXPECT_EQ(PortEnhancements_VanillaBehavior(c.id, 1), c.romhackBlocks) << c.key << " under a romhack";
        Gameplay().romhack = false;
        Commit(c.key, 0);
        EXPECT_TRUE(PortEnhancements_VanillaBehavior(c.id, 1)) << c.key << " off again";
    }
}

TEST_F(GameplayOptionsTest, RaceRivalsRunAtNinetyFivePercent) {
    struct Case {
        const char* key;
        EventID* event;
    };
    const Case cases[] = { { "gEnhancements.Gameplay.EasierTundryRaces", &PortEventIds::OnTundryRaceSetSpeed },
                           { "gEnhancements.Gameplay.EasierMrDrasp", &PortEventIds::OnMrDraspSetSpeed } };
    for (const Case& c : cases) {
        float speed = 1100.0f;
        // The arguments hold the address of speed, so both raises act on one value. The first must
        // leave 1100 alone; the second gives 1100 * 0.95 = 1045, and an edit on both would give
        // 992.75.
        SpeedArgs args { false, &speed };
        Raise(*c.event, &args);
        EXPECT_FLOAT_EQ(speed, 1100.0f) << c.key;
        Commit(c.key, 1);
        Raise(*c.event, &args);
        EXPECT_FLOAT_EQ(speed, 1045.0f) << c.key;
        Commit(c.key, 0);
    }
}

TEST_F(GameplayOptionsTest, ThePyramidCountdownGetsTwentyNineSeconds) {
    int32_t seconds = 25;
    WaterPyramidTimerArgs args { false, &seconds };
    Raise(PortEventIds::OnWaterPyramidTimer, &args);
    EXPECT_EQ(seconds, 25);
    Commit("gEnhancements.Gameplay.WaterPyramidTimer", 1);
    Raise(PortEventIds::OnWaterPyramidTimer, &args);
    EXPECT_EQ(seconds, 29);
}

TEST_F(GameplayOptionsTest, TheMirroredModeKeepsTheStateOnEachFrameAndClearsItWhenOff) {
    Commit("gEnhancements.Modes.MirroredWorld.Mode", 1);
    // The commit alone does not write the state; the first frame's end does.
    EXPECT_EQ(CVarGetInteger("gEnhancements.Modes.MirroredWorld.State", 0), 0);
    Frame();
    EXPECT_EQ(CVarGetInteger("gEnhancements.Modes.MirroredWorld.State", 0), 1);
    // Zeroing the state by hand shows that the mode writes it again on a later frame, not just
    // once.
    CVarSetInteger("gEnhancements.Modes.MirroredWorld.State", 0);
    Frame();
    EXPECT_EQ(CVarGetInteger("gEnhancements.Modes.MirroredWorld.State", 0), 1);
    Commit("gEnhancements.Modes.MirroredWorld.Mode", 0);
    // Switching off clears the state at once, without waiting for a frame, and the frame after it
    // must not set it again.
    EXPECT_EQ(CVarGetInteger("gEnhancements.Modes.MirroredWorld.State", 0), 0);
    Frame();
    EXPECT_EQ(CVarGetInteger("gEnhancements.Modes.MirroredWorld.State", 0), 0);
}

} // namespace

}  // namespace gameplay_options_test
