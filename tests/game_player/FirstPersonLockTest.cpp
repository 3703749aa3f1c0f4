// The first-person view a player lock of kind 4 asks of the idle stand: the view at the
// player's eye while the stand lasts, turned each frame to look from the lock's point.
#include "PlayerMap.h"
#include "core2/nc/camera.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace first_person_lock_test {

namespace {

using qztest::SeamLog;

constexpr int32_t kFlagFirstPerson = 23;
// The normal form's eye stands 100 above the player.
constexpr float kEyeHeight = 100.0f;

class FirstPersonLockTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat() {
        EnterFlatMap({ 300, 0, -200 });
        Tick();
        ASSERT_EQ(movestate_current(), 1);
    }
    static void Lock(int32_t kind, const Vec3f& point) {
        player_lock_push(kind);
        player_lock_point_set(&point);
    }
    static std::vector<std::string> ViewCalls() {
        return SeamLog::Calls({ "firstperson_set_state", "firstperson_position_set", "firstperson_rotation_set" });
    }
    static std::string Eye() {
        const Vec3f p = Position();
        return fmt::format("firstperson_position_set({:.2f}, {:.2f}, {:.2f})", p.x, p.y + kEyeHeight, p.z);
    }
};

// Entering the stand under the lock enters the view at the eye and sets flag 23; each
// frame puts the view at the eye again, looking from the lock's point at the eye; the
// stand's exit leaves the view and clears the flag.
TEST_F(FirstPersonLockTest, TheStandUnderAKind4LockLooksFromTheLocksPoint) {
    EnterFlat();
    const Vec3f from = { 300.0f, 250.0f, 400.0f };
    Lock(4, from);
    SeamLog::Clear();
    stand_enter();
    EXPECT_TRUE(player_flag_test(kFlagFirstPerson));
    EXPECT_EQ(ViewCalls(), (std::vector<std::string> { "firstperson_set_state(1)", Eye() }));

    SeamLog::Clear();
    stand_update();
    Vec3f eye = Position();
    eye.y += kEyeHeight;
    Vec3f angles;
    camera_angles_from_points(&angles, &eye, &from);
    EXPECT_EQ(ViewCalls(),
              (std::vector<std::string> { Eye(), fmt::format("firstperson_rotation_set({:.2f}, {:.2f}, {:.2f})",
                                                             angles.x, angles.y, angles.z) }));

    SeamLog::Clear();
    stand_exit();
    EXPECT_FALSE(player_flag_test(kFlagFirstPerson));
    EXPECT_EQ(ViewCalls(), (std::vector<std::string> { "firstperson_set_state(3)" }));
}

// Under a lock of another kind the stand leaves the camera alone.
TEST_F(FirstPersonLockTest, OtherLocksLeaveTheViewAlone) {
    EnterFlat();
    Lock(1, { 0.0f, 0.0f, 0.0f });
    SeamLog::Clear();
    stand_enter();
    stand_update();
    stand_exit();
    EXPECT_FALSE(player_flag_test(kFlagFirstPerson));
    EXPECT_TRUE(ViewCalls().empty());
}

// A lock popped while the view is up: the frames no longer turn it, and the exit still
// leaves it.
TEST_F(FirstPersonLockTest, TheViewIsLeftEvenWhenTheLockWentFirst) {
    EnterFlat();
    Lock(4, { 0.0f, 300.0f, 0.0f });
    stand_enter();
    player_lock_pop();
    SeamLog::Clear();
    stand_update();
    EXPECT_TRUE(ViewCalls().empty());
    stand_exit();
    EXPECT_FALSE(player_flag_test(kFlagFirstPerson));
    EXPECT_EQ(ViewCalls(), (std::vector<std::string> { "firstperson_set_state(3)" }));
}

} // namespace

}  // namespace first_person_lock_test
