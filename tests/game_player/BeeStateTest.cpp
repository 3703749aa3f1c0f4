// The bee form: flaps in flight (their animation speed, the climb of four at once, one
// waiting at a time), banking with R, taking to the air from a jump, and landing back
// on the ground.
#include "FormMap.h"
#include "Seams.h"
#include "core2/anim/animctrl.h"
#include "core2/util/rollctl.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/playeranim.h"

#include <algorithm>
#include <string>
#include <utility>

namespace bee_state_test {

namespace {

constexpr MoveStateId kIdle = 133;
constexpr MoveStateId kJump = 135;
constexpr MoveStateId kFlight = 140;
constexpr int kFramesApart = 8;

class BeeStateTest : public playertest::FormMapTest {
  protected:
    void SetUp() override {
        FormMapTest::SetUp();
        EnterForm(6, kIdle);
    }
    // Flying from height, the flaps of the start run out.
    void FlyAt(float height) {
        PlaceAt({ 0.0f, height, 0.0f });
        movestate_set(kFlight);
        ASSERT_EQ(movestate_current(), kFlight);
    }
    void FlapAndWait(int frames) {
        PressA();
        Tick();
        ReleaseButtons();
        Ticks(frames - 1);
    }
    static float FlapDuration() { return anim_controller_duration_get(player_anim_controller_get()); }
};

// Flaps 0.25 s apart pile up to four: the quickest flap animation and a climb of 1600
// while all four run.
TEST_F(BeeStateTest, FourFlapsClimbAt1600) {
    FlyAt(1000.0f);
    Tick();
    EXPECT_EQ(spaced_slots_count(), 1);
    Ticks(kFramesApart - 1);
    FlapAndWait(kFramesApart);
    FlapAndWait(kFramesApart);
    PressA();
    Tick();
    ReleaseButtons();
    EXPECT_EQ(spaced_slots_count(), 4);
    EXPECT_FLOAT_EQ(FlapDuration(), 0.14f);
    EXPECT_NEAR(player_velocity_y_get(), 1600.0f, 12.0f);
}

// Presses closer together than 0.25 s add one flap each 0.25 s: one waits, the others
// are lost.
TEST_F(BeeStateTest, QuickPressesWaitTheirTurn) {
    FlyAt(1000.0f);
    for (int press = 0; press < 3; press++) {
        FlapAndWait(2);
    }
    EXPECT_EQ(spaced_slots_count(), 1);
    Ticks(8);
    EXPECT_EQ(spaced_slots_count(), 2);
    Ticks(8);
    EXPECT_EQ(spaced_slots_count(), 2);
}

// Above height 7500 A adds no flap; below it the same press does.
TEST_F(BeeStateTest, AboveTheCeilingAAddsNoFlap) {
    for (const auto& [height, flaps] : { std::pair { 7000.0f, 2 }, std::pair { 8000.0f, 1 } }) {
        FlyAt(height);
        Ticks(kFramesApart);
        PressA();
        Tick();
        ReleaseButtons();
        EXPECT_EQ(spaced_slots_count(), flaps) << height;
        movestate_set(kIdle);
    }
}

struct BankCase {
    const char* name;
    bool sharp;
    float roll;
};

class BeeBankTest : public BeeStateTest, public testing::WithParamInterface<BankCase> {};

// The stick over to one side banks the bee to 65 degrees, with R held to 85.
TEST_P(BeeBankTest, TheStickBanksFurtherWithR) {
    FlyAt(1000.0f);
    if (GetParam().sharp) {
        playertest::ShoulderButtons() = std::array<int32_t, 3> { 0, 0, 5 };
    }
    Stick(1.0f, 0.0f);
    TickFor(3.0f);
    EXPECT_NEAR(rollctl_current(), GetParam().roll, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, BeeBankTest,
                         testing::Values(BankCase { "Plain", false, 65.0f }, BankCase { "WithR", true, 85.0f }),
                         [](const testing::TestParamInfo<BankCase>& info) { return std::string(info.param.name); });

// A in the air during the jump takes off at once; once the flaps have run out the bee
// sinks and lands back in the idle state.
TEST_F(BeeStateTest, AJumpTakesToTheAirAndTheFlightLandsInTheIdle) {
    PressA();
    Tick();
    ASSERT_EQ(movestate_current(), kJump);
    ReleaseButtons();
    Ticks(4);
    EXPECT_EQ(movestate_current(), kJump);
    PressA();
    Tick();
    ReleaseButtons();
    EXPECT_EQ(movestate_current(), kFlight);
    // Kept over the middle of the map while it glides down.
    for (int frame = 0; frame < 30 * 20 && movestate_current() == kFlight; frame++) {
        const Vec3f at = Position();
        PlaceAt({ 0.0f, at.y, 0.0f });
        Tick();
    }
    EXPECT_EQ(movestate_current(), kIdle);
}

// Under water the bee flies: the idle takes off at once, and the flight, flapping by
// itself whenever no flap runs, does not settle on the floor below the surface.
class BeeWaterTest : public playertest::FormMapTest {
  protected:
    void SetUp() override {
        FormMapTest::SetUp();
        qztest::WorldKitMap map = qztest::WorldKitMap::Flat();
        map.Water(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 400.0f);
        map.Node(playertest::EntryPoint(1, { 0, 0, 0 }));
        Enter(map, 1);
        Tick();
        player_transform_set(6);
    }
};

TEST_F(BeeWaterTest, UnderWaterTheBeeKeepsFlying) {
    movestate_set(kIdle);
    Tick();
    EXPECT_EQ(movestate_current(), kFlight);
    bool ranOut = false;
    bool flappedAgain = false;
    for (int frame = 0; frame < 60; frame++) {
        const Vec3f at = Position();
        PlaceAt({ 0.0f, std::min(at.y, 200.0f), 0.0f });
        Tick();
        ASSERT_EQ(movestate_current(), kFlight) << frame;
        if (spaced_slots_count() == 0) {
            ranOut = true;
        } else if (ranOut) {
            flappedAgain = true;
        }
    }
    EXPECT_TRUE(flappedAgain);
}

} // namespace

}  // namespace bee_state_test
