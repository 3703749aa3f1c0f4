// Translation of SDL scancodes into set-1 scancodes (0x100 added for keys with the
// extended prefix).
#include "yarro/backends/gfx_sdl2.h"

#include <SDL2/SDL_keyboard.h>
#include <array>

namespace Yarro {

namespace {

using KeyTable = std::array<int32_t, SDL_NUM_SCANCODES>;

// Indexed by SDL scancode. The table starts zeroed, so a key not listed below yields 0, the same
// result TranslateScancode gives for an index out of range. The nonzero codes must stay distinct,
// because GetKeyName searches the table from code to key.
KeyTable MakeKeyTable() {
    KeyTable t {};
    // The scancode SDL gives a key it cannot identify.
    t[SDL_SCANCODE_UNKNOWN] = 0x7F;

    t[SDL_SCANCODE_A] = 0x1E;
    t[SDL_SCANCODE_B] = 0x30;
    t[SDL_SCANCODE_C] = 0x2E;
    t[SDL_SCANCODE_D] = 0x20;
    t[SDL_SCANCODE_E] = 0x12;
    t[SDL_SCANCODE_F] = 0x21;
    t[SDL_SCANCODE_G] = 0x22;
    t[SDL_SCANCODE_H] = 0x23;
    t[SDL_SCANCODE_I] = 0x17;
    t[SDL_SCANCODE_J] = 0x24;
    t[SDL_SCANCODE_K] = 0x25;
    t[SDL_SCANCODE_L] = 0x26;
    t[SDL_SCANCODE_M] = 0x32;
    t[SDL_SCANCODE_N] = 0x31;
    t[SDL_SCANCODE_O] = 0x18;
    t[SDL_SCANCODE_P] = 0x19;
    t[SDL_SCANCODE_Q] = 0x10;
    t[SDL_SCANCODE_R] = 0x13;
    t[SDL_SCANCODE_S] = 0x1F;
    t[SDL_SCANCODE_T] = 0x14;
    t[SDL_SCANCODE_U] = 0x16;
    t[SDL_SCANCODE_V] = 0x2F;
    t[SDL_SCANCODE_W] = 0x11;
    t[SDL_SCANCODE_X] = 0x2D;
    t[SDL_SCANCODE_Y] = 0x15;
    t[SDL_SCANCODE_Z] = 0x2C;

    // The digit row: 1 to 9, then 0.
    for (int i = 0; i < 10; i++) {
        // SDL numbers 0 right after 9, so i = 9 puts 0x0B at SDL_SCANCODE_0.
        t[SDL_SCANCODE_1 + i] = 0x02 + i;
    }

    t[SDL_SCANCODE_RETURN] = 0x1C;
    t[SDL_SCANCODE_ESCAPE] = 0x01;
    t[SDL_SCANCODE_BACKSPACE] = 0x0E;
    t[SDL_SCANCODE_TAB] = 0x0F;
    t[SDL_SCANCODE_SPACE] = 0x39;
    t[SDL_SCANCODE_MINUS] = 0x0C;
    t[SDL_SCANCODE_EQUALS] = 0x0D;
    t[SDL_SCANCODE_LEFTBRACKET] = 0x1A;
    t[SDL_SCANCODE_RIGHTBRACKET] = 0x1B;
    t[SDL_SCANCODE_BACKSLASH] = 0x2B;
    t[SDL_SCANCODE_SEMICOLON] = 0x27;
    t[SDL_SCANCODE_APOSTROPHE] = 0x28;
    t[SDL_SCANCODE_GRAVE] = 0x29;
    t[SDL_SCANCODE_COMMA] = 0x33;
    t[SDL_SCANCODE_PERIOD] = 0x34;
    t[SDL_SCANCODE_SLASH] = 0x35;
    t[SDL_SCANCODE_CAPSLOCK] = 0x3A;

    for (int i = 0; i < 10; i++) {
        // F1 to F10 take 0x3B to 0x44. The run stops there because 0x45 and 0x46 belong to Num
        // Lock and Scroll Lock, so F11 and F12 are set apart.
        t[SDL_SCANCODE_F1 + i] = 0x3B + i;
    }
    t[SDL_SCANCODE_F11] = 0x57;
    t[SDL_SCANCODE_F12] = 0x58;
    for (int i = 0; i < 7; i++) {
        // F13 to F19 take 0x64 to 0x6A; F20 to F24 stay at 0.
        t[SDL_SCANCODE_F13 + i] = 0x64 + i;
    }

    t[SDL_SCANCODE_PRINTSCREEN] = 0x137;
    t[SDL_SCANCODE_SCROLLLOCK] = 0x46;
    t[SDL_SCANCODE_PAUSE] = 0x59;
    // The navigation keys share their low byte with keypad keys: Insert is 0x152, keypad 0 is
    // 0x52. The added 0x100 is what keeps them apart.
    t[SDL_SCANCODE_INSERT] = 0x152;
    t[SDL_SCANCODE_HOME] = 0x147;
    t[SDL_SCANCODE_PAGEUP] = 0x149;
    t[SDL_SCANCODE_DELETE] = 0x153;
    t[SDL_SCANCODE_END] = 0x14F;
    t[SDL_SCANCODE_PAGEDOWN] = 0x151;
    t[SDL_SCANCODE_RIGHT] = 0x14D;
    t[SDL_SCANCODE_LEFT] = 0x14B;
    t[SDL_SCANCODE_DOWN] = 0x150;
    t[SDL_SCANCODE_UP] = 0x148;

    t[SDL_SCANCODE_NUMLOCKCLEAR] = 0x45;
    t[SDL_SCANCODE_KP_DIVIDE] = 0x135;
    t[SDL_SCANCODE_KP_MULTIPLY] = 0x37;
    t[SDL_SCANCODE_KP_MINUS] = 0x4A;
    t[SDL_SCANCODE_KP_PLUS] = 0x4E;
    t[SDL_SCANCODE_KP_ENTER] = 0x11C;
    t[SDL_SCANCODE_KP_1] = 0x4F;
    t[SDL_SCANCODE_KP_2] = 0x50;
    t[SDL_SCANCODE_KP_3] = 0x51;
    t[SDL_SCANCODE_KP_4] = 0x4B;
    t[SDL_SCANCODE_KP_5] = 0x4C;
    t[SDL_SCANCODE_KP_6] = 0x4D;
    t[SDL_SCANCODE_KP_7] = 0x47;
    t[SDL_SCANCODE_KP_8] = 0x48;
    t[SDL_SCANCODE_KP_9] = 0x49;
    t[SDL_SCANCODE_KP_0] = 0x52;
    t[SDL_SCANCODE_KP_PERIOD] = 0x53;

    t[SDL_SCANCODE_NONUSBACKSLASH] = 0x56;
    t[SDL_SCANCODE_APPLICATION] = 0x5D;

    t[SDL_SCANCODE_INTERNATIONAL1] = 0x73;
    t[SDL_SCANCODE_INTERNATIONAL2] = 0x70;
    t[SDL_SCANCODE_INTERNATIONAL3] = 0x7D;
    t[SDL_SCANCODE_INTERNATIONAL4] = 0x79;
    t[SDL_SCANCODE_INTERNATIONAL5] = 0x7B;

    t[SDL_SCANCODE_LCTRL] = 0x1D;
    t[SDL_SCANCODE_LSHIFT] = 0x2A;
    t[SDL_SCANCODE_LALT] = 0x38;
    t[SDL_SCANCODE_LGUI] = 0x5B;
    // Right Ctrl and right Alt are the left keys' codes plus 0x100, while right Shift has a low
    // code of its own.
    t[SDL_SCANCODE_RCTRL] = 0x11D;
    t[SDL_SCANCODE_RSHIFT] = 0x36;
    t[SDL_SCANCODE_RALT] = 0x138;
    t[SDL_SCANCODE_RGUI] = 0x5C;
    return t;
}

const KeyTable& Table() {
    // Built on the first call, which the language guards against concurrent callers, and only read
    // afterwards.
    static const KeyTable table = MakeKeyTable();
    return table;
}

} // namespace

int32_t GfxWindowBackendSDL2::TranslateScancode(int32_t sdlScancode) {
    // The array's operator[] checks no bounds, so the index is checked here first.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    return Table()[sdlScancode];
}

// A linear search that returns the lowest SDL scancode holding the code: 0x1E finds
// SDL_SCANCODE_A. A code of 0 matches the first unlisted entry rather than reaching the fallback.
// The string belongs to SDL and must not be freed.
const char* GfxWindowBackendSDL2::GetKeyName(int32_t scancode) {
    const auto& table = Table();
    for (int i = 0; i < SDL_NUM_SCANCODES; i++) {
        if (table[i] == scancode) {
            return SDL_GetScancodeName(static_cast<SDL_Scancode>(i));
        }
    }
    return SDL_GetScancodeName(SDL_SCANCODE_UNKNOWN);
}

} // namespace Yarro
