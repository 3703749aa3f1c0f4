// The header builders' shared checks, row tables and custom entries' names.
#include "MenuBuilders.h"

#include "MenuSettings.h"
#include "QuorvaneGui.h"

#include <imgui.h>

#include <algorithm>

namespace QuorvaneGui {

void DrawEntryName(const WidgetInfo& widget) {
    if (!widget.name.empty()) {
        // The "%s" keeps a percent sign in the name from being read as a format.
        ImGui::TextWrapped("%s", widget.name.c_str());
    }
}

// With 400 pixels available, a longest entry needing 150 gives max(200, 150) = 200. One needing
// 500 gives max(200, 500) = 500, which the outer min cuts to 400.
float ComboWidthInColumn(const char* longest) {
    const float available = ImGui::GetContentRegionAvail().x;
    return std::min(available, std::max(0.5f * available, UIWidgets::CalcComboWidth(longest, 0)));
}

// The returned functions dereference portMenu when they are called, not when they are built. A
// check can thus be attached while the menu is still being filled, but portMenu must be set before
// an entry is drawn.
WidgetFunc PreDrawCheck(MenuCheck check) {
    switch (check) {
        case MenuCheck::Romhack:
            return [](WidgetInfo& widget) { AppendIfActive(*portMenu, widget, DisableOption::RomhackActive); };
        case MenuCheck::RomhackAndRandomizer:
            return [](WidgetInfo& widget) {
                AppendIfActive(*portMenu, widget, DisableOption::RomhackActive);
                AppendIfActive(*portMenu, widget, DisableOption::RandomizerActive);
            };
        case MenuCheck::KelstoConnected:
            return [](WidgetInfo& widget) { AppendIfActive(*portMenu, widget, DisableOption::KelstoConnected); };
        case MenuCheck::None:
            break;
    }
    // An empty function, which AddCheckboxRows still hands to SetPreDrawFunction for rows without
    // a check.
    return {};
}

void AddCheckboxRows(QuorvaneMenu& menu, const std::string& header, const std::string& sidebar,
                     std::span<const CheckboxRow> rows) {
    for (const CheckboxRow& row : rows) {
        WidgetPath path { header, sidebar, row.column };
        // A heading row uses just its column and label; its tooltip, default, lockout and check
        // are ignored.
        if (row.key == nullptr) {
            AddHeading(menu, path, row.label);
            continue;
        }
        UIWidgets::CheckboxOptions options;
        options.tooltip = row.tooltip;
        options.defaultValue = row.defaultValue;
        AddCVarWidget(menu, path, row.label, WidgetType::CVarCheckbox, row.key, options, row.raceLockout)
            .SetPreDrawFunction(PreDrawCheck(row.check));
    }
}

void AddCheckboxSidebar(QuorvaneMenu& menu, const std::string& header, const std::string& sidebar, int32_t columnCount,
                        std::span<const CheckboxRow> rows) {
    menu.AddSidebarEntry(header, sidebar, columnCount);
    AddCheckboxRows(menu, header, sidebar, rows);
}

// Returns the entry so that callers can chain further settings, as the log level entry does with
// its callback and pre-draw function.
WidgetInfo& AddCVarWidget(QuorvaneMenu& menu, WidgetPath& path, const char* label, WidgetType type, const char* key,
                          OptionsVariant options, bool raceLockout) {
    WidgetInfo& widget = menu.AddWidget(path, label, type);
    widget.cvar = key;
    widget.raceLockout = raceLockout;
    return widget.Options(std::move(options));
}

WidgetInfo& AddHeading(QuorvaneMenu& menu, WidgetPath& path, const char* label) {
    return menu.AddWidget(path, label, WidgetType::SeparatorText);
}

WidgetInfo& AddWindowEntry(QuorvaneMenu& menu, WidgetPath& path, const char* label, const char* key,
                           const char* windowName, const char* tooltip, bool raceLockout) {
    UIWidgets::WindowButtonOptions options;
    options.tooltip = tooltip;
    // AddCVarWidget knows nothing of windows, so the window name and the search exclusion are set
    // on the entry it returns.
    WidgetInfo& widget = AddCVarWidget(menu, path, label, WidgetType::WindowButton, key, options, raceLockout);
    widget.windowName = windowName;
    widget.excludeFromSearch = true;
    return widget;
}

} // namespace QuorvaneGui
