// The game's per-frame controller read: stick scaling, held-frame counters, the L+R
// combo counters, the raw copy, the random draw and the update event.
#include "core1/init.h"
#include "core1/joy.h"
#include "core2/util/rand.h"
#include "game_input/InputFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace pad_read_test {

namespace {

using qztest::InputTest;

// One raw axis value, the raw value that counts as full deflection, and the scaled result.
struct AxisCase {
    int32_t raw;
    int32_t maximum;
    float value;
};

class StickScale : public testing::TestWithParam<AxisCase> {};

// The dead zone is 7. What lies beyond it is scaled to 80 steps, the fraction is dropped, and the
// result is divided by 80.
TEST_P(StickScale, StepsOf80thsOutsideTheDeadZone) {
    EXPECT_FLOAT_EQ(pad_stick_axis_scale(GetParam().raw, 7, GetParam().maximum), GetParam().value);
}

// With a maximum of 59 the range is 52: raw 33 is 26 beyond the dead zone, which gives step 40 and
// 0.5, and raw 8 gives 1.54, cut to step 1 and 0.0125. With 61 the range is 54, so 59 gives 77.04,
// step 77 and 0.9625. Values past the maximum, such as 85 or -128, stay at full deflection.
INSTANTIATE_TEST_SUITE_P(Axis, StickScale,
                         testing::Values(AxisCase { 0, 59, 0.0f }, AxisCase { 7, 59, 0.0f }, AxisCase { -7, 59, 0.0f },
                                         AxisCase { 8, 59, 0.0125f }, AxisCase { 33, 59, 0.5f },
                                         AxisCase { -33, 59, -0.5f }, AxisCase { 59, 59, 1.0f },
                                         AxisCase { 85, 59, 1.0f }, AxisCase { -59, 59, -1.0f },
                                         AxisCase { -128, 59, -1.0f }, AxisCase { 59, 61, 0.9625f },
                                         AxisCase { 61, 61, 1.0f }, AxisCase { 34, 61, 0.5f }),
                         [](const testing::TestParamInfo<AxisCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// When the maximum is not above the dead zone there is no range to divide by. A value inside the
// dead zone gives 0, and one outside gives full deflection with its sign.
TEST(StickScaleRange, WithoutARangeTheStickIsOffOrFull) {
    EXPECT_FLOAT_EQ(pad_stick_axis_scale(10, 20, 20), 0.0f);
    EXPECT_FLOAT_EQ(pad_stick_axis_scale(21, 20, 20), 1.0f);
    EXPECT_FLOAT_EQ(pad_stick_axis_scale(-21, 20, 10), -1.0f);
}

TEST_F(InputTest, SticksReadFromTheDeckThroughTheService) {
    // On the x axis 33 gives 0.5 and 59 gives 1, so its maximum is 59. The -7 on port 1 lies on
    // the edge of the dead zone and reads as 0.
    mDeck->SetPad(0, 0, 33, 61);
    mDeck->SetPad(1, 0, 59, -7);
    Frame();
    float stick[2];
    pad_stick_get(0, stick);
    EXPECT_FLOAT_EQ(stick[0], 0.5f);
    EXPECT_FLOAT_EQ(stick[1], 1.0f);
    pad_stick_get(1, stick);
    EXPECT_FLOAT_EQ(stick[0], 1.0f);
    EXPECT_FLOAT_EQ(stick[1], 0.0f);
}

TEST_F(InputTest, HeldCountersCountFramesAndReturnToZeroOnRelease) {
    std::vector<int32_t> a;
    for (int i = 0; i < 3; i++) {
        Hold(PAD_BIT_A | PAD_BIT_C_UP);
        a.push_back(Face()[PAD_A]);
    }
    EXPECT_EQ(a, (std::vector<int32_t> { 1, 2, 3 }));
    EXPECT_EQ(Face()[PAD_C_UP], 3);
    // Releasing A resets only its own counter. C up has been held throughout and goes on from 3 to
    // 4.
    Hold(PAD_BIT_C_UP);
    EXPECT_EQ(Face()[PAD_A], 0);
    EXPECT_EQ(Face()[PAD_C_UP], 4);
}

TEST_F(InputTest, EachCounterFollowsItsOwnButton) {
    // R is left out because L and R held together count as a combo and clear the normal counters.
    const uint16_t all = PAD_BIT_A | PAD_BIT_B | PAD_BIT_C_LEFT | PAD_BIT_C_DOWN | PAD_BIT_C_UP | PAD_BIT_C_RIGHT |
                         PAD_BIT_Z | PAD_BIT_L | PAD_BIT_D_UP | PAD_BIT_D_DOWN | PAD_BIT_D_LEFT | PAD_BIT_D_RIGHT |
                         PAD_BIT_START;
    Hold(all);
    // Buttons still held reach 2, and the three released ones fall back to 0. The zeros below
    // therefore mark the places of B, D-pad left and L in their arrays.
    Hold(all & ~(PAD_BIT_B | PAD_BIT_D_LEFT | PAD_BIT_L));
    EXPECT_EQ(Face(), (std::array<int32_t, 6> { 2, 0, 2, 2, 2, 2 }));
    std::array<int32_t, 4> dpad {};
    pad_dpad_get(0, dpad.data());
    EXPECT_EQ(dpad, (std::array<int32_t, 4> { 2, 2, 0, 2 }));
    std::array<int32_t, 3> shoulder {};
    EXPECT_EQ(pad_shoulder_buttons_get(0, shoulder.data()), 0);
    EXPECT_EQ(shoulder, (std::array<int32_t, 3> { 2, 0, 0 }));
    EXPECT_EQ(pad_start_frames(0), 2);
}

TEST_F(InputTest, OtherControllersHaveTheirOwnCounters) {
    // The deck keeps this state until it is set again, so both frames below read B as held on port
    // 2.
    mDeck->SetPad(2, PAD_BIT_B);
    Frame();
    Frame();
    EXPECT_EQ(Face(2)[PAD_B], 2);
    EXPECT_EQ(Face(0)[PAD_B], 0);
    EXPECT_EQ(Face(3)[PAD_B], 0);
}

TEST_F(InputTest, HoldingLAndRCountsTheCombosAndClearsTheController) {
    // Two frames without the combo bring the normal counters to 2, so the zeros checked in the
    // loop show that they were cleared and not merely idle.
    Hold(PAD_BIT_A | PAD_BIT_Z);
    Hold(PAD_BIT_A | PAD_BIT_Z);
    for (int frame = 1; frame <= 2; frame++) {
        Hold(PAD_BIT_L | PAD_BIT_R | PAD_BIT_Z | PAD_BIT_A, 59, 61);
        // Combo counters start at 1 on the first combo frame, although Z had already been held for
        // two frames before it.
        EXPECT_EQ(pad_combo_counter_get(0, PAD_COMBO_Z), frame);
        EXPECT_EQ(pad_combo_counter_get(0, PAD_COMBO_A), frame);
        EXPECT_EQ(pad_combo_counter_get(0, PAD_COMBO_C_DOWN), 0);
        EXPECT_EQ(pad_combo_counter_get(0, PAD_COMBO_B), 0);
        EXPECT_EQ(Face(), (std::array<int32_t, 6> {}));
        std::array<int32_t, 3> shoulder {};
        pad_shoulder_buttons_get(0, shoulder.data());
        EXPECT_EQ(shoulder, (std::array<int32_t, 3> {}));
        pad_shoulder_buttons_get_raw(0, shoulder.data());
        EXPECT_EQ(shoulder, (std::array<int32_t, 3> {}));
    }
    // Letting go of R ends the combo: the combo counters clear and counting starts over.
    Hold(PAD_BIT_L | PAD_BIT_Z);
    EXPECT_EQ(pad_combo_counter_get(0, PAD_COMBO_Z), 0);
    std::array<int32_t, 3> shoulder {};
    pad_shoulder_buttons_get(0, shoulder.data());
    // Z and L are both held but count 1: the combo frames left nothing behind for the normal
    // counters to continue from.
    EXPECT_EQ(shoulder, (std::array<int32_t, 3> { 1, 1, 0 }));
}

TEST_F(InputTest, RawCopyAndRawCountersFollowTheRealController) {
    Hold(PAD_BIT_B | PAD_BIT_R, -40, 12);
    Hold(PAD_BIT_B | PAD_BIT_R, -40, 12);
    const PadRawState* raw = pad_raw_state_get();
    EXPECT_EQ(raw->buttons, PAD_BIT_B | PAD_BIT_R);
    // The raw copy keeps the stick as the deck gave it, with no dead zone and no scaling.
    EXPECT_EQ(raw->stickX, -40);
    EXPECT_EQ(raw->stickY, 12);
    std::array<int32_t, 6> face {};
    // The index 3 does not select port 3 here. The buttons were held on port 0, and its counts are
    // what comes back.
    pad_face_buttons_get_raw(3, face.data());
    EXPECT_EQ(face, (std::array<int32_t, 6> { 0, 2, 0, 0, 0, 0 }));
    std::array<int32_t, 3> shoulder {};
    pad_shoulder_buttons_get_raw(3, shoulder.data());
    EXPECT_EQ(shoulder, (std::array<int32_t, 3> { 0, 0, 2 }));
}

TEST_F(InputTest, RightStickIsScaledBy127AndKeptInRange) {
    // -128 divided by 127 is slightly below -1 and is limited to -1.
    mDeck->SetPad(1, 0, 0, 0, 127, -128);
    Frame();
    float stick[2];
    pad_right_stick_get(1, stick);
    EXPECT_FLOAT_EQ(stick[0], 1.0f);
    EXPECT_FLOAT_EQ(stick[1], -1.0f);
    mDeck->SetPad(1, 0, 0, 0, 64, 0);
    Frame();
    pad_right_stick_get(1, stick);
    // There is no dead zone or 80-step rounding on this stick: 64 gives 64/127, about 0.504.
    EXPECT_FLOAT_EQ(stick[0], 64.0f / 127.0f);
}

TEST_F(InputTest, EveryReadDrawsExactlyOneNumberFromTheFirstStream) {
    // Records the start of the sequence first. After a reset, one read uses up the first number,
    // so the next draw must equal the second, and after two reads the third.
    rand_seed_reset();
    const float first = rand_unit();
    const float second = rand_unit();
    const float third = rand_unit();
    const float otherStream = rand2_unit();

    rand_seed_reset();
    Frame();
    EXPECT_EQ(rand_unit(), second);
    rand_seed_reset();
    Frame();
    Frame();
    EXPECT_EQ(rand_unit(), third);
    // If the first two numbers were equal, the check against the second could not tell one draw
    // from none.
    EXPECT_NE(first, second);
    // The reset restarts the second stream too, and its first number is unchanged after two reads,
    // so reads do not draw from it.
    EXPECT_EQ(rand2_unit(), otherStream);
}

TEST_F(InputTest, EveryReadRaisesOneControllerUpdate) {
    Frame();
    Frame();
    // SetUp zeroes the count before pad_init, so exactly 2 also shows that pad_init raises no
    // update.
    EXPECT_EQ(sControllerUpdates, 2);
}

TEST_F(InputTest, StartDoesNotCountUntilTheSecondFrame) {
    Hold(PAD_BIT_START);
    Hold(PAD_BIT_START);
    // Start has already been held for two reads, so the zeros below come from the frame count
    // alone. The counter is reported once that count reaches 2.
    game_frame_count_reset();
    EXPECT_EQ(pad_start_frames_after_boot(0), 0);
    game_frame_tick();
    EXPECT_EQ(game_frame_count(), 1);
    EXPECT_EQ(pad_start_frames_after_boot(0), 0);
    game_frame_tick();
    EXPECT_EQ(pad_start_frames_after_boot(0), pad_start_frames(0));
    EXPECT_GT(pad_start_frames(0), 0);
}

TEST_F(InputTest, StateClearForgetsTheCounters) {
    Hold(PAD_BIT_A);
    pad_state_clear();
    EXPECT_EQ(Face()[PAD_A], 0);
    Hold(PAD_BIT_A);
    // The button never went up on the deck, yet the count restarts at 1 and does not reach 2.
    EXPECT_EQ(Face()[PAD_A], 1);
}

TEST_F(InputTest, ClearingOneControllerLeavesTheOthers) {
    mDeck->SetPad(0, PAD_BIT_A, 33, 61);
    mDeck->SetPad(1, PAD_BIT_A, 59, 0);
    Frame();
    pad_controller_clear(0);
    // An index beyond the controllers must change nothing, and controller 1 still has its stick
    // and counter afterwards.
    pad_controller_clear(7);
    float stick[2];
    pad_stick_get(0, stick);
    EXPECT_FLOAT_EQ(stick[0], 0.0f);
    EXPECT_FLOAT_EQ(stick[1], 0.0f);
    EXPECT_EQ(Face()[PAD_A], 0);
    pad_stick_get(1, stick);
    EXPECT_FLOAT_EQ(stick[0], 1.0f);
    EXPECT_EQ(Face(1)[PAD_A], 1);
}

TEST_F(InputTest, PadsReadAsZeroBeforeAnyDeckRead) {
    // The game's own copy after pad_init is all zero, whatever the deck holds.
    mDeck->SetPad(0, PAD_BIT_A, 50, 50);
    // Starts away from zero to show that the getter writes both values. The deck holds a pressed A
    // and a moved stick, but without Frame() none of it reaches the game.
    float stick[2] = { 9.0f, 9.0f };
    pad_stick_get(0, stick);
    EXPECT_FLOAT_EQ(stick[0], 0.0f);
    EXPECT_FLOAT_EQ(stick[1], 0.0f);
}

} // namespace

}  // namespace pad_read_test
