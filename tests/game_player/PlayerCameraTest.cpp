// The player's camera choice: the zoom cooldown, the swim check's priority and the
// special and fixed cameras.
#include "core2/zv/playercamera.h"
#include "core2/nc/camera_dynamic.h"
#include "port/Controller/ControlSchemesGame.h"
#include "core2/state/frametime.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace player_camera_test {

namespace {

using qztest::SeamLog;

constexpr int32_t kCDown = 3; // in the seam's face-button order

class PlayerCameraTest : public testing::Test {
  protected:
    void SetUp() override {
        frametime_reset();
        frametime_set_step(1.0f / 30.0f);
        movestate_table_clear();
        movestate_reset();
        movestate_set(1);
        player_flags_reset();
        player_lock_reset();
        player_buttons_reset();
        player_button_mask_reset();
        qztest::Seams().stick = std::array<float, 2> { 0.0f, 0.0f };
        qztest::Seams().currentMap = 31;
        qztest::Seams().logSounds = true;
        player_sound_slots_open();
        player_camera_init();
        SeamLog::Clear();
    }

    void TearDown() override { player_sound_slots_close(); }

    // One frame with C-down held for held frames (0: up).
    void Frame(int32_t cDownHeld = 0) {
        std::array<int32_t, 6> buttons {};
        buttons[kCDown] = cDownHeld;
        qztest::Seams().faceButtons = buttons;
        player_buttons_update();
        player_camera_update();
    }

    void Frames(int count) {
        for (int i = 0; i < count; i++) {
            Frame();
        }
    }

    // Presses C-down for one frame and lets it go.
    void Press() {
        Frame(1);
        Frame(0);
    }

    static size_t ZoomSounds() {
        size_t count = 0;
        for (const std::string& call : SeamLog::Calls({ "sfx_slot_set_sound" })) {
            count += call.find(", 30") != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PlayerCameraTest, TwoPressesWithinTheCooldownChangeTheZoomOnce) {
    Frames(20); // past the 0.5 s cooldown of the set-up
    ASSERT_EQ(player_camera_request_get(), 2);
    Press();
    const int32_t first = player_camera_request_get();
    EXPECT_NE(first, 2);
    Frames(4); // 0.2 s after the first press
    Press();
    EXPECT_EQ(player_camera_request_get(), first);
    EXPECT_EQ(ZoomSounds(), 1u);
    Frames(10);
    Press();
    EXPECT_NE(player_camera_request_get(), first);
    EXPECT_EQ(ZoomSounds(), 2u);
}

TEST_F(PlayerCameraTest, TheStickCameraMayReachTheThirdZoomWhereTheZoneHasItsHeights) {
    Frames(20);
    // Every zone of map 31 has three height triples, the third one's first value 1100.
    EXPECT_TRUE(camerazone_allows_zoom3());
    EXPECT_TRUE(ControlSchemes_Game().ZoneAllowsZoomLevel3()) << "the stick camera asks the same zone";
    Press(); // 2 -> 3 through the zone's third triple, as the stick camera may
    EXPECT_EQ(player_camera_request_get(), 3);
}

TEST_F(PlayerCameraTest, NoZoomDuringTheSetUpsCooldownOrALock) {
    Press();
    EXPECT_EQ(player_camera_request_get(), 2);
    Frames(20);
    player_lock_push(1);
    Press();
    EXPECT_EQ(player_camera_request_get(), 2);
    player_lock_reset();
    player_button_mask_set(5, false);
    Press();
    EXPECT_EQ(player_camera_request_get(), 2);
}

TEST_F(PlayerCameraTest, UnderWaterTheSwimCheckWinsOverTheZoomEveryFrame) {
    Frames(20);
    // A swim under water (state 43, water mode 2); the table holds no handlers here.
    movestate_set(43);
    Frame();
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_SWIM);
    Press();
    Press();
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_SWIM);
    EXPECT_EQ(player_camera_request_get(), 2);
    movestate_set(1);
    Press();
    EXPECT_NE(player_camera_request_get(), 2);
}

TEST_F(PlayerCameraTest, ASpecialCameraTakesOverUntilReleased) {
    player_camera_special_set(16);
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_SPECIAL);
    Frames(3);
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_SPECIAL);
    player_camera_release();
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_FOLLOW);
    player_camera_fixed_set(12);
    Frames(3);
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_FIXED);
}

TEST_F(PlayerCameraTest, APendingSpecialKindReturnsToTheFollowingCamera) {
    player_camera_special_set(5);
    player_camera_state_set(PLAYER_CAMERA_FOLLOW);
    Frame();
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_SPECIAL);
}

TEST_F(PlayerCameraTest, ASpecialKindAskedForUnderAZoneCameraWaitsForTheZoneToEnd) {
    player_camera_state_set(PLAYER_CAMERA_ZONE);
    player_camera_special_set(16);
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_ZONE);
    Frame(); // the player stands in no zone: the zone camera ends
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_SPECIAL);
    player_camera_release();
    player_camera_state_set(PLAYER_CAMERA_ZONE);
    Frame();
    EXPECT_EQ(player_camera_state_get(), PLAYER_CAMERA_FOLLOW);
}

} // namespace

}  // namespace player_camera_test
