/*
 * Feeds ImGui from Win32: window messages become mouse, key, text and focus input, and a per-frame
 * call supplies the display size and time step. GuiWin32Init() hangs a heap-allocated Platform on
 * the ImGui context, and the other entry points find it there through Current(). Without a context
 * or a Platform they do nothing, so calls before Init or after Shutdown are harmless. Keys are
 * stored under SDL scancode numbers, which MapKeys() also gives to ImGui's key map.
 */
#include "yarro/gui/GuiWin32.h"

#include "yarro/backends/d3d11_host/platform.h"

#include <imgui.h>

#include <cfloat>
#include <chrono>
#include <utility>

namespace Yarro {

namespace {

// Bit 24 of a key message's lParam.
constexpr int64_t kExtendedKeyBit = 1 << 24;
// One wheel notch; finer wheels send fractions of it, so the scroll amount is kept as a float.
constexpr float kWheelDelta = 120.0f;

// The key numbers of SDL's scancode table (the USB keyboard usage ids), which the
// GUI's key table is indexed by on every binding. Spelled out here: this layer builds
// against the Windows headers alone.
enum Scancode : int {
    // Doubles as the "no key" result, so nothing is stored at index 0 of the key table.
    Unknown = 0,
    A = 4,
    C = 6,
    V = 25,
    X = 27,
    Y = 28,
    Z = 29,
    // Only the ends of the runs are named: 1 to 9 are 30 to 38 and 0 follows at 39. ScancodeOf()
    // computes the numbers between, so the first value of a run must stay exact.
    Digit1 = 30,
    Digit0 = 39,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    Minus = 45,
    Equals = 46,
    Leftbracket = 47,
    Rightbracket = 48,
    Backslash = 49,
    Semicolon = 51,
    Apostrophe = 52,
    Grave = 53,
    Comma = 54,
    Period = 55,
    Slash = 56,
    Capslock = 57,
    F1 = 58,
    Printscreen = 70,
    Scrolllock = 71,
    Pause = 72,
    Insert = 73,
    Home = 74,
    Pageup = 75,
    Delete = 76,
    End = 77,
    Pagedown = 78,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    Numlockclear = 83,
    KpDivide = 84,
    KpMultiply = 85,
    KpMinus = 86,
    KpPlus = 87,
    KpEnter = 88,
    Kp1 = 89,
    Kp0 = 98,
    KpPeriod = 99,
    F13 = 104,
    Lctrl = 224,
    Lshift = 225,
    Lalt = 226,
    Lgui = 227,
    Rctrl = 228,
    Rshift = 229,
    Ralt = 230,
    Rgui = 231,
};

// The virtual-key codes outside the letter, digit and function-key ranges.
constexpr std::pair<uint64_t, Scancode> kOtherKeys[] = {
    { 0x08, Scancode::Backspace },    { 0x09, Scancode::Tab },        { 0x0D, Scancode::Return },
    { 0x10, Scancode::Lshift },       { 0x11, Scancode::Lctrl },      { 0x12, Scancode::Lalt },
    { 0x13, Scancode::Pause },        { 0x14, Scancode::Capslock },   { 0x1B, Scancode::Escape },
    { 0x20, Scancode::Space },        { 0x21, Scancode::Pageup },     { 0x22, Scancode::Pagedown },
    { 0x23, Scancode::End },          { 0x24, Scancode::Home },       { 0x25, Scancode::Left },
    { 0x26, Scancode::Up },           { 0x27, Scancode::Right },      { 0x28, Scancode::Down },
    { 0x2C, Scancode::Printscreen },  { 0x2D, Scancode::Insert },     { 0x2E, Scancode::Delete },
    { '0', Scancode::Digit0 },        { 0x5B, Scancode::Lgui },       { 0x5C, Scancode::Rgui },
    { 0x60, Scancode::Kp0 },          { 0x6A, Scancode::KpMultiply }, { 0x6B, Scancode::KpPlus },
    { 0x6D, Scancode::KpMinus },      { 0x6E, Scancode::KpPeriod },   { 0x6F, Scancode::KpDivide },
    { 0x90, Scancode::Numlockclear }, { 0x91, Scancode::Scrolllock }, { 0xA0, Scancode::Lshift },
    { 0xA1, Scancode::Rshift },       { 0xA2, Scancode::Lctrl },      { 0xA3, Scancode::Rctrl },
    { 0xA4, Scancode::Lalt },         { 0xA5, Scancode::Ralt },       { 0xBA, Scancode::Semicolon },
    { 0xBB, Scancode::Equals },       { 0xBC, Scancode::Comma },      { 0xBD, Scancode::Minus },
    { 0xBE, Scancode::Period },       { 0xBF, Scancode::Slash },      { 0xC0, Scancode::Grave },
    { 0xDB, Scancode::Leftbracket },  { 0xDC, Scancode::Backslash },  { 0xDD, Scancode::Rightbracket },
    { 0xDE, Scancode::Apostrophe },
};

// The SDL scancode of a virtual-key code, or Scancode::Unknown. The GUI's key table
// is indexed by SDL scancode on every binding: the console's key bindings and the
// shortcuts read it at those numbers. The extended-key bit tells the right-hand
// modifiers and the keypad's Enter apart.
Scancode ScancodeOf(uint64_t virtualKey, bool extended) {
    // Virtual-key codes for letters equal their ASCII capitals, and the scancodes run in the same
    // order: 'C' is 4 + 2 = 6.
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        return static_cast<Scancode>(Scancode::A + (virtualKey - 'A'));
    }
    // '0' is left to the table, because it comes before '1' in virtual-key codes but after '9' in
    // scancodes.
    if (virtualKey >= '1' && virtualKey <= '9') {
        return static_cast<Scancode>(Scancode::Digit1 + (virtualKey - '1'));
    }
    // Keypad 1 to 9, giving 89 to 97; keypad 0 breaks the run in the same way and is in the table.
    if (virtualKey >= 0x61 && virtualKey <= 0x69) {
        return static_cast<Scancode>(Scancode::Kp1 + (virtualKey - 0x61));
    }
    // F1 to F12 end at 58 + 11 = 69. F13 starts a separate run at 104, hence the second range
    // below.
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) {
        return static_cast<Scancode>(Scancode::F1 + (virtualKey - 0x70));
    }
    if (virtualKey >= 0x7C && virtualKey <= 0x87) {
        return static_cast<Scancode>(Scancode::F13 + (virtualKey - 0x7C));
    }
    // Must come before the table search, which would answer with the main Enter and the left-hand
    // Ctrl and Alt for these same codes.
    if (extended) {
        switch (virtualKey) {
            case 0x0D:
                return Scancode::KpEnter;
            case 0x11:
                return Scancode::Rctrl;
            case 0x12:
                return Scancode::Ralt;
            default:
                break;
        }
    }
    for (const auto& [code, scancode] : kOtherKeys) {
        if (code == virtualKey) {
            return scancode;
        }
    }
    return Scancode::Unknown;
}

struct Platform {
    HWND window = nullptr;
    // Starts at creation, so the first frame's time step is measured from Init.
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
};

Platform* Current() {
    // The context is tested first because ImGui::GetIO() may not be called without one.
    return ImGui::GetCurrentContext() != nullptr ? static_cast<Platform*>(ImGui::GetIO().BackendPlatformUserData)
                                                 : nullptr;
}

void MapKeys(ImGuiIO& io) {
    const std::pair<ImGuiKey_, Scancode> keys[] = {
        { ImGuiKey_Tab, Scancode::Tab },
        { ImGuiKey_LeftArrow, Scancode::Left },
        { ImGuiKey_RightArrow, Scancode::Right },
        { ImGuiKey_UpArrow, Scancode::Up },
        { ImGuiKey_DownArrow, Scancode::Down },
        { ImGuiKey_PageUp, Scancode::Pageup },
        { ImGuiKey_PageDown, Scancode::Pagedown },
        { ImGuiKey_Home, Scancode::Home },
        { ImGuiKey_End, Scancode::End },
        { ImGuiKey_Insert, Scancode::Insert },
        { ImGuiKey_Delete, Scancode::Delete },
        { ImGuiKey_Backspace, Scancode::Backspace },
        { ImGuiKey_Space, Scancode::Space },
        { ImGuiKey_Enter, Scancode::Return },
        { ImGuiKey_Escape, Scancode::Escape },
        { ImGuiKey_KeyPadEnter, Scancode::KpEnter },
        { ImGuiKey_A, Scancode::A },
        { ImGuiKey_C, Scancode::C },
        { ImGuiKey_V, Scancode::V },
        { ImGuiKey_X, Scancode::X },
        { ImGuiKey_Y, Scancode::Y },
        { ImGuiKey_Z, Scancode::Z },
    };
    // ImGui looks up its named keys through this map, so the indices must be those SetKey() writes
    // to.
    for (const auto& [key, scancode] : keys) {
        io.KeyMap[key] = scancode;
    }
}

// The signed 16-bit halves of a message parameter.
int LowWord(int64_t value) {
    // Sign extension matters for mouse positions, which go negative left of or above the client
    // area: 0xFFF6 is -10, not 65526.
    return static_cast<int16_t>(value & 0xFFFF);
}

int HighWord(int64_t value) {
    // A wheel parameter of 0xFF880000 gives -120, one notch backwards.
    return static_cast<int16_t>((value >> 16) & 0xFFFF);
}

void SetKey(ImGuiIO& io, uint64_t wParam, int64_t lParam, bool down) {
    const Scancode scancode = ScancodeOf(wParam, (lParam & kExtendedKeyBit) != 0);
    // Keeps unmapped keys and numbers past the end of the array out of the table.
    if (scancode != Scancode::Unknown && scancode < IM_ARRAYSIZE(io.KeysDown)) {
        io.KeysDown[scancode] = down;
    }
    // Recomputed from both sides after every key message, so letting go of the left Ctrl while the
    // right one is held keeps KeyCtrl set.
    io.KeyCtrl = io.KeysDown[Scancode::Lctrl] || io.KeysDown[Scancode::Rctrl];
    io.KeyShift = io.KeysDown[Scancode::Lshift] || io.KeysDown[Scancode::Rshift];
    io.KeyAlt = io.KeysDown[Scancode::Lalt] || io.KeysDown[Scancode::Ralt];
}

} // namespace

// Needs a current ImGui context. The context's IO holds the only pointer to the Platform until
// GuiWin32Shutdown() deletes it, so the two calls must be paired.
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
    // Cleared so that Current() returns null from here on instead of a deleted object.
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
    // If the query fails, the display keeps the size of the previous frame.
    if (GetClientRect(platform->window, &client)) {
        io.DisplaySize = ImVec2(static_cast<float>(client.right - client.left),
                                static_cast<float>(client.bottom - client.top));
    }
    const auto now = std::chrono::steady_clock::now();
    // The steady clock never runs backwards, so the fallback below serves two calls so close
    // together that no time is measured.
    const float seconds = std::chrono::duration<float>(now - platform->lastFrame).count();
    // The GUI library needs a positive time step.
    io.DeltaTime = seconds > 0.0f ? seconds : 1.0f / 60.0f;
    platform->lastFrame = now;
}

// Returns whether the GUI claims the message. The input is recorded either way, and the claim
// rests on the capture flags ImGui worked out earlier, not on this message.
bool GuiWin32HandleMessage(void* window, uint32_t message, uint64_t wParam, int64_t lParam) {
    Platform* platform = Current();
    // Messages of other windows are left unclaimed and change nothing.
    if (platform == nullptr || static_cast<HWND>(window) != platform->window) {
        return false;
    }
    ImGuiIO& io = ImGui::GetIO();
    switch (message) {
        case WM_MOUSEMOVE:
            io.MousePos = ImVec2(static_cast<float>(LowWord(lParam)), static_cast<float>(HighWord(lParam)));
            // Movement is recorded but not claimed, even while the GUI captures the mouse.
            return false;
        case WM_MOUSELEAVE:
            // ImGui's own marker for "no mouse", which stops widgets from staying hovered.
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
            // Added rather than assigned, so several wheel messages within one frame sum up: two
            // of 120 scroll by 2.
            io.MouseWheel += static_cast<float>(HighWord(static_cast<int64_t>(wParam))) / kWheelDelta;
            return io.WantCaptureMouse;
        case WM_MOUSEHWHEEL:
            io.MouseWheelH += static_cast<float>(HighWord(static_cast<int64_t>(wParam))) / kWheelDelta;
            return io.WantCaptureMouse;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Windows sends the SYS variants while Alt is held; handling them alike keeps Alt
            // itself and its combinations in the key table.
            SetKey(io, wParam, lParam, message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
            return io.WantCaptureKeyboard;
        case WM_CHAR:
            // UTF-16 units; the GUI library joins surrogate pairs.
            if (wParam > 0 && wParam < 0x10000) {
                // Characters travel separately from key states: text fields take their input from
                // here, shortcuts from KeysDown.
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
