#pragma once
// The aiming reticle over the centre of the screen: it fades in and shrinks to its
// final size over five game frames while the aiming code asks for it, and fades out
// and grows again over five game frames once nobody does.
#include "corran/window/gui/GuiWindow.h"

#include <cstdint>

namespace Crosshair {

// The reticle's side in pixels and its opacity at a fade level from 0 to 5.
float SideFor(int32_t level);
float AlphaFor(int32_t level);

// Draws the reticle whatever the window's own visibility; nothing at level 0.
class Window : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

    void Draw() override;

  protected:
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override {}
};

} // namespace Crosshair
