// The occlusion debugger's window.
#include "OcclusionDebugWindow.h"

#include "OcclusionDebug.h"
#include "UI/UIWidgets.h"

#include <imgui.h>

#include <algorithm>
#include <string>

namespace {

// Draws one snapshot of the recorder per frame and sends each click straight back as a separate
// call. Because the table comes from that snapshot, an edit made while drawing shows up in the
// next frame. No lock is held during drawing; each recorder call takes it briefly by itself.
constexpr const char* kHelp =
    "Flip 'Force draw all' on for a moment to walk every cull command and populate the list (the screen will look "
    "broken - that is expected), then turn it off and tick 'Force Draw' on individual rows to find the chunk(s) that "
    "reveal the target scenery. Offsets are stable, so the list never shifts. Dump the chosen set to the log when "
    "done.";

// Fills the cells in the order DrawTable declares its columns, so the two must change together.
void DrawRow(const OcclusionCullRow& row) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(OcclusionDebug_PartName(row.key.part));
    ImGui::TableNextColumn();
    ImGui::Text("0x%X", static_cast<unsigned>(row.key.offset));
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(OcclusionDebug_TypeName(row.record.type));
    ImGui::TableNextColumn();
    const std::string detail = OcclusionDebug_Detail(row.record);
    ImGui::TextUnformatted(detail.c_str());
    ImGui::TableNextColumn();
    // The seen test comes first: the stored decision of a command not evaluated since the last
    // frame event is old, so "--" is shown instead of yes or no.
    ImGui::TextUnformatted(!row.record.seenThisFrame ? "--" : row.record.gameDecision != 0 ? "yes" : "no");
    ImGui::TableNextColumn();
    // Part and offset together identify a command, which gives each box its own id, such as
    // "##fd1_416". The "##" keeps the text hidden.
    const std::string label = "##fd" + std::to_string(row.key.part) + "_" + std::to_string(row.key.offset);
    // The snapshot is read-only, so the box edits a copy and the change goes to the recorder by
    // key, not by row position.
    bool forced = row.forced;
    if (ImGui::Checkbox(label.c_str(), &forced)) {
        OcclusionDebug_SetForced(row.key, forced);
    }
}

void DrawTable(const OcclusionSnapshot& snapshot) {
    // Its columns keep their widths and the table scrolls sideways where the window is
    // narrower; below a page taller than the window, the rest of the view would leave it
    // no height.
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_ScrollX | ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg |
                                       ImGuiTableFlags_BordersOuter | ImGuiTableFlags_SizingFixedFit;
    constexpr float kLeastRows = 10.0f;
    // Takes the remaining height but at least ten rows. With rows of 24 pixels the floor is 240:
    // 100 pixels left gives 240, 600 left gives 600.
    const float height = std::max(ImGui::GetContentRegionAvail().y, kLeastRows * ImGui::GetFrameHeightWithSpacing());
    if (!ImGui::BeginTable("OcclusionCmds", 6, kFlags, ImVec2(0.0f, height))) {
        return;
    }
    // Keeps the heading row in view while scrolling. Dear ImGui expects this and the column setup
    // before the first row is submitted.
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Part", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("Offset", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("Type", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("Detail", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("Drawn", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("Force Draw", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableHeadersRow();
    for (const OcclusionCullRow& row : snapshot.rows) {
        DrawRow(row);
    }
    ImGui::EndTable();
}

} // namespace

void OcclusionDebugWindow::DrawElement() {
    UIWidgets::CVarCheckbox("Enable recording / force-draw", "gDeveloperTools.OcclusionDebug.Active");
    ImGui::TextWrapped("%s", kHelp);

    // Taken after the enable box and before the other controls. The buttons below change the
    // recorder, not this copy, so a cleared list is still drawn once more.
    const OcclusionSnapshot snapshot = OcclusionDebug_Snapshot();
    ImGui::Separator();
    // The cast shows the "no map" value -1 as 0xFFFFFFFF.
    ImGui::TextWrapped("Map: 0x%X    Cull commands seen: %zu", static_cast<unsigned>(snapshot.mapId),
                       snapshot.rows.size());

    bool forceAll = snapshot.forceAll;
    if (UIWidgets::Checkbox("Force draw all (enumerate)", &forceAll)) {
        OcclusionDebug_SetForceAll(forceAll);
    }
    // Each as wide as its words, wrapping them where the window is narrower.
    UIWidgets::ButtonOptions button;
    // A zero size lets Dear ImGui fit the button to its text.
    button.size = ImVec2(0.0f, 0.0f);
    UIWidgets::SameLineIfItFits("Clear list");
    if (UIWidgets::Button("Clear list", button)) {
        OcclusionDebug_ClearList();
    }
    UIWidgets::SameLineIfItFits("Clear force-draw");
    if (UIWidgets::Button("Clear force-draw", button)) {
        OcclusionDebug_ClearForceDraw();
    }
    UIWidgets::SameLineIfItFits("Dump force-draw set to log");
    if (UIWidgets::Button("Dump force-draw set to log", button)) {
        // The returned line is not needed here, since the function has already logged it.
        OcclusionDebug_DumpForceDrawSet();
    }
    DrawTable(snapshot);
}
