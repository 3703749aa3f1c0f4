#pragma once
// The generic menu window: a registry of entries filed under headers, sidebar
// entries and columns, drawn either over the game or as a free window, with a
// search over every entry. The concrete menu fills the registry in InitElement.
// Main thread only.
#include "corran/window/gui/GuiWindow.h"
#include "port/UI/MenuTypes.h"

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Display names of the audio back-end ids (0 WASAPI, 1 SDL, 2 Core Audio, 3 null)
// and of the window back-end ids (1 DirectX, 2 OpenGL, 3 Metal).
extern const std::unordered_map<int32_t, const char*> AudioBackendNames;
extern const std::unordered_map<int32_t, const char*> WindowBackendNames;

namespace Corran {

class Menu : public GuiWindow {
  public:
    // The bounds of the free window's stored size.
    static constexpr float kMinPoppedWidth = 320.0f;
    static constexpr float kMinPoppedHeight = 240.0f;
    static constexpr float kMaxPoppedSide = 16384.0f;

    // Not visible, no initial size; the search sidebar entry is made ready here.
    Menu(const std::string& consoleVariable, const std::string& name, uint8_t searchSidebarIndex = 0,
         int defaultThemeIndex = ThemeColorId::LightBlue);

    void Draw() override;
    // Adds a header; a second header of the same name keeps the first record but
    // is listed again in the order.
    void AddHeader(const std::string& name, const char* sidebarCvar);

    // Draws one entry by its kind; the result is true when the user changed it.
    bool MenuDrawItem(WidgetInfo& widget, int32_t themeIndex);
    // Draws every entry that matches the search text; returns how many it drew.
    int DrawSearchResults(std::string searchText);
    void AddSearchSidebar();
    void RemoveSearchSidebar();
    void RefreshWindowBackends();
    void RefreshAudioBackends();

    std::unordered_map<std::string, MenuHeader> headers;
    std::vector<std::string> headerOrder;
    ImGuiTextFilter searchFilter;
    uint8_t searchSidebarIndex;
    int defaultThemeIndex;
    std::shared_ptr<std::vector<int32_t>> availableWindowBackends;
    std::unordered_map<int32_t, const char*> windowBackendNames;
    int32_t configuredWindowBackend = -1;
    std::shared_ptr<std::vector<int32_t>> availableAudioBackends;
    std::unordered_map<int32_t, const char*> audioBackendNames;
    // The reason table; builders look reasons up with at(), which throws
    // std::out_of_range for a missing key.
    std::unordered_map<DisableOption, disabledInfo> disabledMap;
    SidebarEntry searchSidebarEntry;
    bool allowPopout = true;
    bool popped = false;
    ImVec2 poppedSize = { 0.0f, 0.0f };
    ImVec2 poppedPos = { 0.0f, 0.0f };
    struct {
        float height = 0.0f;
        float width = 0.0f;
    } menuSize;
    int menuThemeIndex;

  protected:
    void DrawElement() override;
    void InitElement() override;
    // Every frame, visible or not: menuThemeIndex follows "gSettings.Menu.Theme".
    void UpdateElement() override;
    bool DrawHeaderButton(std::string name);
    bool DrawSidebarButton(std::string name);

  private:
    // menuThemeIndex from "gSettings.Menu.Theme"; an id outside the colour table
    // reads as the default theme.
    void ReadThemeIndex();
    // Sets the entry's disabled state from its pre-draw reasons and the race
    // lockout; false when the pre-draw function hid the entry.
    bool PrepareDisabledState(WidgetInfo& widget);
    void DrawWindowEntry(WidgetInfo& widget, int32_t themeIndex);
    void DrawAudioBackendCombo(int32_t themeIndex);
    void DrawVideoBackendCombo(int32_t themeIndex);
    void DrawSidebarSearch(int32_t themeIndex);
    void DrawHeaderSearchResults(const std::string& searchText);
    // The about, quit, reset and close buttons from left in the menu block.
    void DrawMenuButtons(float left);
    void ClearSearch();

    // Each entry's disabled tooltip, kept as long as the menu so that the options
    // never point at freed text.
    std::unordered_map<const UIWidgets::WidgetOptions*, std::string> mDisabledTooltips;
    // "gSettings.DisableChanges", read at the start of each drawn frame.
    bool mRaceLockout = false;
    // Set at start-up with the menu already popped out: the free window takes its
    // stored geometry at the first drawn frame.
    bool mPlacePoppedWindow = false;
    // Set while the menu window could not be drawn; the search box then takes the
    // keyboard focus when autofocus is on.
    bool mFocusSearch = true;
};

} // namespace Corran
