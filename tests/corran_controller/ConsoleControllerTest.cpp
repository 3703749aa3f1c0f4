// The console controller: sampling its parts into a pad record, simulated input lag,
// the merge into records that already hold values, and routing events to every part.
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "libquillon/qln/Controller.h"

#include <vector>

namespace console_controller_test {

namespace {

using namespace Corran;

constexpr int32_t kKey = 0x2D;

class ConsoleControllerTest : public qztest::ControllerTest {
  protected:
    // Every test starts with one key mapped to A on the shared controller; B, Z and the sticks
    // have no mappings until a test adds them.
    ConsoleControllerTest() {
        mController.GetButton(QLN::A)->AddButtonMapping(std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::A, kKey));
    }

    // One read into a cleared record; true when A shows.
    bool ReadShowsA() {
        // The record must be zeroed for each read: reading merges into what is there, so an A bit
        // from an earlier read would still show.
        PadRawInput pad {};
        mController.ReadToPad(&pad);
        return (pad.buttons & QLN::A) != 0;
    }

    // The list fixes which buttons exist; asking for any other bitmask gives null.
    QLN::Controller mController { 0, { QLN::A, QLN::B, QLN::Z } };
};

TEST_F(ConsoleControllerTest, LagDelaysAPressByThatManyReadsUpToSix) {
    // The first and last read at which A shows. The press covers two samples, so these are the
    // only two reads expected.
    struct Case {
        int32_t lag;
        int firstRead;
        int lastRead;
    };
    // The key goes down after read 10 and up after read 12.
    const Case cases[] = {
        { 0, 11, 12 }, { 1, 12, 13 }, { 3, 14, 15 }, { 6, 17, 18 }, { 20, 17, 18 }, { -1, 17, 18 },
    };
    for (const auto& c : cases) {
        // A new controller for each case starts with no samples, so the reads of one lag cannot
        // leak into the next.
        QLN::Controller controller(0, { QLN::A });
        controller.GetButton(QLN::A)->AddButtonMapping(std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::A, kKey));
        // With lag 3 the samples of reads 11 and 12 show at reads 14 and 15. Lag 6 moves them to
        // 17 and 18, and both 20 and -1 give that same result, so values outside the range act as
        // the longest lag.
        CVars()->SetInteger("gSettings.SimulatedInputLag", c.lag);
        std::vector<int> shown;
        for (int read = 1; read <= 24; read++) {
            // The event comes before the read in the same pass, so read 11 is the first to sample
            // the key as down and read 13 the first to sample it as up.
            if (read == 11) {
                controller.ProcessKeyboardEvent(KEY_DOWN, kKey);
            }
            if (read == 13) {
                controller.ProcessKeyboardEvent(KEY_UP, kKey);
            }
            PadRawInput pad {};
            controller.ReadToPad(&pad);
            if (pad.buttons & QLN::A) {
                shown.push_back(read);
            }
        }
        EXPECT_EQ(shown, (std::vector<int> { c.firstRead, c.lastRead })) << "lag " << c.lag;
    }
}

TEST_F(ConsoleControllerTest, BeforeTheQueueIsFullALongLagShowsTheOldestSample) {
    for (const int32_t lag : { 20, -5 }) {
        QLN::Controller controller(0, { QLN::A });
        controller.GetButton(QLN::A)->AddButtonMapping(std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::A, kKey));
        CVars()->SetInteger("gSettings.SimulatedInputLag", lag);
        controller.ProcessKeyboardEvent(KEY_DOWN, kKey);
        std::vector<int> shown;
        for (int read = 1; read <= 10; read++) {
            PadRawInput pad {};
            controller.ReadToPad(&pad);
            // Releasing right after the first read leaves the press in that one sample. Read 8
            // pushes it out and shows the sample of read 2, where the key is up.
            if (read == 1) {
                controller.ProcessKeyboardEvent(KEY_UP, kKey);
            }
            if (pad.buttons & QLN::A) {
                shown.push_back(read);
            }
        }
        // The first read's sample stays the oldest until read 7 holds seven samples.
        EXPECT_EQ(shown, (std::vector<int> { 1, 2, 3, 4, 5, 6, 7 })) << "lag " << lag;
    }
}

TEST_F(ConsoleControllerTest, ReadsWithoutARecordStillTakeSamples) {
    CVars()->SetInteger("gSettings.SimulatedInputLag", 1);
    mController.ProcessKeyboardEvent(KEY_DOWN, kKey);
    // A null record is allowed: the sample is still taken and queued, only nothing is written out.
    mController.ReadToPad(nullptr);
    mController.ProcessKeyboardEvent(KEY_UP, kKey);
    // With lag 1 this read shows the sample before it, taken while the key was down. The next read
    // shows this one's own sample, taken after the release.
    EXPECT_TRUE(ReadShowsA()) << "the sample of the read without a record";
    EXPECT_FALSE(ReadShowsA());
}

TEST_F(ConsoleControllerTest, TheSampleMergesIntoARecordThatAlreadyHoldsValues) {
    mController.GetLeftStick()->AddAxisDirectionMapping(
        RIGHT, std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, RIGHT, 0x20));
    mController.GetLeftStick()->AddAxisDirectionMapping(
        UP, std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, UP, 0x11));
    mController.ProcessKeyboardEvent(KEY_DOWN, kKey);
    mController.ProcessKeyboardEvent(KEY_DOWN, 0x20);
    mController.ProcessKeyboardEvent(KEY_DOWN, 0x11);

    PadRawInput pad {};
    // These values are in the record before the read. Buttons are combined, so A joins B; the
    // stick and gyro values that are not zero stay, and the reserved bytes are left alone.
    pad.buttons = QLN::B;
    pad.stick_x = 40;
    pad.reserved4[0] = 0xEE;
    pad.reserved18[1] = 0xDD;
    pad.gyro_x = 2.5f;
    // Right and up are both held. The x axis keeps its 40, so only y shows the sampled diagonal:
    // 69, against 85 for a single direction.
    mController.ReadToPad(&pad);
    EXPECT_EQ(pad.buttons, QLN::A | QLN::B);
    EXPECT_EQ(pad.stick_x, 40) << "a value already there is kept";
    EXPECT_EQ(pad.stick_y, 69) << "a full diagonal reaches the gate's corner";
    EXPECT_EQ(pad.stick2_x, 0);
    EXPECT_EQ(pad.reserved4[0], 0xEE);
    EXPECT_EQ(pad.reserved18[1], 0xDD);
    EXPECT_EQ(pad.gyro_x, 2.5f);
    EXPECT_EQ(pad.gyro_y, 0.0f);
}

TEST_F(ConsoleControllerTest, AKeyEventReachesEveryButtonAndBothSticks) {
    mController.GetButton(QLN::B)->AddButtonMapping(std::make_shared<KeyboardKeyToButtonMapping>(0, QLN::B, kKey));
    mController.GetLeftStick()->AddAxisDirectionMapping(
        UP, std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, UP, kKey));
    mController.GetRightStick()->AddAxisDirectionMapping(
        LEFT, std::make_shared<KeyboardKeyToAxisDirectionMapping>(1, RIGHT_STICK, LEFT, kKey));
    // One event drives four mappings on four parts. The controller does not stop at the first part
    // that takes it, unlike a single button, where only the first matching mapping sees the event.
    EXPECT_TRUE(mController.ProcessKeyboardEvent(KEY_DOWN, kKey));
    PadRawInput pad {};
    mController.ReadToPad(&pad);
    EXPECT_EQ(pad.buttons, QLN::A | QLN::B);
    EXPECT_EQ(pad.stick_y, 85);
    // Left is negative on the x axis, as up is positive on the y axis.
    EXPECT_EQ(pad.stick2_x, -85);
    // No part has a mapping for this key, so the event is reported as not taken.
    EXPECT_FALSE(mController.ProcessKeyboardEvent(KEY_DOWN, 0x3B));
}

TEST_F(ConsoleControllerTest, MouseDefaultsAddOnlyTheRumbleAndStillMarkThePortConfigured) {
    // Port index 1 is used so that its key, Port2, is one no other part of this test has marked.
    QLN::Controller controller(1, { QLN::A, QLN::B });
    EXPECT_FALSE(controller.HasConfig());
    // No button or stick mapping comes from these defaults, but the port is marked as configured
    // all the same, both on the object and in the saved variable.
    controller.AddDefaultMappings(PhysicalDeviceType::Mouse);
    EXPECT_TRUE(controller.HasConfig());
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port2.HasConfig", 0), 1);
    EXPECT_TRUE(controller.GetButton(QLN::A)->GetAllButtonMappings().empty());
    EXPECT_TRUE(controller.GetLeftStick()->GetAllAxisDirectionMappingsByDirection(UP).empty());
    EXPECT_EQ(controller.GetRumble()->GetAllRumbleMappings().size(), 1u);
}

TEST_F(ConsoleControllerTest, ClearingKeepsThePortConfiguredAndClearingByTypeKeepsOtherDevices) {
    QLN::Controller controller(0, { QLN::A });
    controller.AddDefaultMappings(PhysicalDeviceType::Keyboard);
    controller.AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
    // Defaults were added for two device types, and only the keyboard's share goes. One rumble
    // mapping is left, not two.
    controller.ClearAllMappingsForDeviceType(PhysicalDeviceType::Keyboard);
    EXPECT_TRUE(controller.GetLeftStick()->HasMappingsForPhysicalDeviceType(PhysicalDeviceType::SDLGamepad));
    EXPECT_FALSE(controller.GetLeftStick()->HasMappingsForPhysicalDeviceType(PhysicalDeviceType::Keyboard));
    EXPECT_EQ(controller.GetRumble()->GetAllRumbleMappings().size(), 1u) << "the rumble is a gamepad's";

    controller.ClearAllMappings();
    EXPECT_FALSE(controller.GetLeftStick()->HasMappingsForPhysicalDeviceType(PhysicalDeviceType::SDLGamepad));
    EXPECT_TRUE(controller.GetRumble()->GetAllRumbleMappings().empty());
    // Clearing removes mappings but not the mark, so an emptied port can still be told from one
    // that was never set up, where HasConfig is false.
    EXPECT_TRUE(controller.HasConfig());
}

TEST_F(ConsoleControllerTest, ABitmaskWithoutAButtonIsNotAdded) {
    EXPECT_EQ(mController.GetButton(QLN::Start), nullptr);
    // Checked after the failed lookup, so it also shows that asking for a missing button does not
    // create one.
    EXPECT_EQ(mController.GetAllButtons().size(), 3u);
}

} // namespace

}  // namespace console_controller_test
