/*
 * Implements the test deck's behaviour: pad records set through SetPad are copied out by
 * WriteToPad under one mutex, while gyro readings and presses pass through atomics. A test can
 * therefore change input while another thread polls the deck.
 */
#include "support/FakeControlDeck.h"

#include <cstring>
#include <string>

namespace qztest {

FakeGyroMapping::FakeGyroMapping(uint8_t port)
    : Corran::ControllerInputMapping(Corran::PhysicalDeviceType::SDLGamepad),
      Corran::ControllerGyroMapping(Corran::PhysicalDeviceType::SDLGamepad, port, 1.0f) {}

// Overwrites x and y rather than adding to them. Sensitivity starts at 1, so readings pass
// unchanged until it is altered.
void FakeGyroMapping::UpdatePad(float& x, float& y) {
    x = readingX.load() * mSensitivity;
    y = readingY.load() * mSensitivity;
}

std::string FakeGyroMapping::GetGyroMappingId() {
    return "FakeGyro" + std::to_string(mPortIndex);
}

bool FakeGyro::SetGyroMappingFromRawPress() {
    // Without a press the present mapping stays as it is; with one, a new mapping replaces it, and
    // its readings start at zero.
    if (!pressed.load()) {
        return false;
    }
    SetGyroMapping(std::make_shared<FakeGyroMapping>(mPort));
    return true;
}

FakeControlDeck::FakeControlDeck() {
    for (size_t port = 0; port < controllers.size(); port++) {
        controllers[port] = std::make_shared<FakeController>(static_cast<uint8_t>(port));
    }
}

void FakeControlDeck::Init(uint8_t* controllerBits) {
    *controllerBits |= 1;
    initCalls++;
}

void FakeControlDeck::WriteToPad(void* pads) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Copies the records of all ports, so pads must have room for OS_MAX_CONTROLLERS of them.
    std::memcpy(pads, mPads, sizeof(mPads));
    writes++;
}

std::shared_ptr<Corran::Controller> FakeControlDeck::GetControllerByPort(uint8_t port) {
    // A port out of range gives null instead of reading past the array.
    return port < OS_MAX_CONTROLLERS ? controllers[port] : nullptr;
}

void FakeControlDeck::SetPad(int32_t port, uint16_t buttons, int8_t stickX, int8_t stickY, int8_t stick2X,
                             int8_t stick2Y) {
    std::lock_guard<std::mutex> lock(mMutex);
    // The port must lie between 0 and OS_MAX_CONTROLLERS - 1. The record holds until the next call
    // for that port, which also recentres any stick left out.
    OSContPad& pad = mPads[port];
    pad.button = buttons;
    pad.stick_x = stickX;
    pad.stick_y = stickY;
    pad.stick2_x = stick2X;
    pad.stick2_y = stick2Y;
}

} // namespace qztest
