// The capture walk: which raw inputs it takes for which control, and how it moves.
#include "MapperFixture.h"

#include "Controller/Mapper/GamepadCapture.h"

#include <gtest/gtest.h>

namespace gamepad_capture_test {

namespace {

using Mapper::Binding;
using Mapper::BindingKind;

constexpr int32_t kMin = Mapper::kAxisMin;
constexpr int32_t kMax = Mapper::kAxisMax;

Binding Button(int32_t index) {
    return Binding { BindingKind::BUTTON, index, 0, 0, true };
}

Binding Hat(int32_t index, int32_t mask) {
    return Binding { BindingKind::HAT, index, mask, 0, true };
}

class GamepadCaptureTest : public qztest::MapperTest {
  protected:
    GamepadCaptureTest() {
        mCapture.ticks = [this] { return mNow; };
        // The first update gives SDL the axes' initial states: all at rest at 0.
        SDL_JoystickUpdate();
    }

    void Start(const std::vector<int32_t>& steps) { mCapture.Reset(mPad.Get(), steps); }
    void Axis(int32_t axis, int32_t value) { mCapture.FeedAxis(axis, value, mPad.Get()); }

    qztest::VirtualJoystick mPad;
    Mapper::GamepadCapture mCapture;
    uint32_t mNow = 5000;
};

TEST_F(GamepadCaptureTest, AHeldAxisIsTakenIncompleteAndCompletesWhenLetGo) {
    Start({ 22 });
    ASSERT_EQ(mCapture.axisStates.size(), 6u);
    EXPECT_TRUE(mCapture.axisStates[0].hasRestValue);

    Axis(0, 20000);
    EXPECT_EQ(mCapture.bindings[22], (Binding { BindingKind::AXIS, 0, 0, kMax, false }));
    EXPECT_EQ(mCapture.completionTime, 0u);
    EXPECT_TRUE(mCapture.capturing);

    mNow = 6000;
    Axis(0, 5000);
    EXPECT_EQ(mCapture.bindings[22], (Binding { BindingKind::AXIS, 0, 0, kMax, true }));
    EXPECT_EQ(mCapture.completionTime, 6000u);
}

TEST_F(GamepadCaptureTest, SmallMovesAndShortPushesAreNotTaken) {
    Start({ 21 });
    Axis(1, 12000);
    Axis(1, 12300);
    EXPECT_EQ(mCapture.axisStates[1].lastValue, 12000);
    Axis(1, 15999);
    EXPECT_EQ(mCapture.axisStates[1].peakValue, 15999);
    EXPECT_EQ(mCapture.bindings[21], Binding {});
    // Taken once it has travelled far enough; a peak short of half way quantises to 0.
    Axis(1, -16000);
    EXPECT_EQ(mCapture.bindings[21], (Binding { BindingKind::AXIS, 1, 0, 0, false }));
    Axis(1, -17000);
    EXPECT_EQ(mCapture.bindings[21], (Binding { BindingKind::AXIS, 1, 0, kMin, false }));
}

TEST_F(GamepadCaptureTest, AnAxisWithoutARestValueAsksSdlAtEveryReading) {
    Start({ 29 });
    mCapture.axisStates[4] = Mapper::AxisState { false, 0, 0, 0 };
    // SDL knows no initial state without a joystick: the reading sets rest and peak.
    mCapture.FeedAxis(4, -32768, nullptr);
    EXPECT_FALSE(mCapture.axisStates[4].hasRestValue);
    EXPECT_EQ(mCapture.axisStates[4].lastValue, -32768);
    EXPECT_EQ(mCapture.axisStates[4].peakValue, -32768);
    // With the joystick SDL answers its rest; a trigger resting at the low end.
    mCapture.FeedAxis(4, 32767, mPad.Get());
    EXPECT_TRUE(mCapture.axisStates[4].hasRestValue);
    EXPECT_EQ(mCapture.bindings[29].kind, BindingKind::AXIS);
}

TEST_F(GamepadCaptureTest, ATriggerRestingAtOneEndGivesAFullAxis) {
    Start({ 29 });
    mCapture.axisStates[4] = Mapper::AxisState { true, -32768, -32768, -32768 };
    Axis(4, 32767);
    EXPECT_EQ(mCapture.bindings[29], (Binding { BindingKind::AXIS, 4, kMin, kMax, false }));
}

TEST_F(GamepadCaptureTest, AnAxisHalfIsTakenOnceButItsOtherHalfStaysFree) {
    Start({ 22, 24, 21 });
    Axis(0, 30000);
    Axis(0, 0);
    EXPECT_TRUE(mCapture.bindings[22].complete);

    mCapture.GoToStep(1);
    Axis(0, 30000);
    Axis(0, 0);
    EXPECT_EQ(mCapture.bindings[24], Binding {});

    mCapture.GoToStep(2);
    Axis(0, -30000);
    Axis(0, 0);
    EXPECT_EQ(mCapture.bindings[21], (Binding { BindingKind::AXIS, 0, 0, kMin, true }));
}

TEST_F(GamepadCaptureTest, AButtonOrHatIsTakenForOneControlOnly) {
    Start({ 0, 1 });
    mCapture.Accept(Button(3));
    EXPECT_EQ(mCapture.bindings[0], Button(3));
    EXPECT_EQ(mCapture.completionTime, 5000u);
    mCapture.GoToStep(1);
    mCapture.Accept(Button(3));
    EXPECT_EQ(mCapture.bindings[1], Binding {});
    mCapture.Accept(Hat(0, 1));
    EXPECT_EQ(mCapture.bindings[1], Hat(0, 1));
}

TEST_F(GamepadCaptureTest, ASlotKeepsItsOwnKindButGivesUpTheOther) {
    // A D-pad slot keeps its hat against a later button.
    Start({ 11 });
    mCapture.Accept(Hat(0, 1));
    mCapture.Accept(Button(2));
    EXPECT_EQ(mCapture.bindings[11], Hat(0, 1));

    // A bumper slot that caught a trigger axis takes the button pressed after it.
    Start({ 9 });
    Axis(4, 30000);
    EXPECT_EQ(mCapture.bindings[9].kind, BindingKind::AXIS);
    mCapture.Accept(Button(5));
    EXPECT_EQ(mCapture.bindings[9], Button(5));
    // A button slot keeps its button against another.
    mCapture.Accept(Button(6));
    EXPECT_EQ(mCapture.bindings[9], Button(5));

    // A stick slot keeps its axis against a button.
    Start({ 23 });
    Axis(1, -30000);
    mCapture.Accept(Button(7));
    EXPECT_EQ(mCapture.bindings[23].kind, BindingKind::AXIS);
}

TEST_F(GamepadCaptureTest, StepsClearTheirSlotAndTheWalkEndsPastTheLast) {
    mCapture.bindings[0] = Button(9);
    mCapture.bindings[1] = Button(8);
    mCapture.bindings[2] = Button(7);
    Start({ 0, 1 });
    EXPECT_EQ(mCapture.bindings[0], Binding {});
    EXPECT_EQ(mCapture.bindings[1], Button(8));
    EXPECT_EQ(mCapture.CurrentSlot(), 0);

    mCapture.GoToStep(-1);
    EXPECT_EQ(mCapture.currentStep, 0);
    mCapture.GoToStep(1);
    EXPECT_EQ(mCapture.bindings[1], Binding {});
    EXPECT_EQ(mCapture.bindings[2], Button(7));

    mCapture.GoToStep(2);
    EXPECT_FALSE(mCapture.capturing);
    EXPECT_TRUE(mCapture.finished);
    // A finished walk takes no more readings.
    Axis(0, 30000);
    EXPECT_EQ(mCapture.bindings[21], Binding {});
}

TEST_F(GamepadCaptureTest, AnEmptyWalkIsFinishedAtOnceAndTakesNothing) {
    Start({});
    EXPECT_FALSE(mCapture.capturing);
    EXPECT_TRUE(mCapture.finished);
    mCapture.Accept(Button(1));
    EXPECT_EQ(mCapture.bindings, Mapper::BindingTable {});

    // Without a joystick there are no axis states and readings are ignored.
    mCapture.Reset(nullptr, { 21 });
    EXPECT_TRUE(mCapture.axisStates.empty());
    mCapture.FeedAxis(0, 30000, nullptr);
    EXPECT_EQ(mCapture.bindings[21], Binding {});
}

} // namespace

}  // namespace gamepad_capture_test
