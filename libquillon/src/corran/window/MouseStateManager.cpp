/*
 * Decides, on each update call, whether the cursor shows and whether the window holds the mouse.
 * UpdateCursor shows the cursor on movement and hides it after a countdown of still calls, while
 * UpdateMouseCapture lets an open menu override the stored capture setting. Both look the window
 * up through the context and do nothing without one.
 */
#include "corran/window/MouseStateManager.h"

#include "corran/Context.h"
#include "corran/window/gui/Gui.h"

namespace Corran {

namespace {

std::shared_ptr<Window> ContextWindow() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetWindow() : nullptr;
}

} // namespace

MouseStateManager::MouseStateManager() = default;

MouseStateManager::~MouseStateManager() = default;

void MouseStateManager::UpdateCursor() {
    if (mCursorAlwaysVisible) {
        return;
    }
    auto window = ContextWindow();
    if (window == nullptr || window->IsMouseCaptured()) {
        return;
    }

    const Coords pos = window->GetMousePos();
    if (pos.x != mLastMousePos.x || pos.y != mLastMousePos.y) {
        mLastMousePos = pos;
        window->SetCursorVisibility(true);
        StartCursorHideCountdown();
        return;
    }
    // The delay counts calls, not time: with a delay of 2, two still calls take it to 0 and the
    // third hides the cursor. After that -1 marks it as done.
    if (mCursorHideCountdown > 0) {
        mCursorHideCountdown--;
    } else if (mCursorHideCountdown == 0) {
        // Hidden once; it stays hidden until the mouse moves.
        window->SetCursorVisibility(false);
        mCursorHideCountdown = -1;
    }
}

bool MouseStateManager::IsMouseCaptureEnabled() {
    return mMouseCaptureEnabled;
}

void MouseStateManager::SetMouseCaptureEnabled(bool enabled) {
    mMouseCaptureEnabled = enabled;
}

bool MouseStateManager::IsCursorAlwaysVisible() {
    return mCursorAlwaysVisible;
}

void MouseStateManager::SetCursorAlwaysVisible(bool visible) {
    mCursorAlwaysVisible = visible;
}

void MouseStateManager::ToggleMouseCapture() {
    if (auto window = ContextWindow(); window != nullptr) {
        // Flips the window's state only; mMouseCaptureEnabled stays, and the next
        // UpdateMouseCapture applies its own choice again.
        window->SetMouseCapture(!window->IsMouseCaptured());
    }
}

void MouseStateManager::UpdateMouseCapture() {
    auto window = ContextWindow();
    if (window == nullptr) {
        return;
    }
    auto gui = window->GetGui();
    if (gui != nullptr && gui->IsMenuOrMenuBarVisible()) {
        window->SetMouseCapture(false);
        // Restarted on each call while a menu is visible, so the countdown begins afresh once it
        // closes.
        StartCursorHideCountdown();
    } else {
        window->SetMouseCapture(mMouseCaptureEnabled);
    }
}

void MouseStateManager::StartCursorHideCountdown() {
    mCursorHideCountdown = mCursorHideDelay;
}

} // namespace Corran
