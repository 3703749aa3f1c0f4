#pragma once
// The check tracker: an overlay window listing the running seed's checks by world,
// coloured by state, with totals, where a click marks a check skipped; and its
// settings window, which shows the same list embedded while the overlay is closed.
// The port's GUI set-up registers both ("Check Tracker", "Check Tracker Settings").
// Main thread.
#include "corran/window/gui/GuiWindow.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Rando::CheckTracker {

class CheckTrackerWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;
    // Opens its own window while "gOpenWindows.CheckTracker" is set.
    void Draw() override;

  protected:
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override {}
};

class SettingsWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};

// Reloads the popped-out flag, the background opacities and the font scales from
// their console variables.
void RefreshWindow();
// Asks for RefreshWindow on the tracker window's next draw; any thread.
void RequestRefresh();
// Places the tracker at a preset block's "pos" {"x", "y"} and "size" {"width",
// "height"} on its next draw. A block lacking one of them, or with another type, is
// logged and changes nothing; nothing is thrown.
void LoadWindowState(const nlohmann::json& block);
// Whether LoadWindowState would place the tracker from the block.
bool IsPlaceableWindowState(const nlohmann::json& block);
// The tracker window's size and position in whole pixels, in the form LoadWindowState
// reads; none until the window has been shown in this run.
std::optional<nlohmann::json> SaveWindowState();
// The list as both windows draw it: totals, world headers and rows.
void DrawCheckList();
// What the tracker window holds: on the game select only "No Rando File Selected...",
// elsewhere the list in a child region.
void DrawTrackerContents();

} // namespace Rando::CheckTracker
