// The check tracker's overlay window, its total window, the list both windows draw,
// and the window state a preset hands it.
#include "port/Rando/CheckTracker.h"

#include "port/Rando/CheckTrackerList.h"
#include "port/Rando/CheckTrackerState.h"
#include "port/Rando/RandoPublished.h"
#include "port/UI/UIWidgets.h"

#include "core2/gc/section.h"
#include "core2/map/gsworld.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <imgui_internal.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace Rando::CheckTracker {

namespace {

// The game select's map: no randomized file is in play there.
constexpr int32_t kFileSelectMap = 145;
constexpr float kWorldIndent = 20.0f;
// The largest position or size a preset may give the tracker, in pixels.
constexpr int64_t kMaxWindowExtent = 65536;
// What the list says before it has checks to list.
constexpr const char* kNoSeedText =
    "No randomizer file is being played. Tick \"Enable Rando\" in Rando -> General and start a new save file: its "
    "checks are listed here.";

// Set by the game thread when a randomized file's events start; the window refreshes
// itself on its next draw.
std::atomic<bool> sRefreshRequested { false };

// The title bar, focused or not, takes the same colour as the body, so one opacity rules the whole
// window. The border is fully transparent. Each call needs one PopWindowColors after the window's
// End.
void PushWindowColors(const ImVec4& background) {
    ImGui::PushStyleColor(ImGuiCol_TitleBg, background);
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, background);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, background);
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 4.0f);
}

// The counts must equal the pushes in PushWindowColors: four colours and one style variable.
// ImGui's style stacks are shared, so a mismatch would spill into windows drawn later.
void PopWindowColors() {
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar();
}

// Draw calls this while its own window colours are pushed. The pushes nest, and the pop here hands
// the tracker's colours back.
void DrawCountWindow(const CheckTrackerCount& total) {
    TrackerState& state = Tracker();
    PushWindowColors(state.countBackground);
    ImGui::Begin("CheckCount", nullptr,
                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoTitleBar);
    ImGui::SetWindowFontScale(state.countScale);
    ImGui::TextUnformatted(CheckTracker_TotalText(total).c_str());
    ImGui::End();
    PopWindowColors();
}

// The range test comes before the lookup, so an id outside the logic table counts as out of reach
// and is never used as an index.
bool IsReachable(const RandoLogicState& logic, int32_t checkId) {
    return checkId >= 0 && checkId < kRandoCheckCount && logic.checks[checkId].reachable;
}

void DrawRow(const CheckTrackerPalette& palette, const CheckTrackerFilter& filter, const RandoLogicState& logic,
             const RandoCheckState& entry) {
    const CheckTrackerRowColors colors =
        CheckTracker_RowColors(palette, filter, entry, IsReachable(logic, entry.checkId));
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    // Start and width are taken before any text is drawn, since text moves the cursor. They make
    // the whole width of the row react to the mouse, including the blank part behind the text.
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // The name goes through "%s" so that a percent sign in it is not read as a format.
    ImGui::TextColored(colors.name, "%s", CheckTracker_RowName(entry.checkId).c_str());
    const std::string item = CheckTracker_RowItemText(entry);
    if (!item.empty()) {
        ImGui::SameLine();
        ImGui::TextColored(colors.item, "%s", item.c_str());
    }
    const ImVec2 end(start.x + width, start.y + ImGui::GetTextLineHeight());
    // The rectangle test alone looks only at the mouse position. IsWindowHovered keeps a row from
    // reacting while another window lies over it.
    const bool hovered = ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect(start, end);
    // The table paints row backgrounds beneath the cells, so the colour can still be chosen after
    // the text. A row that is not hovered gets a fully transparent one.
    ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0,
                           ImGui::GetColorU32(hovered ? ImVec4(1.0f, 1.0f, 0.0f, 0.5f) : ImVec4(0, 0, 0, 0)));
    if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        CheckTracker_ToggleSkipped(entry);
    }
}

// One world's part of the list: its count and, in the shared row list, where its shown
// entries start and how many there are (in run order).
struct WorldRows {
    // Covers all entries of the world, also those the filter hides, while size covers only the
    // shown ones. The header's numbers therefore do not shrink with the rows.
    CheckTrackerCount count;
    int32_t first = 0;
    int32_t size = 0;
};

using WorldTable = std::array<WorldRows, kCheckTrackerLastWorld + 1>;

// Guards the WorldTable, which is indexed directly by world number. An entry of any other world
// gets no row and adds to no world's count.
bool IsListedWorld(int32_t world) {
    return world >= kCheckTrackerFirstWorld && world <= kCheckTrackerLastWorld;
}

// The run sorted into its worlds for the list: each world's count, and the shown
// entries' indices laid out world by world in rows. Sorted again only when the
// published run state, the toggles or the filter change, not on every frame.
struct SortedList {
    // This pointer, togglesVersion and filter are the key the current sort was made for.
    // CurrentList compares all three.
    std::shared_ptr<const std::vector<RandoCheckState>> published;
    uint64_t togglesVersion = 0;
    CheckTrackerFilter filter;
    std::vector<RandoCheckState> entries;
    CheckTrackerCount total;
    WorldTable worlds;
    // Holds indices into entries, so the two must be rebuilt together.
    std::vector<int32_t> rows;
};

// A counting sort in three steps: size each world, turn the sizes into start positions, then place
// the indices. It reads list.filter, which the caller must have set. Entries keep their run order
// within a world.
void SortIntoWorlds(SortedList& list) {
    list.entries = CheckTracker_Entries();
    list.total = CheckTracker_Count(list.entries);
    // The first pass adds to these numbers, so the values of the previous sort have to go.
    list.worlds = {};
    for (const RandoCheckState& entry : list.entries) {
        const int32_t world = CheckTracker_WorldOf(entry);
        if (IsListedWorld(world)) {
            // An entry that is both obtained and skipped counts as done once.
            list.worlds[world].count.done += entry.obtained || entry.skipped ? 1 : 0;
            list.worlds[world].count.shuffled += entry.shuffled ? 1 : 0;
            list.worlds[world].size += CheckTracker_RowShown(list.filter, entry) ? 1 : 0;
        }
    }
    int32_t next = 0;
    // Sizes 2, 0 and 3 give the starts 0, 2 and 2 and five rows in all. Each size then returns to
    // 0 to serve as the fill position of the next pass, which counts it up again.
    for (WorldRows& world : list.worlds) {
        world.first = next;
        next += world.size;
        world.size = 0;
    }
    list.rows.resize(static_cast<size_t>(next));
    for (size_t i = 0; i < list.entries.size(); i++) {
        const int32_t world = CheckTracker_WorldOf(list.entries[i]);
        // Must be the same test as in the first pass: a row admitted only here would run into the
        // next world's part or past the end.
        if (IsListedWorld(world) && CheckTracker_RowShown(list.filter, list.entries[i])) {
            WorldRows& into = list.worlds[world];
            // With first 2 and size 1 the index goes to rows[3] and size becomes 2.
            list.rows[static_cast<size_t>(into.first + into.size++)] = static_cast<int32_t>(i);
        }
    }
}

// The reference stays valid, but a later call with another key replaces the contents, so callers
// should not keep rows or entries beyond their frame.
const SortedList& CurrentList(const CheckTrackerFilter& filter) {
    static SortedList list;
    auto published = Rando_PublishedRunState();
    const uint64_t togglesVersion = CheckTracker_TogglesVersion();
    // The list keeps the copy it sorted alive, so a new publication never reuses its address.
    if (published != list.published || togglesVersion != list.togglesVersion || !(filter == list.filter)) {
        list.published = std::move(published);
        list.togglesVersion = togglesVersion;
        list.filter = filter;
        SortIntoWorlds(list);
    }
    return list;
}

// The list under this frame's settings and current level.
const SortedList& ListOfThisFrame() {
    // The current level is an input to the filter, so a filter that differs after a change of
    // level leads to a new sort.
    return CurrentList(CheckTracker_ReadFilter(map_level_of(map_current_id())));
}

// Only the rows in view are drawn: a run lists over a thousand checks.
void DrawWorld(const SortedList& list, const CheckTrackerPalette& palette, const RandoLogicState& logic,
               int32_t world) {
    // The filter the list was sorted with, so that header and rows agree.
    const CheckTrackerFilter& filter = list.filter;
    const WorldRows& shown = list.worlds[world];
    if (!CheckTracker_WorldShown(filter, world, shown.count)) {
        return;
    }
    TrackerState& state = Tracker();
    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ImVec4(0.0f, 0.0f, 0.0f, 0.5f));
    // Forcing the state on every frame would undo each fold made by hand.
    if (state.expandAll != state.appliedExpandAll) {
        ImGui::SetNextItemOpen(state.expandAll);
    }
    // ImGui does not show what follows ##, but it is part of the id, so two worlds with the same
    // header text remain separate items.
    const std::string header = CheckTracker_WorldHeader(filter, world, shown.count) + "##world" + std::to_string(world);
    const bool open = ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
    // Popped before the early return, so that both ways out leave the stack balanced.
    ImGui::PopStyleColor(2);
    if (!open) {
        return;
    }
    ImGui::Indent(kWorldIndent);
    if (ImGui::BeginTable("CheckTrackerTable", 1)) {
        ImGuiListClipper clipper;
        // The clipper works out the visible range from one row height, so DrawRow must keep every
        // row one line high.
        clipper.Begin(shown.size);
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; row++) {
                // row counts within the world: with first 40, row 5 is rows[45], which holds the
                // entry's index.
                const int32_t index = list.rows[static_cast<size_t>(shown.first + row)];
                DrawRow(palette, filter, logic, list.entries[static_cast<size_t>(index)]);
            }
        }
        ImGui::EndTable();
    }
    ImGui::Unindent(kWorldIndent);
}

} // namespace

// Draws into whichever window or child the caller has open. Without entries it returns early, and
// a pending expand or collapse waits until there is a list.
void DrawCheckList() {
    const SortedList& list = ListOfThisFrame();
    // Looks at all entries, not at the shown rows, so a run whose checks are all filtered out does
    // not get the hint about starting a file.
    if (list.entries.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("%s", kNoSeedText);
        ImGui::PopStyleColor();
        return;
    }
    // The counterpart of the test in CheckTrackerWindow::Draw: the total stands here or in its own
    // window, not in both.
    if (CVarGetInteger("gRando.CheckTracker.ShowCollectedChecks", 0) != 0 &&
        CVarGetInteger("gRando.CheckTracker.SeparateCollectedChecks", 0) == 0) {
        ImGui::TextUnformatted(CheckTracker_TotalText(list.total).c_str());
    }
    const CheckTrackerPalette palette = CheckTracker_ReadPalette();
    // Fetched once for the whole list, so all rows of a frame are judged by the same logic state.
    const auto logic = Rando_PublishedLogicState();
    for (int32_t world = kCheckTrackerFirstWorld; world <= kCheckTrackerLastWorld; world++) {
        DrawWorld(list, palette, *logic, world);
    }
    // Applied once, in the tracker or the settings window, whichever draws the list:
    // the headers stay foldable by hand afterwards.
    Tracker().appliedExpandAll = Tracker().expandAll;
}

void DrawTrackerContents() {
    if (map_current_id() == kFileSelectMap) {
        ImGui::TextColored(UIWidgets::ThemeColors().at(ThemeColorId::Orange), "No Rando File Selected...");
        return;
    }
    ImGui::BeginChild("CheckTrackerChild");
    DrawCheckList();
    ImGui::EndChild();
}

void CheckTrackerWindow::Draw() {
    // Reads and clears the flag in one step, so a request arriving at the same moment is not lost.
    // It comes before the test for a closed overlay because poppedOut must be kept current then
    // too.
    if (sRefreshRequested.exchange(false)) {
        RefreshWindow();
    }
    if (CVarGetInteger("gOpenWindows.CheckTracker", 0) == 0) {
        return;
    }
    TrackerState& state = Tracker();
    PushWindowColors(state.background);
    if (state.placeRequested) {
        ImGui::SetNextWindowPos(state.requestedPos, ImGuiCond_Always);
        ImGui::SetNextWindowSize(state.requestedSize, ImGuiCond_Always);
        state.placeRequested = false;
    } else {
        ImGui::SetNextWindowSize(ImVec2(485.0f, 500.0f), ImGuiCond_FirstUseEver);
    }
    // Reached only with the overlay open, so the total window disappears along with it.
    if (CVarGetInteger("gRando.CheckTracker.ShowCollectedChecks", 0) != 0 &&
        CVarGetInteger("gRando.CheckTracker.SeparateCollectedChecks", 0) != 0) {
        DrawCountWindow(ListOfThisFrame().total);
    }
    ImGui::Begin("CheckTracker", nullptr, state.windowFlags);
    ImGui::SetWindowFontScale(state.scale);
    DrawTrackerContents();
    // End is due whatever Begin returned, also for a collapsed window.
    ImGui::End();
    PopWindowColors();
}

// Copies the variables into TrackerState. The fallbacks equal the initial values there. It writes
// without a lock, so another thread must go through RequestRefresh instead.
void RefreshWindow() {
    TrackerState& state = Tracker();
    state.poppedOut = CVarGetInteger("gOpenWindows.CheckTracker", 0) != 0;
    state.background = ImVec4(0.0f, 0.0f, 0.0f, CVarGetFloat("gRando.CheckTracker.Opacity", 0.5f));
    state.countBackground = ImVec4(0.0f, 0.0f, 0.0f, CVarGetFloat("gRando.CheckTracker.CollectedChecksOpacity", 0.5f));
    state.scale = CVarGetFloat("gRando.CheckTracker.Scale", 1.0f);
    state.countScale = CVarGetFloat("gRando.CheckTracker.CollectedChecksScale", 1.0f);
}

// Touches nothing but the atomic flag. Several requests before the next draw end in a single
// refresh.
void RequestRefresh() {
    sRefreshRequested = true;
}

namespace {

// A coordinate or extent beyond any screen is refused like a missing one.
const nlohmann::json* WindowStateValue(const nlohmann::json& object, const char* group, const char* key) {
    // Each level is checked before it is indexed, because operator[] on a const json must not be
    // given a missing key.
    if (!object.is_object() || !object.contains(group) || !object[group].is_object()) {
        return nullptr;
    }
    const nlohmann::json& inner = object[group];
    // Refuses fractional values, so 100.0 fails where 100 passes.
    if (!inner.contains(key) || !inner[key].is_number_integer()) {
        return nullptr;
    }
    const int64_t value = inner[key].get<int64_t>();
    // The limits are inclusive: 65536 passes and 65537 does not. The pointer leads into the
    // caller's json and lives no longer than that.
    return value >= -kMaxWindowExtent && value <= kMaxWindowExtent ? &inner[key] : nullptr;
}

} // namespace

// All four numbers or nothing: a block with only a position is refused as a whole.
bool IsPlaceableWindowState(const nlohmann::json& block) {
    return WindowStateValue(block, "pos", "x") != nullptr && WindowStateValue(block, "pos", "y") != nullptr &&
           WindowStateValue(block, "size", "width") != nullptr && WindowStateValue(block, "size", "height") != nullptr;
}

// The check comes first, so the lookups below find each key. A refused block leaves an earlier
// request untouched.
void LoadWindowState(const nlohmann::json& block) {
    if (!IsPlaceableWindowState(block)) {
        SPDLOG_WARN("Check tracker window state needs integer pos.x, pos.y, size.width and size.height within "
                    "+/-65536; left as it is");
        return;
    }
    TrackerState& state = Tracker();
    state.requestedPos = ImVec2(block["pos"]["x"].get<float>(), block["pos"]["y"].get<float>());
    state.requestedSize = ImVec2(block["size"]["width"].get<float>(), block["size"]["height"].get<float>());
    // The request waits until Draw runs with the overlay open. A second one before that replaces
    // the first.
    state.placeRequested = true;
}

std::optional<nlohmann::json> SaveWindowState() {
    // Without a context the window lookup below would have nothing to search.
    if (ImGui::GetCurrentContext() == nullptr) {
        return std::nullopt;
    }
    const ImGuiWindow* window = ImGui::FindWindowByName("CheckTracker");
    // The window exists for ImGui only once it has been begun or restored, so there may be nothing
    // to save.
    if (window == nullptr) {
        return std::nullopt;
    }
    // Rounds and clamps so that the result passes IsPlaceableWindowState when loaded again: 484.6
    // is saved as 485 and 70000 as 65536.
    const auto whole = [](float value) {
        return std::clamp<int64_t>(static_cast<int64_t>(std::llround(value)), -kMaxWindowExtent, kMaxWindowExtent);
    };
    return nlohmann::json { { "size", { { "width", whole(window->Size.x) }, { "height", whole(window->Size.y) } } },
                            { "pos", { { "x", whole(window->Pos.x) }, { "y", whole(window->Pos.y) } } } };
}

} // namespace Rando::CheckTracker
