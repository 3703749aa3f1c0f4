/*
 * Attaches a virtual SDL joystick, opens it and feeds its inputs, and keeps SDL's game controller
 * subsystem running for the length of a test. The subsystem has to be up before a joystick is
 * attached, so a joystick must live inside the life of the test object that started it. The user
 * file helpers go through the path the mapper itself reports, so a test and the mapper meet at the
 * same file.
 */
#include "MapperFixture.h"

#include "Controller/Mapper/UserMappingsFile.h"

#include <fstream>
#include <sstream>

namespace qztest {

VirtualJoystick::VirtualJoystick() : VirtualJoystick(Layout {}) {}

VirtualJoystick::VirtualJoystick(const Layout& layout) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = static_cast<Uint16>(layout.axes);
    desc.nbuttons = static_cast<Uint16>(layout.buttons);
    desc.nhats = static_cast<Uint16>(layout.hats);
    desc.name = layout.name;
    // A product of its own gives each device a GUID of its own.
    static uint16_t sNextProduct = 0x100;
    desc.vendor_id = 0x5151;
    desc.product_id = sNextProduct++;
    const int deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(deviceIndex, 0) << SDL_GetError();
    mJoystick = SDL_JoystickOpen(deviceIndex);
    EXPECT_NE(mJoystick, nullptr) << SDL_GetError();
}

VirtualJoystick::~VirtualJoystick() {
    // The id is read while the handle is still open. Device indices can shift as joysticks come
    // and go, so the loop finds the present index by id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(mJoystick);
    SDL_JoystickClose(mJoystick);
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void VirtualJoystick::SetButton(int button, bool down) {
    SDL_JoystickSetVirtualButton(mJoystick, button, down ? 1 : 0);
}

void VirtualJoystick::SetAxis(int axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(mJoystick, axis, value);
}

void VirtualJoystick::SetHat(int hat, uint8_t value) {
    SDL_JoystickSetVirtualHat(mJoystick, hat, value);
}

std::string VirtualJoystick::GuidText() const {
    // A GUID is 16 bytes: 32 hex digits and the closing zero.
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(mJoystick), text, sizeof(text));
    return text;
}

MapperTest::MapperTest() {
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
}

MapperTest::~MapperTest() {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string MapperTest::UserFileText() {
    std::ifstream file(Mapper::GetUserMappingsPath(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void MapperTest::WriteUserFile(const std::string& text) {
    std::ofstream(Mapper::GetUserMappingsPath(), std::ios::binary) << text;
}

} // namespace qztest
