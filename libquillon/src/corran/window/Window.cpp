/*
 * Holds what a window shares whatever its backend: the GUI, the mouse manager, the available
 * backends and the special scancodes. It also writes the chosen backend and the window's geometry
 * to the configuration and reads the backend back. The configuration is fetched once, in the
 * constructor; without it the saving methods skip their writes and the backend lookup uses its
 * default.
 */
#include "corran/window/Window.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/window/MouseStateManager.h"
#include "corran/window/gui/Gui.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Corran {

Window::Window(std::shared_ptr<Gui> gui, std::shared_ptr<MouseStateManager> mouseStateManager)
    : mGui(std::move(gui)), mMouseStateManager(std::move(mouseStateManager)),
      mAvailableWindowBackends(std::make_shared<std::vector<WindowBackend>>()) {
    // The context must already hold its configuration at this point, since mConfig is not looked
    // up again later.
    if (auto* context = Context::GetInstance(); context != nullptr) {
        mConfig = context->GetConfig();
    }
}

Window::~Window() {
    SPDLOG_DEBUG("destruct window");
    // Explicit resets fix the order of release, whatever the order in which the class declares its
    // members; the GUI reference goes last.
    mConfig.reset();
    mAvailableWindowBackends.reset();
    mMouseStateManager.reset();
    mGui.reset();
}

const char* WindowBackendName(WindowBackend backend) {
    switch (backend) {
        case WindowBackend::DX11_DXGI:
            return "DirectX 11";
        case WindowBackend::OPENGL_SDL:
            return "OpenGL";
        case WindowBackend::METAL:
            return "Metal";
        default:
            return "";
    }
}

std::string Window::GetWindowBackendName() {
    return "";
}

std::shared_ptr<Gui> Window::GetGui() {
    return mGui;
}

std::shared_ptr<MouseStateManager> Window::GetMouseStateManager() {
    return mMouseStateManager;
}

std::shared_ptr<std::vector<WindowBackend>> Window::GetAvailableWindowBackends() {
    return mAvailableWindowBackends;
}

void Window::AddAvailableWindowBackend(WindowBackend backend) {
    // Order matters: the first backend added is the default in GetSavedWindowBackend.
    mAvailableWindowBackends->push_back(backend);
}

bool Window::IsAvailableWindowBackend(int32_t backendId) {
    // Rejects the -1 that GetSavedWindowBackend passes when no id is stored, before it is cast to
    // the enum.
    if (backendId < 0) {
        return false;
    }
    const auto& list = *mAvailableWindowBackends;
    return std::find(list.begin(), list.end(), static_cast<WindowBackend>(backendId)) != list.end();
}

WindowBackend Window::GetWindowBackend() {
    return mWindowBackend;
}

void Window::SetWindowBackend(WindowBackend backend) {
    // Set before the configuration check, so the choice holds for this run even when it cannot be
    // saved.
    mWindowBackend = backend;
    if (mConfig == nullptr) {
        return;
    }
    // Held to the end of the method, so the id, the name and the save form one step for others
    // taking this lock.
    const auto lock = mConfig->Lock();
    mConfig->SetInt("Window.Backend.Id", static_cast<int32_t>(backend));
    mConfig->SetString("Window.Backend.Name", GetWindowBackendName());
    mConfig->Save();
}

// A saved id counts only if that backend is in the list: with only OPENGL_SDL added and the id of
// METAL saved, the result is OPENGL_SDL. An empty list gives NONE.
WindowBackend Window::GetSavedWindowBackend() {
    const int32_t savedId = mConfig != nullptr ? mConfig->GetInt("Window.Backend.Id", -1) : -1;
    if (IsAvailableWindowBackend(savedId)) {
        return static_cast<WindowBackend>(savedId);
    }
    SPDLOG_TRACE("Could not find available WindowBackend matching id from config file ({}). Returning default "
                 "WindowBackend.",
                 savedId);
    return mAvailableWindowBackends->empty() ? WindowBackend::NONE : mAvailableWindowBackends->front();
}

void Window::SaveWindowToConfig() {
    // A window that never opened (or lost its surface) reads 0x0 at 0,0: saving that
    // would replace the user's size and place with nothing.
    if (mConfig == nullptr || GetWidth() == 0 || GetHeight() == 0) {
        return;
    }
    const bool fullscreen = IsFullscreen();
    const auto lock = mConfig->Lock();
    mConfig->SetBool("Window.Fullscreen.Enabled", fullscreen);
    // The two modes use separate keys, so saving in fullscreen leaves the windowed size and
    // position as they were.
    if (fullscreen) {
        mConfig->SetInt("Window.Fullscreen.Width", static_cast<int32_t>(GetWidth()));
        mConfig->SetInt("Window.Fullscreen.Height", static_cast<int32_t>(GetHeight()));
    } else {
        mConfig->SetInt("Window.Width", static_cast<int32_t>(GetWidth()));
        mConfig->SetInt("Window.Height", static_cast<int32_t>(GetHeight()));
        mConfig->SetInt("Window.PositionX", GetPosX());
        mConfig->SetInt("Window.PositionY", GetPosY());
    }
}

void Window::ToggleFullscreen() {
    SetFullscreen(!IsFullscreen());
}

float Window::GetAspectRatio() {
    // Converted before dividing: 1280 by 720 gives about 1.78, where integer division would give
    // 1.
    return static_cast<float>(GetWidth()) / static_cast<float>(GetHeight());
}

void Window::SetCursorAlwaysVisible(bool visible) {
    if (mMouseStateManager != nullptr) {
        mMouseStateManager->SetCursorAlwaysVisible(visible);
    }
}

int32_t Window::GetLastScancode() {
    return mLastScancode;
}

void Window::SetLastScancode(int32_t scancode) {
    mLastScancode = scancode;
}

int32_t Window::GetFullscreenScancode() {
    return mFullscreenScancode;
}

void Window::SetFullscreenScancode(int32_t scancode) {
    mFullscreenScancode = scancode;
}

int32_t Window::GetMouseCaptureScancode() {
    return mMouseCaptureScancode;
}

void Window::SetMouseCaptureScancode(int32_t scancode) {
    mMouseCaptureScancode = scancode;
}

} // namespace Corran
