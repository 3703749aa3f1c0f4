#pragma once
// A window that is never shown: every frame it takes the gamepad connect and
// disconnect events out of SDL's queue and has the controller deck re-enumerate its
// gamepads. Other events stay queued for the window back-end.
#include "corran/window/gui/GuiWindow.h"

namespace Corran {

class SDLAddRemoveDeviceEventHandler : public GuiWindow {
  public:
    using GuiWindow::GuiWindow;

  protected:
    void InitElement() override {}
    void DrawElement() override {}
    void UpdateElement() override;
};

} // namespace Corran
