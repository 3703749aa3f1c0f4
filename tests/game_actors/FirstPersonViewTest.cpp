// The first-person view: easing the camera to the player's eyes and back, hiding the
// player model while the camera is close, and turning back from wherever it is.
#include "ActorFixture.h"

#include "core2/state/frametime.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qztest {
namespace first_person_view_test {

namespace {

// Eases a camera between its own place and the player's eyes, one firstperson_camera_update a
// frame, and checks position, rotation, state and whether the player model shows. Tests request
// state 1 to enter and 3 to leave; the view moves on to 2 and 4 by itself when the move is done.
// At this step 20 frames make one second, enough for either move. The view's state is global, so
// SetUp resets it first.
constexpr float kStep = 0.05f;

float Distance(const Vec3f& a, const Vec3f& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class FirstPersonViewTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        frametime_set_step(kStep);
        firstperson_reset();
        player_mode_value_set(1);
        mCameraAt = { 1000.0f, 0.0f, 0.0f };
        mCameraTurn = { 0.0f, 0.0f, 0.0f };
        camera_position_set(&mCameraAt);
        camera_rotation_set(&mCameraTurn);
        firstperson_position_set(&kEyes);
        const Vec3f look = { 0.0f, 90.0f, 0.0f };
        firstperson_rotation_set(&look);
    }
    void TearDown() override {
        frametime_reset();
        ActorTest::TearDown();
    }

    // One frame of the view over the camera's own position and rotation.
    void Frame() {
        // The update changes these copies in place. Starting from the camera's own values each
        // frame keeps the last eased result from feeding into the next.
        mPosition = mCameraAt;
        mRotation = mCameraTurn;
        firstperson_camera_update(&mPosition, &mRotation);
    }

    static constexpr Vec3f kEyes = { 0.0f, 0.0f, 0.0f };
    Vec3f mCameraAt;
    Vec3f mCameraTurn;
    Vec3f mPosition;
    Vec3f mRotation;
};

TEST_F(FirstPersonViewTest, EnteringHidesThePlayerOnlyOnceTheCameraIsNearTheEyes) {
    firstperson_set_state(1);
    bool wasNear = false;
    for (int frame = 1; frame <= 20; frame++) {
        SCOPED_TRACE(frame);
        Frame();
        // Latched: once the view has come within 40 units, the model must stay hidden on every
        // later frame.
        wasNear = wasNear || Distance(mPosition, kEyes) < 40.0f;
        EXPECT_EQ(player_model_visible(), !wasNear);
        // Holds for frames 1 to 9, up to 0.45 s. The small margin keeps rounding from letting in
        // frame 10, which lies on the half.
        if (frame * kStep < 0.5f - 1e-4f) {
            EXPECT_FLOAT_EQ(mRotation.y, 0.0f) << "the view turns in the second half only";
        }
    }
    EXPECT_TRUE(wasNear);
    EXPECT_EQ(firstperson_state_get(), 2);
    EXPECT_NEAR(mRotation.y, 90.0f, 1e-3f);
    EXPECT_TRUE(firstperson_near_start());
}

TEST_F(FirstPersonViewTest, EnteringAgainWhileLeavingTurnsBackFromWhereTheViewIs) {
    firstperson_set_state(1);
    for (int frame = 0; frame < 20; frame++) {
        Frame();
    }
    firstperson_set_state(3);
    // Six frames are 0.3 s, part of the way back; the two assertions below make sure the view is
    // at neither end.
    for (int frame = 0; frame < 6; frame++) {
        Frame();
    }
    const Vec3f turnedAt = mPosition;
    ASSERT_GT(Distance(turnedAt, kEyes), 1.0f);
    ASSERT_GT(Distance(turnedAt, mCameraAt), 1.0f);

    // Moves the camera over 3000 units from the eyes, so a view that restarted from the camera
    // would land far from the turning point and fail both checks.
    mCameraAt = { -3000.0f, 500.0f, 0.0f };
    camera_position_set(&mCameraAt);
    firstperson_set_state(1);
    Frame();
    EXPECT_LT(Distance(mPosition, turnedAt), Distance(turnedAt, kEyes)) << "eases from where it turned";
    EXPECT_GT(Distance(mPosition, mCameraAt), 2000.0f);
}

TEST_F(FirstPersonViewTest, LeavingShowsThePlayerAgainAndEnds) {
    firstperson_set_state(1);
    for (int frame = 0; frame < 20; frame++) {
        Frame();
    }
    // Makes sure the model was hidden, so its showing later is a real change.
    ASSERT_FALSE(player_model_visible());
    firstperson_set_state(3);
    for (int frame = 0; frame < 20; frame++) {
        Frame();
    }
    EXPECT_TRUE(player_model_visible());
    EXPECT_EQ(firstperson_state_get(), 4);
    EXPECT_NEAR(Distance(mPosition, mCameraAt), 0.0f, 1e-2f);
}

TEST_F(FirstPersonViewTest, OffAndDoneLeaveTheCameraAlone) {
    // In both states the position must come back exactly as it went in.
    for (int32_t state : { 0, 4 }) {
        SCOPED_TRACE(state);
        firstperson_set_state(state);
        Frame();
        EXPECT_FLOAT_EQ(Distance(mPosition, mCameraAt), 0.0f);
    }
}

TEST_F(FirstPersonViewTest, TargetAnglesAreKeptWithinOneTurn) {
    // -90 + 360 = 270 and 450 - 360 = 90. A full 360 becomes 0, so the upper end is not part of
    // the range.
    const Vec3f angles = { -90.0f, 450.0f, 360.0f };
    firstperson_rotation_set(&angles);
    Vec3f out;
    firstperson_rotation_get(&out);
    EXPECT_FLOAT_EQ(out.x, 270.0f);
    EXPECT_FLOAT_EQ(out.y, 90.0f);
    EXPECT_FLOAT_EQ(out.z, 0.0f);
}

} // namespace

}  // namespace first_person_view_test
} // namespace qztest
