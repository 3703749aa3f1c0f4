#pragma once
// The display overlay: a small timer over the game showing, by "gDisplayOverlay.Mode",
// the real time since the loaded game file was created (1) or the in-game time summed
// over the levels (2), as hours, minutes and seconds. Registered by the port's GUI
// set-up as "Display Overlay"; drawn whenever a mode is chosen and a file is loaded,
// whatever its own visibility. Main thread.
#include "corran/window/gui/GuiWindow.h"

#include <cstdint>
#include <string>

namespace DisplayOverlay {

// The time the mode shows, in tenths of a second: mode 1 from now and the file's
// creation stamp (milliseconds of the port's 32-bit clock), mode 2 from the level play
// times; any other mode 0.
uint64_t TenthsOf(int32_t mode, uint64_t nowMs, uint64_t createdMs, const int32_t (&levelSeconds)[12]);
// "H:MM:SS" of the whole seconds in tenths.
std::string FormatTenths(uint64_t tenths);

class DisplayOverlayWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;
    void Draw() override;

  protected:
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override {}
};

} // namespace DisplayOverlay
