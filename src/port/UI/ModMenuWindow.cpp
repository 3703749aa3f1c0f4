/*
 * Draws the mod page and the romhack page, which edit the same enabled and disabled lists through
 * different filters. Each window's DrawElement draws its widgets and notes, then hands a filter to
 * DrawModManager, which draws the edit buttons and calls ModMenu_DrawModList for each column. Both
 * pages share ModMenuEditing, which unlocks the lists. Clicks and drops are only noted while rows
 * are drawn and applied after the loop, so a list never changes while it is being walked.
 */
#include "ModMenuWindow.h"

#include "Menu.h"
#include "OutsideNames.h"
#include "QuorvaneGui.h"
#include "QuorvaneMenu.h"
#include "UIWidgets.h"
#include "port/Engine.h"
#include "port/Romhack/ModListEdits.h"
#include "port/Romhack/ModManagerState.h"
#include "port/Romhack/ModMenu.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/window/Window.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace ModManager;

// One flag for both windows: pressing "Edit" on one page unlocks the lists of the other too.
bool ModMenuEditing = false;

namespace {

constexpr const char* kIconArrowLeft = "\xef\x81\xa0";
constexpr const char* kIconArrowRight = "\xef\x81\xa1";
constexpr const char* kIconArrowUp = "\xef\x81\xa2";
constexpr const char* kIconArrowDown = "\xef\x81\xa3";
const ImVec2 kArrowSize(25.0f, 25.0f);
constexpr const char* kDragPayload = "DragMove";
constexpr float kMinListHeight = 150.0f;

UIWidgets::ButtonOptions EditButton() {
    UIWidgets::ButtonOptions options;
    options.size = ImVec2(0.0f, 0.0f);
    options.color = QuorvaneGui::GetMenuThemeIndex();
    return options;
}

// A note in the theme's colour, wrapped at the page's edge: each line break starts a
// paragraph.
void ThemeText(int colorId, const char* text) {
    // The at() lookup throws for a colour id that the theme table does not hold.
    ImGui::PushStyleColor(ImGuiCol_Text, UIWidgets::ThemeColors().at(colorId));
    ImGui::PushTextWrapPos(0.0f);
    // Drawn unformatted because the text can contain a romhack's name, in which a percent sign
    // must not act as a format code.
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void DrawPageWidget(WidgetInfo& widget) {
    if (QuorvaneGui::portMenu != nullptr) {
        QuorvaneGui::portMenu->MenuDrawItem(widget, QuorvaneGui::GetMenuThemeIndex());
    }
}

// The order matters: the mod lists and the console variables are saved and the relaunch is
// requested before the window is told to close. Without a context the lists are still saved, but
// nothing restarts.
void SaveAndRelaunch() {
    ModMenu_SaveModLists();
    auto* context = Corran::Context::GetInstance();
    if (context == nullptr) {
        return;
    }
    if (const auto variables = context->GetConsoleVariables()) {
        variables->Save();
    }
    GameEngine::RequestRelaunch();
    if (const auto window = context->GetWindow()) {
        window->Close();
    }
}

void DrawEditButtons(const ModListFilter& filter) {
    UIWidgets::ButtonOptions edit = EditButton();
    edit.disabled = ModMenuEditing;
    edit.disabledTooltip = "Already editing...";
    if (UIWidgets::Button("Edit", edit)) {
        ModMenuEditing = true;
    }
    // Tested after the "Edit" button, so the other buttons appear in the same frame as the click
    // that starts editing.
    if (!ModMenuEditing) {
        return;
    }
    UIWidgets::SameLineIfItFits("Cancel");
    if (UIWidgets::Button("Cancel", EditButton())) {
        ModMenuEditing = false;
        UpdateModFiles(false, true);
    }
    UIWidgets::SameLineIfItFits("Clear List");
    if (UIWidgets::Button("Clear List", EditButton())) {
        // The modal calls back after this function has returned, so the filter is captured by
        // value. The reference passed in may belong to a temporary made for this frame.
        QuorvaneGui::ShowModal("Clear List",
                               "Disable every mod shown in this list and force a rebuild on next boot.\n"
                               "Click Apply & Restart to save this change.",
                               "Clear", "Cancel", [filter] { ModMenu_ClearList(filter); }, nullptr);
    }
    UIWidgets::SameLineIfItFits("Apply & Restart");
    if (UIWidgets::Button("Apply & Restart", EditButton())) {
        QuorvaneGui::ShowModal("Apply & Restart",
                               "Applying mods requires a restart. Save the mod list and relaunch Quorvane now?",
                               "Restart", "Cancel", SaveAndRelaunch, nullptr);
    }
}

// Falls back to the name itself when no path is known for it.
std::string ArchiveFileName(const std::string& name) {
    const auto path = ModPaths.find(name);
    return path != ModPaths.end() ? path->second.filename().string() : name;
}

// Acts on the item drawn just before the call, which is the row's group. A drop only records
// source and target; ModMenu_ApplyPendingDrag is called once the rows are done.
void DragAndDrop(const std::string& name, int index) {
    // The row's group has no ID of its own, and ImGui accepts such an item as a drag source only
    // with this flag.
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID)) {
        // This is the index in the whole enabled list, not the row on the screen, so it stays
        // right when the filter hides names or the rows are drawn in reverse.
        const int32_t payload = index;
        ImGui::SetDragDropPayload(kDragPayload, &payload, sizeof(payload));
        ImGui::Text("Move %s", QuorvaneGui::ShownName(name).c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kDragPayload)) {
            // The size is checked before the copy, so a payload of another size is ignored.
            if (payload->DataSize == sizeof(int32_t)) {
                int32_t source = 0;
                std::memcpy(&source, payload->Data, sizeof(source));
                ModMenuDragSource = source;
                ModMenuDragTarget = index;
            }
        }
        ImGui::EndDragDropTarget();
    }
}

bool ArrowButton(const char* id, const char* icon, bool disabled) {
    ImGui::SameLine();
    ImGui::BeginDisabled(disabled);
    const bool pressed = UIWidgets::StateButton(id, icon, kArrowSize, EditButton());
    ImGui::EndDisabled();
    return pressed;
}

} // namespace

void ModMenu_DrawModList(bool enabledColumn, const ModListFilter& filter, bool romhackMode) {
    const std::vector<std::string>& list = enabledColumn ? EnabledMods : DisabledMods;
    // Maps places among the shown names to indices in the full list. With the list a, b, c, d and
    // a filter that drops b, it holds 0, 2, 3. In the mod menu row 0 is then position 2, index 3,
    // which is d.
    std::vector<int> visible;
    for (size_t i = 0; i < list.size(); ++i) {
        if (filter(list[i])) {
            visible.push_back(static_cast<int>(i));
        }
    }
    const bool arrows = enabledColumn && !romhackMode;
    const int count = static_cast<int>(visible.size());
    int swapFirst = -1;
    int swapSecond = -1;
    std::string moveName;
    for (int row = 0; row < count; ++row) {
        // The mod menu shows the last-loaded name, the one that wins, at the top.
        const int position = romhackMode ? row : count - 1 - row;
        const int index = visible[position];
        const std::string name = list[index];
        QuorvaneGui::PushNameId(name);
        // The group turns the buttons and the name into one item, so the whole row can be dragged
        // and dropped on.
        if (enabledColumn) {
            ImGui::BeginGroup();
        }
        if (UIWidgets::StateButton("left_right", enabledColumn ? kIconArrowRight : kIconArrowLeft, kArrowSize,
                                   EditButton())) {
            moveName = name;
        }
        if (arrows) {
            // The disabled state also guards the lookup below: row 0 stands at the last position,
            // where position + 1 would be past the end. The last row is at position 0, where
            // position - 1 would be out of range.
            if (ArrowButton("up", kIconArrowUp, row == 0)) {
                swapFirst = index;
                swapSecond = visible[position + 1];
            }
            if (ArrowButton("down", kIconArrowDown, row == count - 1)) {
                swapFirst = index;
                // The neighbour is the next shown name, not the next index. In the example above,
                // "down" on c swaps indices 2 and 0 and passes over the hidden b.
                swapSecond = visible[position - 1];
            }
        }
        ImGui::SameLine();
        ImGui::TextUnformatted(QuorvaneGui::ShownName(ArchiveFileName(name)).c_str());
        if (enabledColumn) {
            ImGui::EndGroup();
            DragAndDrop(name, index);
        }
        ImGui::PopID();
    }
    if (enabledColumn) {
        ModMenu_ApplyPendingDrag();
    }
    if (swapFirst != -1) {
        ModMenu_SwapEnabled(swapFirst, swapSecond);
    }
    // The move goes by name, since a drag or swap applied just before may have changed the
    // indices.
    if (!moveName.empty()) {
        ModMenu_MoveAcross(moveName, enabledColumn);
    }
}

// The enabled and the disabled list side by side where both headings fit, one above the
// other where not.
void DrawModManager(const char* tableId, const ModListFilter& filter, bool romhackMode) {
    // Drawn before the disabled block opens, otherwise "Edit" could not be clicked to unlock the
    // lists.
    DrawEditButtons(filter);
    ImGui::BeginDisabled(!ModMenuEditing);
    const ImGuiStyle& style = ImGui::GetStyle();
    // For a text 100 wide, cell padding of 4 and item spacing of 8, one heading needs 116, so the
    // columns stand side by side from a width of 232.
    const float heading = ImGui::CalcTextSize("Disabled Mods").x + 2.0f * style.CellPadding.x + style.ItemSpacing.x;
    const bool sideBySide = ImGui::GetContentRegionAvail().x >= 2.0f * heading;
    for (int table = 0; table < (sideBySide ? 1 : 2); table++) {
        // The tables one above the other are apart in their ids.
        if (!sideBySide) {
            ImGui::PushID(table);
        }
        if (ImGui::BeginTable(tableId, sideBySide ? 2 : 1, ImGuiTableFlags_BordersInner | ImGuiTableFlags_BordersOuter)) {
            for (const bool enabledColumn : { true, false }) {
                // When stacked, the first table takes the enabled column and the second the
                // disabled one.
                if (sideBySide || enabledColumn == (table == 0)) {
                    ImGui::TableSetupColumn(enabledColumn ? "Enabled Mods" : "Disabled Mods",
                                            ImGuiTableColumnFlags_WidthStretch, 200.0f);
                }
            }
            // The header cells are drawn as disabled items so that they do not react to the mouse.
            ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
            ImGui::TableHeadersRow();
            ImGui::PopItemFlag();
            ImGui::TableNextRow();
            for (const bool enabledColumn : { true, false }) {
                if (!sideBySide && enabledColumn != (table == 0)) {
                    continue;
                }
                ImGui::TableNextColumn();
                // A window that fits itself to its content first has no height to share
                // out: the lists then keep room for a few rows.
                const float height = std::max(ImGui::GetContentRegionAvail().y - 8.0f, kMinListHeight);
                ImGui::BeginChild(enabledColumn ? "Enabled Mods" : "Disabled Mods", ImVec2(0.0f, height));
                ModMenu_DrawModList(enabledColumn, filter, romhackMode);
                ImGui::EndChild();
            }
            // EndTable may be called only when BeginTable returned true, whereas EndChild must
            // follow every BeginChild.
            ImGui::EndTable();
        }
        if (!sideBySide) {
            ImGui::PopID();
        }
    }
    ImGui::EndDisabled();
}

void QuorvaneModMenuWindow::DrawElement() {
    DrawPageWidget(ModMenu_EnableModsWidget());
    UIWidgets::SameLineIfFits(UIWidgets::CheckboxWidth(ModMenu_ModsTabHotkeyWidget().name.c_str()));
    DrawPageWidget(ModMenu_ModsTabHotkeyWidget());
    const std::string active = ModMenu_GetActiveRomhackName();
    if (!active.empty()) {
        // The escaped form is for the screen only; the filter below compares owners with the raw
        // name.
        const std::string shown = QuorvaneGui::ShownName(active);
        const std::string text = "Displaying eligible mods for mods/~romhacks/" + shown +
                                 ".v2k. If you do not see an elibigle mod, add one to mods/~shared/ or mods/" + shown +
                                 "/";
        ThemeText(ThemeColorId::Cyan, text.c_str());
    } else {
        ThemeText(ThemeColorId::Cyan, "No romhack active. Displaying mods compatible with base game.");
    }
    ThemeText(ThemeColorId::Yellow,
              "Mods are currently not reloaded at runtime. Close and re-open Quorvane for the changes to take "
              "effect.\nDrag ordering for the enabled list is available.\nMod priority is top to bottom. They "
              "override mods listed below them.");
    // The filter holds its own copy of the active name because the "Clear List" modal can keep the
    // filter beyond this frame. With "foo" active it passes shared mods and those owned by "foo";
    // with no romhack, base game and shared mods. Names of no known kind are left out.
    DrawModManager(
        "tableMods",
        [active](const std::string& name) {
            const auto kind = ModKinds.find(name);
            if (kind == ModKinds.end()) {
                return false;
            }
            switch (kind->second) {
                case ModKind::BaseGame:
                    return active.empty();
                case ModKind::RomhackMod:
                    // The count test comes first because at() would throw for a mod without an
                    // owner.
                    return !active.empty() && ModOwners.count(name) != 0 && ModOwners.at(name) == active;
                case ModKind::Shared:
                    return true;
                case ModKind::RomhackOverlay:
                    return false;
            }
            return false;
        },
        false);
}

// Same manager, but with only overlays listed, in list order and without arrows. Enabled rows can
// still be dragged.
void QuorvaneRomhackMenuWindow::DrawElement() {
    DrawPageWidget(ModMenu_GenerateRomhackWidget());
    ThemeText(ThemeColorId::Yellow,
              "Enable one romhack here, then use the Mod Menu to manage that hack's mods. Romhack overlays live in "
              "mods/~romhacks/. Changes require a restart, and only one romhack can be active at a time.");
    DrawModManager("tableRomhacks", ModMenu_IsRomhackOverlay, true);
}
