#pragma once
// Decides when the mouse cursor is shown and when the game window captures the
// mouse: the cursor hides after the mouse has been still for a while and comes back
// on movement; the capture toggles on the mouse-capture shortcut and is released
// whenever the GUI's menu is shown. It acts on the framework context's window.
#include "corran/window/Window.h"

#include <cstdint>

namespace Corran {

class MouseStateManager {
  public:
    MouseStateManager();
    virtual ~MouseStateManager();

    // Called once per drawn frame, before the GUI frame starts.
    virtual void UpdateCursor();
    // The capture state applied when no menu is shown.
    virtual bool IsMouseCaptureEnabled();
    virtual void SetMouseCaptureEnabled(bool enabled);
    // When set, the manager leaves the cursor alone.
    virtual bool IsCursorAlwaysVisible();
    virtual void SetCursorAlwaysVisible(bool visible);
    virtual void ToggleMouseCapture();
    // Called when the menu or the menu bar is shown or hidden.
    virtual void UpdateMouseCapture();
    virtual void StartCursorHideCountdown();

  protected:
    bool mMouseCaptureEnabled = false;
    bool mCursorAlwaysVisible = false;
    // Still frames before the cursor hides.
    int32_t mCursorHideDelay = 180;
    // Counts still frames down to 0; -1 once the cursor has been hidden.
    int32_t mCursorHideCountdown = 180;

  private:
    Coords mLastMousePos = { 0, 0 };
};

} // namespace Corran
