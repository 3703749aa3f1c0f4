// The menu search: every entry of every header whose label or tooltip holds the
// search text, case and spaces ignored, drawn as a working widget followed by where
// it lives; then the search-only entries. The search box stands in the header row or,
// when "gSettings.Menu.SidebarSearch" is on, as a "Search" entry of "Settings".
#include "Menu.h"
#include "QuorvaneMenu.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Corran {

namespace {

// Lower case, without spaces: the form both the query and the haystack are compared in.
std::string Folded(std::string text) {
    std::erase(text, ' ');
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool SkippedBySearch(const WidgetInfo& widget) {
    return widget.type == WidgetType::Search || widget.type == WidgetType::Separator ||
           widget.type == WidgetType::SeparatorText || widget.hidden || widget.excludeFromSearch;
}

// An entry that had not been drawn yet may be hidden by its pre-draw function only
// now: it is then not a result.
bool HiddenNow(const WidgetInfo& widget) {
    return widget.preDrawFunction && widget.hidden;
}

std::string Haystack(const WidgetInfo& widget) {
    const char* tooltip = widget.options != nullptr ? widget.options->tooltip : nullptr;
    return widget.name + (tooltip != nullptr ? tooltip : "");
}

void DrawLocation(const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, UIWidgets::ThemeColors().at(ThemeColorId::Gray));
    ImGui::Text("%s", text.c_str());
    ImGui::PopStyleColor();
}

} // namespace

void Menu::ClearSearch() {
    searchFilter.InputBuf[0] = '\0';
    searchFilter.Build();
}

int Menu::DrawSearchResults(std::string searchText) {
    const std::string query = Folded(std::move(searchText));
    const ImVec2 available = ImGui::GetContentRegionAvail();
    ImGui::SetNextWindowSizeConstraints({ available.x, 0.0f }, available);
    if (!ImGui::BeginChild("Search Results Col 1", { available.x, 0.0f }, false, ImGuiWindowFlags_NoTitleBar)) {
        ImGui::EndChild();
        return 0;
    }
    int count = 0;
    for (const std::string& headerName : headerOrder) {
        MenuHeader& header = headers.at(headerName);
        for (const std::string& sidebarName : header.sidebarOrder) {
            SidebarEntry& entry = header.sidebars.at(sidebarName);
            for (size_t column = 0; column < entry.columnWidgets.size(); column++) {
                for (WidgetInfo& widget : entry.columnWidgets[column]) {
                    if (SkippedBySearch(widget) || Folded(Haystack(widget)).find(query) == std::string::npos) {
                        continue;
                    }
                    // Found comboboxes show their label above them, whatever their builder chose.
                    auto* combo = widget.type == WidgetType::Combobox || widget.type == WidgetType::CVarCombobox
                                      ? static_cast<UIWidgets::ComboboxOptions*>(widget.options.get())
                                      : nullptr;
                    const auto alignment = combo != nullptr ? combo->alignment : UIWidgets::ComponentAlignment::Left;
                    const auto labelPosition =
                        combo != nullptr ? combo->labelPosition : UIWidgets::LabelPosition::Above;
                    if (combo != nullptr) {
                        combo->alignment = UIWidgets::ComponentAlignment::Left;
                        combo->labelPosition = UIWidgets::LabelPosition::Above;
                    }
                    MenuDrawItem(widget, menuThemeIndex);
                    if (combo != nullptr) {
                        combo->alignment = alignment;
                        combo->labelPosition = labelPosition;
                    }
                    if (HiddenNow(widget)) {
                        continue;
                    }
                    DrawLocation(fmt::format("  ({} -> {}, Col {})", headerName, sidebarName, column + 1));
                    count++;
                }
            }
        }
    }
    for (ModuleEntry& moduleEntry : ModuleEntries()) {
        WidgetInfo& widget = *moduleEntry.widget;
        if (SkippedBySearch(widget) ||
            Folded(Haystack(widget) + moduleEntry.searchText + moduleEntry.sidebar).find(query) == std::string::npos) {
            continue;
        }
        MenuDrawItem(widget, menuThemeIndex);
        if (HiddenNow(widget)) {
            continue;
        }
        DrawLocation(fmt::format("  ({} -> {}, {})", moduleEntry.header, moduleEntry.sidebar, moduleEntry.groupLabel));
        count++;
    }
    ImGui::EndChild();
    return count;
}

void Menu::DrawSidebarSearch(int32_t themeIndex) {
    UIWidgets::PushStyleButton(themeIndex, { 10.0f, 8.0f });
    if (ImGui::Button("Clear")) {
        ClearSearch();
    }
    ImGui::SameLine();
    if (CVarGetInteger("gSettings.Menu.SearchAutofocus", 0) != 0 &&
        ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && !ImGui::IsAnyItemActive() &&
        !ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        ImGui::SetKeyboardFocusHere();
    }
    UIWidgets::PushStyleCombobox(themeIndex);
    ImGui::PushStyleColor(ImGuiCol_Border, UIWidgets::ThemeColors().at(themeIndex));
    searchFilter.Draw("Filter (inc,-exc)");
    ImGui::PopStyleColor();
    UIWidgets::PopStyleCombobox();
    UIWidgets::PopStyleButton();
    if (searchFilter.InputBuf[0] == '\0') {
        ImGui::Text("Start typing to see results.");
    } else {
        DrawSearchResults(searchFilter.InputBuf);
    }
}

// Both need the "Settings" header; a menu without it has nowhere to put the entry.
void Menu::AddSearchSidebar() {
    const auto found = headers.find("Settings");
    if (found == headers.end()) {
        return;
    }
    MenuHeader& settings = found->second;
    settings.sidebars.try_emplace("Search", searchSidebarEntry);
    const size_t index = std::min<size_t>(searchSidebarIndex, settings.sidebarOrder.size());
    settings.sidebarOrder.insert(settings.sidebarOrder.begin() + static_cast<std::ptrdiff_t>(index), "Search");
}

void Menu::RemoveSearchSidebar() {
    const auto found = headers.find("Settings");
    if (found == headers.end()) {
        return;
    }
    MenuHeader& settings = found->second;
    std::vector<std::string>& order = settings.sidebarOrder;
    const std::string selected = CVarGetString(settings.sidebarCvar, "General");
    size_t position = static_cast<size_t>(std::find(order.begin(), order.end(), selected) - order.begin());
    settings.sidebars.erase("Search");
    std::erase(order, std::string("Search"));
    if (searchSidebarIndex < position) {
        position--;
    }
    if (order.empty()) {
        return;
    }
    position = std::min(position, order.size() - 1);
    CVarSetString(settings.sidebarCvar, order[position].c_str());
}

} // namespace Corran
