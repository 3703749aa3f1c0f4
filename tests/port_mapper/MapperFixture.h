#pragma once
// Fixtures of the gamepad mapper tests: a plain SDL joystick (no mapping, so SDL does
// not see it as a gamepad) attached through SDL's virtual driver, and a test that runs
// in a fresh working directory with SDL's joystick subsystem up.
#include "support/ContextFixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace qztest {

class VirtualJoystick {
  public:
    struct Layout {
        const char* name = "Mapper Test Pad";
        int buttons = 12;
        int axes = 6;
        int hats = 1;
    };

    // Attached and opened. The axis values of the first joystick update become the
    // axes' initial states in SDL.
    VirtualJoystick();
    explicit VirtualJoystick(const Layout& layout);
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    // Sets the input; SDL's state follows at its next joystick update.
    void SetButton(int button, bool down);
    void SetAxis(int axis, int16_t value);
    void SetHat(int hat, uint8_t value);

    SDL_Joystick* Get() const { return mJoystick; }
    // SDL's GUID text of the device.
    std::string GuidText() const;

  private:
    SDL_Joystick* mJoystick = nullptr;
};

// A test in a context scope (fresh working directory) with SDL's game controller
// subsystem running.
class MapperTest : public testing::Test {
  protected:
    MapperTest();
    ~MapperTest() override;

    // The user mappings file's text, or "" when it does not exist.
    static std::string UserFileText();
    static void WriteUserFile(const std::string& text);

    ContextScope mContext;
};

} // namespace qztest
