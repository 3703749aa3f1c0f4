/*
 * Checks three pieces of the SDL2 back-end that need no open window: turning SDL scancodes into
 * set-one scancodes, naming a key from its set-one code, and choosing who handles a native window
 * message. Each is driven by a table of cases, so a new key or message is covered by adding a row.
 * The two key tables run in opposite directions and share codes such as 0x1E for A and 0x138 for
 * right Alt, so a change to the mapping can affect both. A last test passes null windows to the
 * native hook functions.
 */
#include "yarro/backends/gfx_sdl2.h"
#include "yarro/backends/gfx_sdl2_native.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <string>

namespace sdl2_keys_test {

namespace {

using Yarro::GfxWindowBackendSDL2;

// The input is a plain int32_t, not SDL_Scancode, so that the table can also hold values outside
// the enum, such as -1 and 600.
struct KeyCase {
    int32_t sdlScancode;
    int32_t setOne;
};

class Sdl2KeyTranslationTest : public testing::TestWithParam<KeyCase> {};

TEST_P(Sdl2KeyTranslationTest, GivesTheSetOneScancode) {
    EXPECT_EQ(GfxWindowBackendSDL2::TranslateScancode(GetParam().sdlScancode), GetParam().setOne)
        << "SDL scancode " << GetParam().sdlScancode;
}

// Codes are written in hex or decimal: 87 for F11 is 0x57, just below 0x58 for F12. F13 to F19 are
// consecutive in both numberings, so F19 is 0x64 + 6 = 0x6A, and the run ends there: F20 gives 0.
// A key without a set-one code gives 0, while SDL's unknown key gives 0x7F. 511 is the last index
// in SDL's range.
INSTANTIATE_TEST_SUITE_P(Keys, Sdl2KeyTranslationTest,
                         testing::Values(KeyCase { SDL_SCANCODE_UNKNOWN, 0x7F }, KeyCase { SDL_SCANCODE_A, 0x1E },
                                         KeyCase { SDL_SCANCODE_Z, 0x2C }, KeyCase { SDL_SCANCODE_1, 0x02 },
                                         KeyCase { SDL_SCANCODE_9, 0x0A }, KeyCase { SDL_SCANCODE_0, 0x0B },
                                         KeyCase { SDL_SCANCODE_TAB, 15 }, KeyCase { SDL_SCANCODE_F1, 0x3B },
                                         KeyCase { SDL_SCANCODE_F2, 60 }, KeyCase { SDL_SCANCODE_F10, 0x44 },
                                         KeyCase { SDL_SCANCODE_F11, 87 }, KeyCase { SDL_SCANCODE_F12, 0x58 },
                                         KeyCase { SDL_SCANCODE_F13, 0x64 }, KeyCase { SDL_SCANCODE_F19, 0x6A },
                                         KeyCase { SDL_SCANCODE_F20, 0 }, KeyCase { SDL_SCANCODE_PRINTSCREEN, 0x137 },
                                         KeyCase { SDL_SCANCODE_UP, 0x148 }, KeyCase { SDL_SCANCODE_KP_ENTER, 0x11C },
                                         KeyCase { SDL_SCANCODE_KP_DIVIDE, 0x135 }, KeyCase { SDL_SCANCODE_KP_0, 0x52 },
                                         KeyCase { SDL_SCANCODE_INTERNATIONAL3, 0x7D },
                                         KeyCase { SDL_SCANCODE_RCTRL, 0x11D }, KeyCase { SDL_SCANCODE_RALT, 0x138 },
                                         KeyCase { SDL_SCANCODE_RGUI, 0x5C }, KeyCase { SDL_SCANCODE_MUTE, 0 },
                                         KeyCase { 511, 0 },
                                         // Out of SDL's range.
                                         KeyCase { 512, 0 }, KeyCase { 600, 0 }, KeyCase { -1, 0 }));

struct KeyNameCase {
    int32_t setOne;
    const char* name;
};

class Sdl2KeyNameTest : public testing::TestWithParam<KeyNameCase> {};

TEST_P(Sdl2KeyNameTest, NamesTheFirstMatchingSdlKey) {
    // The back-end is never initialised here, so looking up a name must not depend on an open
    // window. The std::string makes the comparison go by content, as the expected name is a bare
    // char pointer.
    GfxWindowBackendSDL2 backend;
    EXPECT_EQ(std::string(backend.GetKeyName(GetParam().setOne)), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Keys, Sdl2KeyNameTest,
                         testing::Values(KeyNameCase { 0x1E, "A" }, KeyNameCase { 87, "F11" },
                                         KeyNameCase { 0x138, "Right Alt" }, KeyNameCase { 0x0B, "0" },
                                         // The entry of SDL's unknown key, and keys nothing maps to.
                                         KeyNameCase { 0x7F, "" }, KeyNameCase { 0x200, "" }, KeyNameCase { -5, "" }));

struct RouteCase {
    uint32_t message;
    uint64_t wParam;
    Yarro::NativeMessageRoute route;
};

class Sdl2NativeRouteTest : public testing::TestWithParam<RouteCase> {};

TEST_P(Sdl2NativeRouteTest, RoutesEachMessage) {
    EXPECT_EQ(Yarro::gfx_sdl2_route_native_message(GetParam().message, GetParam().wParam), GetParam().route);
}

// Only the end-session rows depend on wParam: 1 means the session really ends, 0 that it does not.
// The DPI message takes the default procedure for both 0 and 96, and the last two rows stand for
// messages without a special route, which go to SDL.
INSTANTIATE_TEST_SUITE_P(
    Messages, Sdl2NativeRouteTest,
    testing::Values(RouteCase { Yarro::kWmEndSession, 1, Yarro::NativeMessageRoute::EndSession },
                    // A session end that was cancelled is SDL's to see.
                    RouteCase { Yarro::kWmEndSession, 0, Yarro::NativeMessageRoute::SdlProcedure },
                    RouteCase { Yarro::kWmGetDpiScaledSize, 0, Yarro::NativeMessageRoute::DefaultProcedure },
                    RouteCase { Yarro::kWmGetDpiScaledSize, 96, Yarro::NativeMessageRoute::DefaultProcedure },
                    RouteCase { 0x0010, 0, Yarro::NativeMessageRoute::SdlProcedure },
                    RouteCase { 0x0100, 0x41, Yarro::NativeMessageRoute::SdlProcedure }));

// Both calls must return without touching the back-end, which reports itself as running even
// before Init.
TEST(Sdl2NativeHookTest, InstallingOnANullWindowDoesNothing) {
    GfxWindowBackendSDL2 backend;
    Yarro::gfx_sdl2_install_native_hook(nullptr, &backend);
    Yarro::gfx_sdl2_remove_native_hook(nullptr);
    EXPECT_TRUE(backend.IsRunning());
}

} // namespace

}  // namespace sdl2_keys_test
