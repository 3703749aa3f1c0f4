// When the camera swings behind the player: the game's R held, always, or toggled by
// a press of R with a notification.
#include "GameplayFixture.h"

#include "port/UI/Notification.h"
#include "support/NewToasts.h"

#include <gtest/gtest.h>

namespace follow_camera_test {

namespace {

using qztest::Gameplay;

// Commits each follow setting and asks question 5 with R held and not held, the fake game's mode
// deciding whether normal play applies. The toggle setting keeps state between frames, so its test
// feeds presses through Frame and reads the notifications it queues.
constexpr int32_t kButtonR = 3;

class FollowCameraTest : public qztest::GameplayTest {
  protected:
    static bool Follows(bool rHeld) { return PortEnhancements_VanillaBehavior(5, rHeld ? 1 : 0); }
};

TEST_F(FollowCameraTest, EachSettingAnswersInNormalPlay) {
    struct Case {
        int32_t value;
        int32_t mode;
        bool whenHeld;
        bool whenNot;
    };
    // Value 1 follows without R only in mode 3; in mode 4 it falls back to R. Value 2 ignores a
    // held R and starts off.
    const Case cases[] = {
        { 0, 3, true, false },
        { 1, 3, true, true },
        { 1, 4, true, false },
        { 2, 3, false, false },
    };
    for (const Case& c : cases) {
        Commit("gEnhancements.Camera.Follow", c.value);
        mGame.mode = c.mode;
        EXPECT_EQ(Follows(true), c.whenHeld) << c.value << " in mode " << c.mode;
        EXPECT_EQ(Follows(false), c.whenNot) << c.value << " in mode " << c.mode;
    }
}

TEST_F(FollowCameraTest, APressOfRTogglesAndAHoldDoesNot) {
    Commit("gEnhancements.Camera.Follow", 2);
    const int32_t before = qztest::NewestToastId();
    // State 2 is a button already down, while Frame writes 1 for a fresh press; only the press may
    // flip the toggle.
    Gameplay().buttons[kButtonR] = 2;
    Frame();
    EXPECT_FALSE(Follows(true)) << "held without a press";
    Gameplay().buttons.clear();
    Frame(kButtonR);
    EXPECT_TRUE(Follows(false));
    auto queued = qztest::ToastsAfter(before);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued.back().prefix, "Follow Camera");
    EXPECT_EQ(queued.back().message, "on");
    Frame(kButtonR);
    EXPECT_FALSE(Follows(false));
    EXPECT_EQ(Notification::GetQueued().back().message, "off");

    // This third press turns the toggle on, so the check below proves that the commit resets it.
    Frame(kButtonR);
    Commit("gEnhancements.Camera.Follow", 2);
    EXPECT_FALSE(Follows(false)) << "the toggle starts off again";
}

} // namespace

}  // namespace follow_camera_test
