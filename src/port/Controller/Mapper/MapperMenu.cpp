// The gamepad mapper's entry in the Controls part of the Settings header.
#include "port/Controller/Mapper/MapperMenu.h"

#include "port/UI/QuorvaneGui.h"
#include "port/UI/QuorvaneMenu.h"

namespace Mapper {

namespace {

constexpr const char* kHeader = "Settings";
constexpr const char* kSidebar = "Controls";

// The sidebar entry is built by the Settings header; without it there is nowhere to
// add the entry.
bool HasControlsEntry(const QuorvaneGui::QuorvaneMenu& menu) {
    const auto header = menu.headers.find(kHeader);
    return header != menu.headers.end() && header->second.sidebars.contains(kSidebar);
}

} // namespace

void AddMenuEntries() {
    const auto& menu = QuorvaneGui::portMenu;
    if (menu == nullptr || !HasControlsEntry(*menu)) {
        return;
    }
    WidgetPath path { kHeader, kSidebar, 1 };
    menu->AddWidget(path, "Gamepad Mapper", WidgetType::SeparatorText);
    UIWidgets::WindowButtonOptions options;
    options.tooltip = "Build an SDL mapping for a gamepad the game does not recognize, or fix one that is mapped "
                      "wrong. Saves to usergamepadmappings.txt.";
    WidgetInfo& button = menu->AddWidget(path, "Open Gamepad Mapper", WidgetType::WindowButton);
    button.cvar = "gOpenWindows.GamepadMapper";
    button.windowName = "Gamepad Mapper";
    button.Options(options);
}

} // namespace Mapper
