/*
 * Turns the last generation's status into what the tabs show. The first tab goes through a view of
 * ready-made strings, bar fractions and a theme colour; the other three list the status's text
 * lines directly. The status is fetched again on each draw, and the selected tab is the one thing
 * kept between frames.
 */
#include "port/Rando/RandoSeedDataPanel.h"

#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/RandoCheck.h"
#include "port/UI/UIWidgets.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr const char* kNoSeed = "No seed made yet";
// Every check but RC_UNKNOWN.
constexpr int32_t kPlaceableChecks = kRandoCheckCount - 1;
const ImVec4 kBarColor(0.2f, 0.8f, 0.2f, 1.0f);

// The clamp keeps the bar between empty and full whatever the count; 604 of 1,207 fills about
// half.
float Fraction(int32_t count) {
    return std::clamp(static_cast<float>(count) / static_cast<float>(kPlaceableChecks), 0.0f, 1.0f);
}

std::string OutOfAll(int32_t count) {
    return std::to_string(count) + " / " + std::to_string(kPlaceableChecks);
}

void CenteredText(const std::string& text) {
    const float width = ImGui::GetContentRegionAvail().x;
    const float textWidth = ImGui::CalcTextSize(text.c_str()).x;
    // Moves the cursor by half the spare width: 80 wide text in 200 moves 60 to the right. Text
    // wider than the space stays at the left edge instead of starting outside it.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (width - textWidth) * 0.5f));
    ImGui::TextUnformatted(text.c_str());
}

// The lines in a scrolling child of at least ten lines: below a page taller than the
// window, the rest of the view would leave it no height.
template <typename Lines> void ListLines(const char* child, const Lines& lines) {
    constexpr float kLeastLines = 10.0f;
    const float height =
        std::max(ImGui::GetContentRegionAvail().y, kLeastLines * ImGui::GetTextLineHeightWithSpacing());
    ImGui::BeginChild(child, ImVec2(ImGui::GetContentRegionAvail().x, height));
    for (const std::string& line : lines) {
        // Passed as an argument, not as the format, so a percent sign in a line is printed as it
        // stands.
        ImGui::TextWrapped("%s", line.c_str());
    }
    // ImGui needs EndChild after BeginChild whatever BeginChild returned, so its result is not
    // tested.
    ImGui::EndChild();
}

} // namespace

RandoSeedDataView Rando_SeedDataView(void) {
    const RandoGenerationStatus status = Rando_GetGenerationStatus();
    RandoSeedDataView view {};
    view.status = status.status.empty() ? kNoSeed : status.status;
    view.seedKnown = status.seedKnown;
    // Completion is tested first, then an empty status text, which means no seed yet; orange takes
    // what is left, a status that is not complete.
    if (status.complete) {
        view.colorId = Green;
    } else if (status.status.empty()) {
        view.colorId = LightGray;
    } else {
        view.colorId = Orange;
    }
    view.seedId = status.seedId;
    view.checks = OutOfAll(status.totalChecks);
    view.items = OutOfAll(status.totalItems);
    view.checksFraction = Fraction(status.totalChecks);
    view.itemsFraction = Fraction(status.totalItems);
    return view;
}

void Rando_DrawSeedDataPanel(void) {
    Rando_DrawMetricsTabs();
}

void Rando_DrawMetricsTabs(void) {
    const RandoGenerationStatus status = Rando_GetGenerationStatus();
    constexpr std::array<const char*, 4> kTabs = { "Seed Data", "Abilities", "Regions", "Events" };
    // Static, so the chosen tab survives from one frame to the next; TabRow takes the current
    // index and gives back the new one.
    static int sTab = 0;
    sTab = UIWidgets::TabRow("MetricsTab", kTabs, sTab, UIWidgets::MenuThemeColor());
    switch (sTab) {
        case 0:
            Rando_DrawSeedDataTab();
            break;
        case 1:
            ListLines("AbilityData", status.abilities);
            break;
        case 2:
            ListLines("RegionData", status.regions);
            break;
        default:
            ListLines("EventData", status.events);
            break;
    }
}

void Rando_DrawSeedDataTab(void) {
    const RandoSeedDataView view = Rando_SeedDataView();
    // Drawn in the page itself, not a child of the space left below: at a small window
    // that space is a line high, and the page's own scrolling brings the rest.
    // A separator titled "Seed Data".
    ImGui::TextUnformatted("Seed Data");
    ImGui::Separator();
    ImGui::TextColored(UIWidgets::ThemeColors().at(view.colorId), "%s", view.status.c_str());
    // Without a seed the id and totals would be meaningless zeros, so the tab ends at the status
    // line.
    if (!view.seedKnown) {
        return;
    }
    ImGui::Separator();
    ImGui::Text("Seed ID: %i", view.seedId);
    ImGui::Separator();
    // EndTable belongs inside this branch: ImGui allows it only when BeginTable returned true.
    if (ImGui::BeginTable("SeedDataTable", 3, ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("Labels", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("Values", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("Metric", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        // The table has one row, with two lines of text in each cell, so checks and items line up
        // across the columns.
        CenteredText("Total Checks:");
        CenteredText("Total Items:");
        ImGui::TableNextColumn();
        CenteredText(view.checks);
        CenteredText(view.items);
        ImGui::TableNextColumn();
        // The histogram colour is what ImGui fills progress bars with; the pop below keeps it from
        // colouring later widgets.
        ImGui::PushStyleColor(ImGuiCol_PlotHistogram, kBarColor);
        // A width of -1 reaches to the right edge of the column, and a height of 0 takes the
        // default.
        ImGui::ProgressBar(view.checksFraction, ImVec2(-1.0f, 0.0f));
        ImGui::ProgressBar(view.itemsFraction, ImVec2(-1.0f, 0.0f));
        ImGui::PopStyleColor();
        ImGui::EndTable();
    }
}
