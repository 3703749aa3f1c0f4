#pragma once
// The window of a feature that is not built yet: registered under the feature's
// name and visibility variable, it draws nothing of its own.
#include "corran/window/gui/GuiWindow.h"

namespace QuorvaneGui {

class PlainWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override {}
};

} // namespace QuorvaneGui
