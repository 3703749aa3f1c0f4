#pragma once
// The controller deck: the console's controller ports fed from host input devices.
// Main thread, except the rumble and presence calls that the game's threads make.
#include <cstdint>
#include <memory>

namespace Corran {

class Controller;

class ControlDeck {
  public:
    virtual ~ControlDeck() = default;

    // Sets bit 0 of the game's presence bits (a controller on port 1), gives default
    // mappings to controllers without a saved configuration and reloads the mappings.
    virtual void Init(uint8_t* controllerBits);
    // Unless game input is blocked, each port's controller writes its state into its
    // 20-byte pad record at byte 20 × port of the game's 80-byte pad array.
    virtual void WriteToPad(void* pads);
    // The controller on port 0-3; empty when the port has none.
    virtual std::shared_ptr<Controller> GetControllerByPort(uint8_t port);
};

} // namespace Corran
