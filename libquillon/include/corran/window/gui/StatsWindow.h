#pragma once
// The built-in window that shows the platform and the frame time.
#include "corran/window/gui/GuiWindow.h"

namespace Corran {

class StatsWindow : public GuiWindow {
  public:
    using GuiWindow::GuiWindow;
    ~StatsWindow() override;

  protected:
    void InitElement() override {}
    void DrawElement() override;
    void UpdateElement() override {}
};

} // namespace Corran
