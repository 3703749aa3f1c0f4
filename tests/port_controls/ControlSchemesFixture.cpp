/*
 * Sets up and tears down the state around each control scheme test: the constructor installs the
 * deck, registers the recording game and resets the module's state, and the destructor undoes this
 * while the game object still exists.
 */
#include "ControlSchemesFixture.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <fmt/format.h>

namespace qztest {

// Prints the shortest usual form, so 20.0f is recorded as "20" and 1.2f as "1.2".
std::string RecordingSchemesGame::Format(float value) {
    return fmt::format("{:g}", value);
}

ControlSchemesTest::ControlSchemesTest() {
    InstallConsoleDeck(mContext);
    ControlSchemes_SetGame(&mGame);
    ControlSchemes_ResetState();
}

ControlSchemesTest::~ControlSchemesTest() {
    ControlSchemes_SetGame(nullptr);
    ControlSchemes_ResetState();
}

void ControlSchemesTest::SetScheme(int32_t scheme) {
    CVarSetInteger("gSettings.Controls.Scheme", scheme);
    ControlSchemes_BuildMappings(scheme);
}

uint16_t ControlSchemesTest::Shape(uint16_t buttons, int8_t rx, int8_t ry) {
    // Starts from an empty pad, so nothing of the last frame's output leaks into this one.
    mPad = {};
    mPad.button = buttons;
    mPad.stick2_x = rx;
    mPad.stick2_y = ry;
    port_shapeControllerInput(&mPad);
    return mPad.button;
}

} // namespace qztest
