#pragma once
// What the header builders share: the pre-draw checks that name disabled reasons,
// tables of checkbox rows, headings and window entries.
#include "port/UI/QuorvaneMenu.h"

#include <cstdint>
#include <span>
#include <string>

namespace QuorvaneGui {

// A custom entry's name on lines of its own above its control, where it has one.
void DrawEntryName(const WidgetInfo& widget);
// The width of a combobox half the column wide, or as wide as its longest entry needs,
// within the column.
float ComboWidthInColumn(const char* longest);

// The shared pre-draw checks. Each appends its reasons to the entry's activeDisables
// while the port menu's table marks them active; a reason missing from the table
// throws std::out_of_range.
enum class MenuCheck {
    None,
    // "Not available with romhacks".
    Romhack,
    // The romhack reason, then "Not available with the randomizer".
    RomhackAndRandomizer,
    // "Forced on while connected to Kelsto".
    KelstoConnected,
};
// The check as a pre-draw function; empty for MenuCheck::None.
WidgetFunc PreDrawCheck(MenuCheck check);

// One row of a builder's table: a checkbox bound to the key, or a heading when the
// key is null (headings keep the race lockout).
struct CheckboxRow {
    uint8_t column;
    const char* label;
    const char* key;
    const char* tooltip;
    bool defaultValue = false;
    bool raceLockout = false;
    MenuCheck check = MenuCheck::None;
};

// Adds the rows in order to the sidebar entry of the header.
void AddCheckboxRows(QuorvaneMenu& menu, const std::string& header, const std::string& sidebar,
                     std::span<const CheckboxRow> rows);
// Adds the sidebar entry, then its rows.
void AddCheckboxSidebar(QuorvaneMenu& menu, const std::string& header, const std::string& sidebar, int32_t columnCount,
                        std::span<const CheckboxRow> rows);
// An entry bound to the key, with its options record (of the kind's type) and race
// lockout.
WidgetInfo& AddCVarWidget(QuorvaneMenu& menu, WidgetPath& path, const char* label, WidgetType type, const char* key,
                          OptionsVariant options, bool raceLockout);
// A SeparatorText heading.
WidgetInfo& AddHeading(QuorvaneMenu& menu, WidgetPath& path, const char* label);
// A button for the GUI window registered under windowName, bound to its visibility
// variable; the search never lists it.
WidgetInfo& AddWindowEntry(QuorvaneMenu& menu, WidgetPath& path, const char* label, const char* key,
                           const char* windowName, const char* tooltip, bool raceLockout);

} // namespace QuorvaneGui
