#pragma once
// The "Occlusion Debugger" window: switches the recorder, lists the recorded cull
// commands of the current map with the game's decisions, and edits the force-draw set.
// Main thread; it draws from a copy of the recorder taken each frame.
#include "corran/window/gui/GuiWindow.h"

class OcclusionDebugWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};
