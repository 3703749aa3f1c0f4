#pragma once
// The mod menu and the romhack menu: two windows (also drawn inside the port menu's
// "Mod Menu" and "Romhack Menu" pages) that edit the mod lists between "Edit" and
// "Apply & Restart". Main thread.
#include "corran/window/gui/GuiWindow.h"
#include "port/UI/MenuTypes.h"

#include <functional>
#include <string>

using ModListFilter = std::function<bool(const std::string&)>;

// True between "Edit" and "Cancel" or "Apply & Restart": the lists react only then.
extern bool ModMenuEditing;

// The edit buttons and the two-column table of the names that pass the filter.
void DrawModManager(const char* tableId, const ModListFilter& filter, bool romhackMode);
// One column: the enabled list or the disabled one. The mod menu draws the enabled
// names last-loaded first and offers up and down arrows; the romhack menu draws them
// in list order without arrows.
void ModMenu_DrawModList(bool enabledColumn, const ModListFilter& filter, bool romhackMode);

// The mods that fit the romhack loaded at start-up, or the base game without one.
class QuorvaneModMenuWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};

// The romhack overlays, of which one is meant to be enabled.
class QuorvaneRomhackMenuWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    void InitElement() override {}
    void UpdateElement() override {}
};

// The three entries of the mod and romhack pages, drawn by the windows above.
WidgetInfo& ModMenu_EnableModsWidget();
WidgetInfo& ModMenu_ModsTabHotkeyWidget();
WidgetInfo& ModMenu_GenerateRomhackWidget();
