// The walrus form: the jump sounds it shares with its sled, the zone fraction of its
// walk speed, the sled's uphill push, and leaving the sled.
#include "FormMap.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zk/formstates.h"
#include "core2/zv/appearance.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerstate.h"

#include <string>
#include <vector>

namespace walrus_state_test {

namespace {

using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr MoveStateId kStand = 103;
constexpr MoveStateId kJump = 105;
constexpr MoveStateId kRide = 125;
constexpr MoveStateId kSledJump = 126;
constexpr int32_t kLeaveSled = 43;

class WalrusStateTest : public playertest::FormMapTest {
  protected:
    void SetUp() override {
        FormMapTest::SetUp();
        EnterForm(4, kStand);
    }
    // One jump from the state, A let go at once, until the player is back in it.
    void JumpFrom(MoveStateId state, MoveStateId jump) {
        movestate_set(state);
        Tick();
        PressA();
        Tick();
        EXPECT_EQ(movestate_current(), jump);
        ReleaseButtons();
        EXPECT_TRUE(TickUntil(state, 120));
    }
    static std::vector<int32_t> JumpSounds() {
        std::vector<int32_t> ids;
        for (const std::string& call : SeamLog::Calls({ "sfx_play_id_pitch" })) {
            const int32_t id = std::stoi(call.substr(call.find('(') + 1));
            if (id >= 84 && id <= 86) {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

// One index serves the walrus jump and the sled jump: 84, 85, 86, then 84 again.
TEST_F(WalrusStateTest, TheJumpSoundsGoRoundAcrossWalrusAndSled) {
    SeamLog::Clear();
    JumpFrom(kStand, kJump);
    JumpFrom(kStand, kJump);
    JumpFrom(kRide, kSledJump);
    JumpFrom(kStand, kJump);
    EXPECT_EQ(JumpSounds(), (std::vector<int32_t> { 84, 85, 86, 84 }));
}

// The walk speed follows the fraction inside the stick's zone: just past the last
// threshold it starts again near the bottom speed; at full stick it is the top.
TEST_F(WalrusStateTest, TheWalkSpeedFollowsTheZoneFraction) {
    Stick(0.0f, 0.752f);
    Tick();
    EXPECT_EQ(player_stick_zone_get(), 4);
    EXPECT_NEAR(walrus_walk_speed(), 30.0f, 5.0f);
    Stick(0.0f, 1.0f);
    Tick();
    EXPECT_NEAR(walrus_walk_speed(), 400.0f, 0.5f);
}

// Interrupt 43 takes the player off the sled to the walrus standing state: the sled is
// hidden, the form's own settings stay.
TEST_F(WalrusStateTest, LeavingTheSledHidesItAndKeepsTheForm) {
    movestate_set(kRide);
    Tick();
    EXPECT_EQ(player_form4_selector_get(), 1);
    EXPECT_EQ(movestate_interrupt(kLeaveSled), MOVESTATE_HANDLED);
    EXPECT_EQ(movestate_current(), kStand);
    EXPECT_EQ(player_form4_selector_get(), 0);
    EXPECT_TRUE(player_flag_test(3));
    EXPECT_TRUE(player_flag_test(4));
}

// The time-out puts the walrus on its sled, facing the camera, and ends after 2.9 s
// through the void-out's map change; leaving it hides the sled again.
TEST_F(WalrusStateTest, TheTimeOutEndsAfter2Point9Seconds) {
    gamestate_item_set(ITEM_LIVES, 3);
    SeamLog::Clear();
    movestate_set(128);
    EXPECT_EQ(player_form4_selector_get(), 1);
    int frames = 0;
    while (SeamLog::Calls({ "gameloop_map_change_request" }).empty() && frames < 120) {
        Tick();
        frames++;
    }
    EXPECT_NEAR(frames, 87, 1);
    EXPECT_EQ(SeamLog::Calls({ "gameloop_map_change_request" }),
              std::vector<std::string> { "gameloop_map_change_request(31, 1, 1)" });
    movestate_set(kStand);
    EXPECT_EQ(player_form4_selector_get(), 0);
}

// Under a look lock the sled stays put and turns toward the lock's point; without the
// lock the ride goes on.
TEST_F(WalrusStateTest, TheSledLooksWhileItsLockLasts) {
    constexpr MoveStateId kSledLook = 129;
    player_lock_push(4);
    const Vec3f point = { 0.0f, 0.0f, -300.0f };
    player_lock_point_set(&point);
    movestate_set(kSledLook);
    Ticks(10);
    EXPECT_EQ(movestate_current(), kSledLook);
    EXPECT_EQ(player_form4_selector_get(), 1);
    EXPECT_NEAR(heading_target(), 180.0f, 0.5f);
    player_lock_pop();
    Tick();
    EXPECT_EQ(movestate_current(), kRide);
    EXPECT_EQ(player_form4_selector_get(), 1);
}

// Leaving the walrus states gives the normal form's settings back once: flags 3 and 4,
// the probe size and the sled's grip.
TEST_F(WalrusStateTest, LeavingTheFormGivesTheNormalSettingsBack) {
    movestate_set(kRide);
    Tick();
    EXPECT_TRUE(player_flag_test(3));
    movestate_set(1);
    EXPECT_FALSE(player_flag_test(3));
    EXPECT_FALSE(player_flag_test(4));
    EXPECT_EQ(player_form4_selector_get(), 0);
    float height = 0.0f;
    float radius = 0.0f;
    groundprobe_size_get(&height, &radius);
    EXPECT_FLOAT_EQ(height, 80.0f);
    EXPECT_FLOAT_EQ(radius, 35.0f);
}

// A slope rising toward -z, tilted 26.6 degrees.
class SledSlopeTest : public playertest::FormMapTest {
  protected:
    void SetUp() override {
        FormMapTest::SetUp();
        WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
        const Vec3f a = { -2000.0f, 1000.0f, -2000.0f };
        const Vec3f b = { 2000.0f, 1000.0f, -2000.0f };
        const Vec3f c = { 2000.0f, -1000.0f, 2000.0f };
        const Vec3f d = { -2000.0f, -1000.0f, 2000.0f };
        map.Tri(a, c, b).Tri(a, d, c);
        map.Node(playertest::EntryPoint(1, { 0, 0, 0 }));
        Enter(map, 1);
        Tick();
        player_transform_set(4);
        movestate_set(kRide);
        Stick(0.0f, 1.0f);
    }
    // One frame riding up the slope at speed from the origin; the target speed chosen.
    float RideUphill(float speed) {
        PlaceAt({ 0.0f, 0.0f, 0.0f });
        const Vec3f up = { 0.0f, 0.0f, -speed };
        player_velocity_set(&up);
        Tick();
        EXPECT_EQ(movestate_current(), kRide);
        return player_target_speed_get();
    }
};

// Uphill with A held the top speed is 1050; let go, it stays so for two frames and
// drops to 700 on the third. Downhill A adds nothing.
TEST_F(SledSlopeTest, HoldingAPushesUphillUntilThreeFramesAfterRelease) {
    RideUphill(40.0f);
    EXPECT_NEAR(RideUphill(40.0f), 700.0f, 0.5f);
    HoldA();
    EXPECT_NEAR(RideUphill(40.0f), 1050.0f, 0.5f);
    ReleaseButtons();
    EXPECT_NEAR(RideUphill(40.0f), 1050.0f, 0.5f);
    EXPECT_NEAR(RideUphill(40.0f), 1050.0f, 0.5f);
    EXPECT_NEAR(RideUphill(40.0f), 700.0f, 0.5f);
    HoldA();
    EXPECT_NEAR(RideUphill(-40.0f), 700.0f, 0.5f);
}

} // namespace

}  // namespace walrus_state_test
