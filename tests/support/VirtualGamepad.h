#pragma once
// A gamepad attached through SDL's virtual joystick driver, recording the rumble and
// LED colours SDL sends it. Needs SDL's joystick subsystem running.
#include "corran/color.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace qztest {

// A gamepad attached through SDL's virtual joystick driver; detached when it goes.
class VirtualGamepad {
  public:
    struct Rumble {
        uint16_t low;
        uint16_t high;
    };

    struct Options {
        const char* name = "Test Gamepad";
        // Not a game controller to SDL, unless a mapping names it.
        bool plainJoystick = false;
        bool led = true;
        bool rumble = true;
    };

    // 21 buttons, 6 axes and a hat; it records rumble (unless it has none) and, with an
    // LED, colours.
    VirtualGamepad();
    explicit VirtualGamepad(const Options& options);
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // Each change reaches SDL's state at once.
    void SetButton(SDL_GameControllerButton button, bool down);
    void SetAxis(SDL_GameControllerAxis axis, int16_t value);
    // A trigger reads 0 to 32767 through SDL's game controller layer, which maps the
    // joystick's full range onto it: this sets the joystick value that reads as about value.
    void SetTrigger(SDL_GameControllerAxis axis, int16_t value);
    void SetHat(uint8_t value);

    SDL_JoystickID InstanceId() const { return mInstanceId; }
    // The handle the device manager opened for this gamepad, null when it has none.
    SDL_GameController* Handle() const;

    std::vector<Rumble> rumbles;
    std::vector<ColorRGB> leds;

  private:
    SDL_Joystick* mJoystick = nullptr;
    SDL_JoystickID mInstanceId = -1;
};

} // namespace qztest
