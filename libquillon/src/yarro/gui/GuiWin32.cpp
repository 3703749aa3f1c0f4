#include "yarro/gui/GuiWin32.h"

#include "yarro/backends/d3d11_host/platform.h"

#include <SDL2/SDL_scancode.h>
#include <imgui.h>

#include <cfloat>
#include <chrono>
#include <utility>

namespace Yarro {

namespace {

constexpr int64_t kExtendedKeyBit = 1 << 24;
constexpr float kWheelDelta = 120.0f;

// The virtual-key codes outside the letter, digit and function-key ranges.
constexpr std::pair<uint64_t, SDL_Scancode> kOtherKeys[] = {
    { 0x08, SDL_SCANCODE_BACKSPACE },    { 0x09, SDL_SCANCODE_TAB },
    { 0x0D, SDL_SCANCODE_RETURN },       { 0x10, SDL_SCANCODE_LSHIFT },
    { 0x11, SDL_SCANCODE_LCTRL },        { 0x12, SDL_SCANCODE_LALT },
    { 0x13, SDL_SCANCODE_PAUSE },        { 0x14, SDL_SCANCODE_CAPSLOCK },
    { 0x1B, SDL_SCANCODE_ESCAPE },       { 0x20, SDL_SCANCODE_SPACE },
    { 0x21, SDL_SCANCODE_PAGEUP },       { 0x22, SDL_SCANCODE_PAGEDOWN },
    { 0x23, SDL_SCANCODE_END },          { 0x24, SDL_SCANCODE_HOME },
    { 0x25, SDL_SCANCODE_LEFT },         { 0x26, SDL_SCANCODE_UP },
    { 0x27, SDL_SCANCODE_RIGHT },        { 0x28, SDL_SCANCODE_DOWN },
    { 0x2C, SDL_SCANCODE_PRINTSCREEN },  { 0x2D, SDL_SCANCODE_INSERT },
    { 0x2E, SDL_SCANCODE_DELETE },       { '0', SDL_SCANCODE_0 },
    { 0x5B, SDL_SCANCODE_LGUI },         { 0x5C, SDL_SCANCODE_RGUI },
    { 0x60, SDL_SCANCODE_KP_0 },         { 0x6A, SDL_SCANCODE_KP_MULTIPLY },
    { 0x6B, SDL_SCANCODE_KP_PLUS },      { 0x6D, SDL_SCANCODE_KP_MINUS },
    { 0x6E, SDL_SCANCODE_KP_PERIOD },    { 0x6F, SDL_SCANCODE_KP_DIVIDE },
    { 0x90, SDL_SCANCODE_NUMLOCKCLEAR }, { 0x91, SDL_SCANCODE_SCROLLLOCK },
    { 0xA0, SDL_SCANCODE_LSHIFT },       { 0xA1, SDL_SCANCODE_RSHIFT },
    { 0xA2, SDL_SCANCODE_LCTRL },        { 0xA3, SDL_SCANCODE_RCTRL },
    { 0xA4, SDL_SCANCODE_LALT },         { 0xA5, SDL_SCANCODE_RALT },
    { 0xBA, SDL_SCANCODE_SEMICOLON },    { 0xBB, SDL_SCANCODE_EQUALS },
    { 0xBC, SDL_SCANCODE_COMMA },        { 0xBD, SDL_SCANCODE_MINUS },
    { 0xBE, SDL_SCANCODE_PERIOD },       { 0xBF, SDL_SCANCODE_SLASH },
    { 0xC0, SDL_SCANCODE_GRAVE },        { 0xDB, SDL_SCANCODE_LEFTBRACKET },
    { 0xDC, SDL_SCANCODE_BACKSLASH },    { 0xDD, SDL_SCANCODE_RIGHTBRACKET },
    { 0xDE, SDL_SCANCODE_APOSTROPHE },
};

// The SDL scancode of a virtual-key code, or SDL_SCANCODE_UNKNOWN. The GUI's key table
// is indexed by SDL scancode on every binding: the console's key bindings and the
// shortcuts read it at those numbers. The extended-key bit tells the right-hand
// modifiers and the keypad's Enter apart.
SDL_Scancode ScancodeOf(uint64_t virtualKey, bool extended) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtualKey - 'A'));
    }
    if (virtualKey >= '1' && virtualKey <= '9') {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtualKey - '1'));
    }
    if (virtualKey >= 0x61 && virtualKey <= 0x69) {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (virtualKey - 0x61));
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (virtualKey - 0x70));
    }
    if (virtualKey >= 0x7C && virtualKey <= 0x87) {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + (virtualKey - 0x7C));
    }
    if (extended) {
        switch (virtualKey) {
            case 0x0D:
                return SDL_SCANCODE_KP_ENTER;
            case 0x11:
                return SDL_SCANCODE_RCTRL;
            case 0x12:
                return SDL_SCANCODE_RALT;
            default:
                break;
        }
    }
    for (const auto& [code, scancode] : kOtherKeys) {
        if (code == virtualKey) {
            return scancode;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

struct Platform {
    HWND window = nullptr;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
};

Platform* Current() {
    return ImGui::GetCurrentContext() != nullptr ? static_cast<Platform*>(ImGui::GetIO().BackendPlatformUserData)
                                                 : nullptr;
}

void MapKeys(ImGuiIO& io) {
    const std::pair<ImGuiKey_, SDL_Scancode> keys[] = {
        { ImGuiKey_Tab, SDL_SCANCODE_TAB },
        { ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT },
        { ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT },
        { ImGuiKey_UpArrow, SDL_SCANCODE_UP },
        { ImGuiKey_DownArrow, SDL_SCANCODE_DOWN },
        { ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP },
        { ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN },
        { ImGuiKey_Home, SDL_SCANCODE_HOME },
        { ImGuiKey_End, SDL_SCANCODE_END },
        { ImGuiKey_Insert, SDL_SCANCODE_INSERT },
        { ImGuiKey_Delete, SDL_SCANCODE_DELETE },
        { ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE },
        { ImGuiKey_Space, SDL_SCANCODE_SPACE },
        { ImGuiKey_Enter, SDL_SCANCODE_RETURN },
        { ImGuiKey_Escape, SDL_SCANCODE_ESCAPE },
        { ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER },
        { ImGuiKey_A, SDL_SCANCODE_A },
        { ImGuiKey_C, SDL_SCANCODE_C },
        { ImGuiKey_V, SDL_SCANCODE_V },
        { ImGuiKey_X, SDL_SCANCODE_X },
        { ImGuiKey_Y, SDL_SCANCODE_Y },
        { ImGuiKey_Z, SDL_SCANCODE_Z },
    };
    for (const auto& [key, scancode] : keys) {
        io.KeyMap[key] = scancode;
    }
}

// The signed 16-bit halves of a message parameter.
int LowWord(int64_t value) {
    return static_cast<int16_t>(value & 0xFFFF);
}

int HighWord(int64_t value) {
    return static_cast<int16_t>((value >> 16) & 0xFFFF);
}

void SetKey(ImGuiIO& io, uint64_t wParam, int64_t lParam, bool down) {
    const SDL_Scancode scancode = ScancodeOf(wParam, (lParam & kExtendedKeyBit) != 0);
    if (scancode != SDL_SCANCODE_UNKNOWN && scancode < IM_ARRAYSIZE(io.KeysDown)) {
        io.KeysDown[scancode] = down;
    }
    io.KeyCtrl = io.KeysDown[SDL_SCANCODE_LCTRL] || io.KeysDown[SDL_SCANCODE_RCTRL];
    io.KeyShift = io.KeysDown[SDL_SCANCODE_LSHIFT] || io.KeysDown[SDL_SCANCODE_RSHIFT];
    io.KeyAlt = io.KeysDown[SDL_SCANCODE_LALT] || io.KeysDown[SDL_SCANCODE_RALT];
}

} // namespace

void GuiWin32Init(void* window) {
    ImGuiIO& io = ImGui::GetIO();
    auto* platform = new Platform();
    platform->window = static_cast<HWND>(window);
    io.BackendPlatformUserData = platform;
    io.BackendPlatformName = "quorvane_win32";
    MapKeys(io);
}

void GuiWin32Shutdown() {
    Platform* platform = Current();
    if (platform == nullptr) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformUserData = nullptr;
    io.BackendPlatformName = nullptr;
    delete platform;
}

void GuiWin32NewFrame() {
    Platform* platform = Current();
    if (platform == nullptr) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    RECT client {};
    if (GetClientRect(platform->window, &client)) {
        io.DisplaySize = ImVec2(static_cast<float>(client.right - client.left),
                                static_cast<float>(client.bottom - client.top));
    }
    const auto now = std::chrono::steady_clock::now();
    const float seconds = std::chrono::duration<float>(now - platform->lastFrame).count();
    // The GUI library needs a positive time step.
    io.DeltaTime = seconds > 0.0f ? seconds : 1.0f / 60.0f;
    platform->lastFrame = now;
}

bool GuiWin32HandleMessage(void* window, uint32_t message, uint64_t wParam, int64_t lParam) {
    Platform* platform = Current();
    if (platform == nullptr || static_cast<HWND>(window) != platform->window) {
        return false;
    }
    ImGuiIO& io = ImGui::GetIO();
    switch (message) {
        case WM_MOUSEMOVE:
            io.MousePos = ImVec2(static_cast<float>(LowWord(lParam)), static_cast<float>(HighWord(lParam)));
            return false;
        case WM_MOUSELEAVE:
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            io.MouseDown[0] = message == WM_LBUTTONDOWN;
            return io.WantCaptureMouse;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            io.MouseDown[1] = message == WM_RBUTTONDOWN;
            return io.WantCaptureMouse;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            io.MouseDown[2] = message == WM_MBUTTONDOWN;
            return io.WantCaptureMouse;
        case WM_MOUSEWHEEL:
            io.MouseWheel += static_cast<float>(HighWord(static_cast<int64_t>(wParam))) / kWheelDelta;
            return io.WantCaptureMouse;
        case WM_MOUSEHWHEEL:
            io.MouseWheelH += static_cast<float>(HighWord(static_cast<int64_t>(wParam))) / kWheelDelta;
            return io.WantCaptureMouse;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            SetKey(io, wParam, lParam, message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
            return io.WantCaptureKeyboard;
        case WM_CHAR:
            // UTF-16 units; the GUI library joins surrogate pairs.
            if (wParam > 0 && wParam < 0x10000) {
                io.AddInputCharacterUTF16(static_cast<ImWchar16>(wParam));
            }
            return io.WantCaptureKeyboard;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            io.AddFocusEvent(message == WM_SETFOCUS);
            return false;
        default:
            return false;
    }
}

} // namespace Yarro
