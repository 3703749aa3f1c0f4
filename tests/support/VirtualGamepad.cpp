/*
 * Attaches a virtual SDL joystick, keeps it open, and feeds it input through the setters, each of
 * which updates SDL's state before it returns. In the other direction SDL calls RecordRumble and
 * RecordLed, which append to the object's public lists.
 */
#include "support/VirtualGamepad.h"

#include <gtest/gtest.h>

namespace qztest {

namespace {

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<VirtualGamepad*>(userdata)->rumbles.push_back({ low, high });
    return 0;
}

int RecordLed(void* userdata, Uint8 red, Uint8 green, Uint8 blue) {
    static_cast<VirtualGamepad*>(userdata)->leds.push_back({ red, green, blue });
    return 0;
}

// Device indexes shift as joysticks come and go, so the index is looked up from the lasting
// instance id; -1 when the device is gone.
int DeviceIndexOf(SDL_JoystickID instanceId) {
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instanceId) {
            return i;
        }
    }
    return -1;
}

} // namespace

VirtualGamepad::VirtualGamepad() : VirtualGamepad(Options {}) {}

VirtualGamepad::VirtualGamepad(const Options& options) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = options.plainJoystick ? SDL_JOYSTICK_TYPE_UNKNOWN : SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.nhats = 1;
    desc.name = options.name;
    // A vendor and product of its own give each gamepad a GUID that a mapping can name.
    static uint16_t sNextProduct = 1;
    desc.vendor_id = 0x4242;
    desc.product_id = sNextProduct++;
    // The callbacks get this pointer back, so the object has to stay at its address while
    // attached.
    desc.userdata = this;
    desc.Rumble = options.rumble ? RecordRumble : nullptr;
    // With no callback set, SDL treats the feature as not supported by the device.
    desc.SetLED = options.led ? RecordLed : nullptr;
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(deviceIndex, 0) << SDL_GetError();
    mJoystick = SDL_JoystickOpen(deviceIndex);
    EXPECT_NE(mJoystick, nullptr) << SDL_GetError();
    mInstanceId = SDL_JoystickInstanceID(mJoystick);
}

VirtualGamepad::~VirtualGamepad() {
    SDL_JoystickClose(mJoystick);
    const int deviceIndex = DeviceIndexOf(mInstanceId);
    if (deviceIndex >= 0) {
        SDL_JoystickDetachVirtual(deviceIndex);
    }
}

void VirtualGamepad::SetButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(mJoystick, button, down ? 1 : 0);
    SDL_JoystickUpdate();
}

void VirtualGamepad::SetAxis(SDL_GameControllerAxis axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(mJoystick, axis, value);
    SDL_JoystickUpdate();
}

void VirtualGamepad::SetTrigger(SDL_GameControllerAxis axis, int16_t value) {
    // Stretches 0 to 32767 over the axis range: 0 gives -32768, 16384 gives 0 and 32767 gives
    // 32766. A negative value would not fit the result.
    SetAxis(axis, static_cast<int16_t>(value * 2 - 32768));
}

void VirtualGamepad::SetHat(uint8_t value) {
    SDL_JoystickSetVirtualHat(mJoystick, 0, value);
    SDL_JoystickUpdate();
}

SDL_GameController* VirtualGamepad::Handle() const {
    // A lookup that opens nothing, so the caller must not close the handle.
    return SDL_GameControllerFromInstanceID(mInstanceId);
}

} // namespace qztest
