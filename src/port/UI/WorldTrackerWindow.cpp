// The world tracker's windows: the tracker with its levels and totals, the separate
// totals window, and the settings window that embeds the tracker or pops it out.
#include "WorldTracker.h"

#include "QuorvaneGui.h"
#include "UIWidgets.h"

#include "port/Game.h"

#include "corran/Context.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

namespace WorldTracker {

namespace {

constexpr int32_t kFileSelectMap = 145;
constexpr float kIconSize = 32.0f;
constexpr float kLevelIndent = 20.0f;
constexpr const char* kWimbitIcons[kWimbitColours] = { "Blue Wimbit", "Green Wimbit", "Orange Wimbit", "Pink Wimbit",
                                                       "Yellow Wimbit" };

// The tracker window's colour: its title bars and background.
ImVec4 sTrackerColor(0.0f, 0.0f, 0.0f, 0.5f);

bool IsOn(const char* key) {
    return CVarGetInteger(key, 0) != 0;
}

ImVec4 WidgetColor(int id) {
    return UIWidgets::ThemeColors().at(id);
}

// The count cells a row of the column holds: four where they fit, fewer in a narrow
// column, each an icon and the widest count.
int CountColumns() {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float cell = kIconSize + style.ItemSpacing.x + ImGui::CalcTextSize("000 / 000").x + 2.0f * style.CellPadding.x;
    return std::clamp(static_cast<int>(ImGui::GetContentRegionAvail().x / cell), 1, 4);
}

// An icon with "collected / available" centred on the icon's height, in a table cell.
void DrawCountCell(const char* icon, const char* format, int32_t collected, int32_t available) {
    ImGui::TableNextColumn();
    ImGui::Image(GetIconTextureId(icon), ImVec2(kIconSize, kIconSize), ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f));
    ImGui::SameLine();
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (kIconSize - ImGui::GetFontSize() + 5.0f) / 2.0f);
    ImGui::Text(format, collected, available);
}

void DrawTotals(const Snapshot& snapshot) {
    const Totals& totals = snapshot.totals;
    const bool separate = IsOn("gRando.WorldTracker.SeparateTotalCollected");
    if (separate) {
        ImGui::Begin("SplitWorldTrackerTotals", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar |
                         ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNavInputs |
                         ImGuiWindowFlags_NoNavFocus);
    }
    if (ImGui::BeginTable("World Tracker Totals", CountColumns(), ImGuiTableFlags_SizingFixedFit)) {
        DrawCountCell("Music Note", "%i / %i", totals.notes, totals.availableNotes);
        DrawCountCell("Plinket", "%i / %i", totals.plinkets, totals.availablePlinkets);
        DrawCountCell("Empty Honeycomb", "%i / %i", totals.honeycombs, totals.availableHoneycombs);
        if (!snapshot.romhack) {
            DrawCountCell("Zorble Token", "%i / 116", totals.tokens, kTokenTotal);
        }
        ImGui::EndTable();
    }
    // As many icons with their counts on a line as the column holds.
    for (int32_t colour = 0; colour < kWimbitColours; colour++) {
        const std::string count = std::to_string(totals.wimbitsFound[colour]) + " / " +
                                  std::to_string(totals.wimbitLevels[colour]);
        if (colour > 0) {
            UIWidgets::SameLineIfFits(kIconSize + ImGui::GetStyle().ItemSpacing.x + ImGui::CalcTextSize(count.c_str()).x);
        }
        ImGui::BeginGroup();
        ImGui::Image(GetIconTextureId(kWimbitIcons[colour]), ImVec2(kIconSize, kIconSize), ImVec2(0.0f, 0.0f),
                     ImVec2(1.0f, 1.0f));
        ImGui::SameLine();
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (kIconSize - ImGui::GetFontSize() + 5.0f) / 2.0f);
        ImGui::TextUnformatted(count.c_str());
        ImGui::EndGroup();
    }
    if (separate) {
        ImGui::End();
    }
}

// As many as the column holds on a line.
void DrawWimbitIcons(const LevelData& data) {
    for (int32_t colour = 0; colour < kWimbitColours; colour++) {
        if (colour > 0) {
            UIWidgets::SameLineIfFits(kIconSize);
        }
        ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
        ImGui::PushID(std::to_string(colour).c_str());
        const float alpha = data.wimbits[colour] == 1 ? 1.0f : 0.4f;
        ImGui::ImageButton(GetIconTextureId(kWimbitIcons[colour]), ImVec2(kIconSize, kIconSize), ImVec2(0.0f, 0.0f),
                           ImVec2(1.0f, 1.0f), -1, ImVec4(0.0f, 0.0f, 0.0f, 0.0f), ImVec4(1.0f, 1.0f, 1.0f, alpha));
        ImGui::PopID();
        ImGui::PopItemFlag();
    }
}

void DrawLevel(const Snapshot& snapshot, int32_t level) {
    const LevelData& data = snapshot.levels[level];
    const LevelKinds& kinds = snapshot.kinds[level];
    ImGui::PushID(level);
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(style.CellPadding.x, style.CellPadding.y + 2.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(1.0f, 1.0f, 1.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(1.0f, 1.0f, 1.0f, 0.2f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(1.0f, 1.0f, 1.0f, 0.1f));
    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ImVec4(0.0f, 0.0f, 0.0f, 0.5f));
    if (UIWidgets::WrappingHeader(kinds.name.c_str(), true)) {
        ImGui::Indent(kLevelIndent);
        if (ImGui::BeginTable(kinds.name.c_str(), CountColumns(), ImGuiTableFlags_SizingFixedFit)) {
            if (kinds.notes) {
                DrawCountCell("Music Note", "%i / %i", data.notes, kinds.availableNotes);
            }
            if (kinds.plinkets) {
                DrawCountCell("Plinket", "%i / %i", data.plinkets, kinds.availablePlinkets);
            }
            if (kinds.honeycombs) {
                DrawCountCell("Empty Honeycomb", "%i / %i", data.honeycombs, kinds.availableHoneycombs);
            }
            if (kinds.tokens) {
                DrawCountCell("Zorble Token", "%i / %i", data.tokens, kinds.availableTokens);
            }
            ImGui::EndTable();
        }
        if (kinds.wimbits) {
            DrawWimbitIcons(data);
        }
        ImGui::Unindent(kLevelIndent);
    }
    ImGui::PopStyleColor(5);
    ImGui::PopStyleVar(2);
    ImGui::PopID();
}

bool IsTracked(const Snapshot& snapshot, int32_t level) {
    for (const int32_t tracked : snapshot.trackedLevels) {
        if (tracked == level) {
            return true;
        }
    }
    return false;
}

// In the tracker's own window the levels scroll in a region of their own below the
// totals; embedded in a page they scroll with the page, so the wheel never stops in
// them short of the page's end.
void DrawContents(bool levelsScrollApart) {
    const auto snapshot = PublishedSnapshot();
    if (snapshot == nullptr || snapshot->currentMap == kFileSelectMap) {
        ImGui::TextColored(WidgetColor(ThemeColorId::Orange), "No File Selected...");
        return;
    }
    if (IsOn("gRando.WorldTracker.ShowTotalCollected")) {
        DrawTotals(*snapshot);
    }
    if (levelsScrollApart) {
        ImGui::BeginChild("WorldTrackerChild", ImVec2(0.0f, 0.0f), false);
    }
    if (IsOn("gRando.WorldTracker.ShowCurrentLevel")) {
        if (IsTracked(*snapshot, snapshot->currentLevel)) {
            DrawLevel(*snapshot, snapshot->currentLevel);
        } else {
            ImGui::TextColored(WidgetColor(ThemeColorId::Orange), "No World Data for this level...");
        }
    } else {
        for (const int32_t level : snapshot->trackedLevels) {
            DrawLevel(*snapshot, level);
        }
    }
    if (levelsScrollApart) {
        ImGui::EndChild();
    }
}

} // namespace

ImTextureID GetIconTextureId(const char* iconName) {
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const auto gui = window != nullptr ? window->GetGui() : nullptr;
    return gui != nullptr ? gui->GetTextureId(iconName) : nullptr;
}

void DrawTrackerContents() {
    DrawContents(true);
}

void WorldTrackerWindow::Draw() {
    if (!IsOn("gOpenWindows.WorldTracker")) {
        return;
    }
    ImGui::PushStyleColor(ImGuiCol_TitleBg, sTrackerColor);
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, sTrackerColor);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, sTrackerColor);
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 4.0f);
    // The tracker's own first-use size wins over the one it was registered with.
    ImGui::SetNextWindowSize(ImVec2(485.0f, 500.0f), ImGuiCond_FirstUseEver);
    // This GUI library has no docking, so the window is never docked and keeps its
    // translucent background.
    if (ImGui::Begin("World Tracker", nullptr, 0)) {
        DrawTrackerContents();
    }
    ImGui::End();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar();
}

namespace {

// The tracker and its settings stand side by side where the page is this wide, and
// the settings above the tracker where it is narrower: a level's name keeps its line.
constexpr float kSideBySideWidth = 700.0f;

void DrawWindowSettings() {
    ImGui::SeparatorText("Window Settings");
    UIWidgets::CheckboxOptions check;
    check.color = ThemeColorId::LightBlue;
    UIWidgets::CVarCheckbox("Only Show Current Level", "gRando.WorldTracker.ShowCurrentLevel", check);
    if (UIWidgets::CVarCheckbox("Display Game Total", "gRando.WorldTracker.ShowTotalCollected", check)) {
        // The counts are the game thread's: the totals follow at its next turn.
        Game_PostToGameThread(RefreshLevelData);
    }
    UIWidgets::CheckboxOptions separate = check;
    separate.disabled = !IsOn("gRando.WorldTracker.ShowTotalCollected");
    separate.disabledTooltip = "Tick \"Display Game Total\" first.";
    UIWidgets::CVarCheckbox("Separate Total Collected Checks", "gRando.WorldTracker.SeparateTotalCollected", separate);
}

void DrawEmbeddedTracker(bool poppedOut) {
    ImGui::SeparatorText("World Tracker");
    if (poppedOut) {
        ImGui::TextColored(WidgetColor(UIWidgets::MenuThemeColor()), "Tracker popped out");
    } else {
        DrawContents(false);
    }
}

} // namespace

void SettingsWindow::DrawElement() {
    const bool poppedOut = IsOn("gOpenWindows.WorldTracker");
    UIWidgets::WindowButtonOptions button;
    button.color = poppedOut ? ThemeColorId::Red : ThemeColorId::Green;
    UIWidgets::WindowButton(poppedOut ? "Return World Tracker" : "Popout World Tracker", "gOpenWindows.WorldTracker",
                            QuorvaneGui::worldTrackerWindow, button);
    if (ImGui::GetContentRegionAvail().x < kSideBySideWidth) {
        DrawWindowSettings();
        DrawEmbeddedTracker(poppedOut);
        return;
    }
    if (!ImGui::BeginTable("SettingsTable", 2)) {
        return;
    }
    ImGui::TableSetupColumn("col1", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("col2", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableNextColumn();
    DrawEmbeddedTracker(poppedOut);
    ImGui::TableNextColumn();
    DrawWindowSettings();
    ImGui::EndTable();
}

} // namespace WorldTracker
