// The generic menu's registry: construction, headers and the per-frame theme.
#include "Menu.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace Corran {

Menu::Menu(const std::string& consoleVariable, const std::string& name, uint8_t searchSidebarIndex,
           int defaultThemeIndex)
    : GuiWindow(consoleVariable, name), searchSidebarIndex(searchSidebarIndex),
      defaultThemeIndex(defaultThemeIndex), menuThemeIndex(defaultThemeIndex) {
    WidgetInfo search;
    search.name = "Sidebar Search";
    search.type = WidgetType::Search;
    auto options = std::make_shared<UIWidgets::WidgetOptions>();
    options->tooltip = "Searches all menus for the given text, including tooltips.";
    search.options = options;
    searchSidebarEntry.columnCount = 1;
    searchSidebarEntry.columnWidgets = { { search } };
}

void Menu::Draw() {
    if (!mIsVisible) {
        return;
    }
    DrawElement();
    SyncVisibilityConsoleVariable();
}

void Menu::AddHeader(const std::string& name, const char* sidebarCvar) {
    headers.try_emplace(name, MenuHeader{ name, sidebarCvar, {}, {} });
    headerOrder.push_back(name);
}

void Menu::UpdateElement() {
    ReadThemeIndex();
}

void Menu::ReadThemeIndex() {
    menuThemeIndex =
        UIWidgets::ThemeColorOr(CVarGetInteger("gSettings.Menu.Theme", defaultThemeIndex), defaultThemeIndex);
}

} // namespace Corran
