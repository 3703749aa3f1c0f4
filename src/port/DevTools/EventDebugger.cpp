// The event debugger window: one tree node per event, with its callers and its
// listeners in tables.
#include "EventDebugger.h"

#include "port/Engine.h"
#include "port/UI/UIWidgets.h"

#include "corran/Context.h"
#include "corran/events/EventSystem.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>

namespace EventDebugger {

namespace {

// Set by the buttons, applied on the next frame, then cleared.
bool sExpandAll = false;
// Each button sets its own request and clears the other, so at most one of the two is true.
bool sCollapseAll = false;

constexpr ImGuiTableFlags kTableFlags = ImGuiTableFlags_Resizable | ImGuiTableFlags_Reorderable |
                                        ImGuiTableFlags_Hideable | ImGuiTableFlags_Borders |
                                        ImGuiTableFlags_SizingFixedFit;

// Sets up exactly three columns, matching the count given to BeginTable by both callers. The
// middle column takes the remaining width, as it holds the file paths. Must be called before the
// first row.
void BeginColumns(const char* info, const char* last) {
    ImGui::TableSetupColumn("ID", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn(info, ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn(last, ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableHeadersRow();
}

// The total stands outside the table, so it is shown even when BeginTable returns false.
void DrawCallers(const Corran::EventSnapshot& event, const std::string& tableId) {
    ImGui::Text("Total Callers Registered: %zu", event.callSites.size());
    if (ImGui::BeginTable(tableId.c_str(), 3, kTableFlags)) {
        BeginColumns("Registration Info", "# Calls");
        int row = 0;
        for (const auto& [key, site] : event.callSites) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            // The row number is just a running count for display, not the key of the call site.
            ImGui::Text("%d", row++);
            ImGui::TableNextColumn();
            ImGui::TextWrapped("%s:%d ", site.file != nullptr ? site.file : "", site.line);
            ImGui::TableNextColumn();
            // The cast makes the argument match %llu whatever integer type the counter has.
            ImGui::Text("%llu", static_cast<unsigned long long>(site.calls));
        }
        ImGui::EndTable();
    }
}

// Rows follow the order of the snapshot's listener list; nothing is sorted here.
void DrawListeners(const Corran::EventSnapshot& event, const std::string& tableId) {
    ImGui::Text("Total Listeners Registered: %zu", event.listeners.size());
    if (ImGui::BeginTable(tableId.c_str(), 3, kTableFlags)) {
        BeginColumns("Listener Info", "Priority");
        int row = 0;
        for (const Corran::EventListener& listener : event.listeners) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Text("%d", row++);
            ImGui::TableNextColumn();
            ImGui::TextWrapped("%s:%d ", listener.file != nullptr ? listener.file : "", listener.line);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(PriorityLabel(listener.priority));
        }
        ImGui::EndTable();
    }
}

} // namespace

// For example "Name", 12 and 3 listeners give "Name (ID: 12) [3]". DrawElement also uses the text
// as the tree node's ImGui id, so the event id in it keeps apart events that share a name or have
// none. Text beyond 255 characters is cut off.
std::string EventHeader(const char* name, int32_t id, size_t listeners) {
    char text[256];
    std::snprintf(text, sizeof(text), "%s (ID: %d) [%d]", name != nullptr ? name : "Unknown", id,
                  static_cast<int>(listeners));
    return text;
}

const char* PriorityLabel(int32_t priority) {
    switch (priority) {
        case 0:
            return "Low";
        case 1:
            return "Normal";
        case 2:
            return "High";
        default:
            return "";
    }
}

void EventDebuggerWindow::InitElement() {
    sExpandAll = false;
    sCollapseAll = false;
}

void EventDebuggerWindow::DrawElement() {
    auto* context = Corran::Context::GetInstance();
    const auto events = context != nullptr ? context->GetEventSystem() : nullptr;
    // Without a context or event system the snapshot is an empty map, so the buttons are still
    // drawn, with no nodes below. The loop works on this copy, not on the live table.
    const std::map<EventID, Corran::EventSnapshot> snapshot =
        events != nullptr ? events->CopyEvents() : std::map<EventID, Corran::EventSnapshot>();
    // Read before the buttons are drawn, so a click made in this frame is applied in the next one
    // and survives the reset at the end.
    const bool apply = sExpandAll || sCollapseAll;
    const bool disabled = CVarGetInteger("gSettings.DisableChanges", 0) != 0;
    // Called even when disabled is false, so that the EndDisabled at the end always has its
    // partner.
    ImGui::BeginDisabled(disabled);
    // Sized to their labels, so that the two fit on one line.
    UIWidgets::ButtonOptions button;
    button.size = ImVec2(0.0f, 0.0f);
    if (UIWidgets::Button("Expand All", button)) {
        sExpandAll = true;
        sCollapseAll = false;
    }
    UIWidgets::SameLineIfItFits("Collapse All");
    if (UIWidgets::Button("Collapse All", button)) {
        sCollapseAll = true;
        sExpandAll = false;
    }
    auto* engine = GameEngine::GetInstance();
    // May be null, in which case the current font stays in use. The same test guards PushFont and
    // PopFont, which must stay paired.
    ImFont* font = engine != nullptr ? engine->fontMono20 : nullptr;
    if (font != nullptr) {
        ImGui::PushFont(font);
    }
    for (const auto& [id, event] : snapshot) {
        const std::string header = EventHeader(event.name, id, event.listeners.size());
        if (apply) {
            // Applies to the next item only, so it has to come directly before the tree node.
            // ImGuiCond_Always overrides the open state the user left; on frames without a request
            // the call is skipped so that nodes can be toggled by hand.
            ImGui::SetNextItemOpen(sExpandAll, ImGuiCond_Always);
        }
        // The node spans the line, its header wrapped over it: a long name would not fit.
        const bool open = ImGui::TreeNodeEx(header.c_str(), ImGuiTreeNodeFlags_SpanAvailWidth, "%s", "");
        ImGui::SameLine();
        ImGui::TextWrapped("%s", header.c_str());
        if (open) {
            // Both tables of a node get this id. ImGui treats tables with the same id as one and
            // shares their column settings, so the two must keep the same number of columns.
            const std::string tableId = "Table##" + header;
            DrawCallers(event, tableId);
            DrawListeners(event, tableId);
            // ImGui expects TreePop only for a node that reported itself open.
            ImGui::TreePop();
        }
    }
    if (font != nullptr) {
        ImGui::PopFont();
    }
    // Requests last one frame. Left set, they would force the nodes open or closed on each frame.
    if (apply) {
        sExpandAll = false;
        sCollapseAll = false;
    }
    ImGui::EndDisabled();
}

} // namespace EventDebugger
