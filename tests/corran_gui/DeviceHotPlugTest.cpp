// Gamepads plugged in or out between frames: the hot-plug window takes their events
// from SDL's queue, has the deck re-enumerate and refreshes the GUI's gamepads once.
#include "support/FakeControlDeck.h"
#include "support/HeadlessGui.h"

#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace device_hot_plug_test {

namespace {

class CountingGui : public Corran::Gui {
  public:
    void UseAllGamepadsForNavigation() override { refreshes++; }
    int refreshes = 0;
};

// A virtual gamepad SDL reports as a game controller.
int AttachGamepad(uint16_t product) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = 0x4243;
    desc.product_id = product;
    desc.name = "Hot-plug test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

int CountQueued(uint32_t type) {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, type, type);
}

class DeviceHotPlugTest : public testing::Test {
  protected:
    DeviceHotPlugTest() {
        // The deck's installation starts SDL's game controller subsystem.
        mShell.Context().Get()->InitControlDeck(std::make_shared<qztest::FakeControlDeck>());
        mGui = std::make_shared<CountingGui>();
        mShell.Bind(mGui);
        mShell.Step();
        mGui->refreshes = 0;
    }

    size_t ConnectedGamepads() {
        return mShell.Context().Get()->GetControlDeck()->GetConnectedPhysicalDeviceManager()
            ->GetConnectedSDLGamepadNames()
            .size();
    }

    qztest::HeadlessShell mShell;
    std::shared_ptr<CountingGui> mGui;
};

TEST_F(DeviceHotPlugTest, TwoGamepadsPluggedBetweenFramesArePickedUpInOneFrame) {
    const int first = AttachGamepad(1);
    const int second = AttachGamepad(2);
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    ASSERT_EQ(CountQueued(SDL_CONTROLLERDEVICEADDED), 2);
    // Another kind of event stays queued for the window.
    SDL_Event user;
    SDL_zero(user);
    user.type = SDL_USEREVENT;
    SDL_PushEvent(&user);

    mShell.Step();
    EXPECT_EQ(CountQueued(SDL_CONTROLLERDEVICEADDED), 0);
    EXPECT_EQ(CountQueued(SDL_USEREVENT), 1);
    EXPECT_EQ(ConnectedGamepads(), 2u);
    EXPECT_EQ(mGui->refreshes, 1);
    SDL_FlushEvent(SDL_USEREVENT);

    // A frame without device events calls nothing.
    mShell.Step();
    EXPECT_EQ(mGui->refreshes, 1);

    SDL_JoystickDetachVirtual(second);
    SDL_JoystickDetachVirtual(first);
    mShell.Step();
    EXPECT_EQ(CountQueued(SDL_CONTROLLERDEVICEREMOVED), 0);
    EXPECT_EQ(ConnectedGamepads(), 0u);
    EXPECT_EQ(mGui->refreshes, 2);
}

} // namespace

}  // namespace device_hot_plug_test
