#include "yarro/gui/GuiWin32.h"

#include "yarro/backends/d3d11_host/platform.h"

#include <imgui.h>

#include <cfloat>
#include <chrono>
#include <utility>

namespace Yarro {

namespace {

// Virtual-key codes of the keys the GUI library asks for.
constexpr int kKeyBackspace = 0x08;
constexpr int kKeyTab = 0x09;
constexpr int kKeyEnter = 0x0D;
constexpr int kKeyShift = 0x10;
constexpr int kKeyControl = 0x11;
constexpr int kKeyAlt = 0x12;
constexpr int kKeyEscape = 0x1B;
constexpr int kKeySpace = 0x20;
constexpr int kKeyPageUp = 0x21;
constexpr int kKeyPageDown = 0x22;
constexpr int kKeyEnd = 0x23;
constexpr int kKeyHome = 0x24;
constexpr int kKeyLeft = 0x25;
constexpr int kKeyUp = 0x26;
constexpr int kKeyRight = 0x27;
constexpr int kKeyDown = 0x28;
constexpr int kKeyInsert = 0x2D;
constexpr int kKeyDelete = 0x2E;
// Enter on the keypad is Enter with the extended-key bit; it gets a slot of its own.
constexpr int kKeyKeypadEnter = kKeyEnter + 256;
constexpr int64_t kExtendedKeyBit = 1 << 24;
constexpr float kWheelDelta = 120.0f;

struct Platform {
    HWND window = nullptr;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
};

Platform* Current() {
    return ImGui::GetCurrentContext() != nullptr ? static_cast<Platform*>(ImGui::GetIO().BackendPlatformUserData)
                                                 : nullptr;
}

void MapKeys(ImGuiIO& io) {
    const std::pair<ImGuiKey_, int> keys[] = {
        { ImGuiKey_Tab, kKeyTab },           { ImGuiKey_LeftArrow, kKeyLeft },    { ImGuiKey_RightArrow, kKeyRight },
        { ImGuiKey_UpArrow, kKeyUp },        { ImGuiKey_DownArrow, kKeyDown },    { ImGuiKey_PageUp, kKeyPageUp },
        { ImGuiKey_PageDown, kKeyPageDown }, { ImGuiKey_Home, kKeyHome },         { ImGuiKey_End, kKeyEnd },
        { ImGuiKey_Insert, kKeyInsert },     { ImGuiKey_Delete, kKeyDelete },     { ImGuiKey_Backspace, kKeyBackspace },
        { ImGuiKey_Space, kKeySpace },       { ImGuiKey_Enter, kKeyEnter },       { ImGuiKey_Escape, kKeyEscape },
        { ImGuiKey_KeyPadEnter, kKeyKeypadEnter }, { ImGuiKey_A, 'A' }, { ImGuiKey_C, 'C' }, { ImGuiKey_V, 'V' },
        { ImGuiKey_X, 'X' }, { ImGuiKey_Y, 'Y' }, { ImGuiKey_Z, 'Z' },
    };
    for (const auto& [key, code] : keys) {
        io.KeyMap[key] = code;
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
    int key = static_cast<int>(wParam);
    if (key == kKeyEnter && (lParam & kExtendedKeyBit) != 0) {
        key = kKeyKeypadEnter;
    }
    if (key >= 0 && key < IM_ARRAYSIZE(io.KeysDown)) {
        io.KeysDown[key] = down;
    }
    io.KeyCtrl = io.KeysDown[kKeyControl];
    io.KeyShift = io.KeysDown[kKeyShift];
    io.KeyAlt = io.KeysDown[kKeyAlt];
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
