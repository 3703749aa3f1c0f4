// The warp tool's tab and its helpers.
#include "Warps.h"

#include "Enhancements/Events/PortEvents.h"
#include "Enhancements/GameServices.h"
#include "Enhancements/PortFeature.h"
#include "Game.h"
#include "GameStatus.h"
#include "InitRegistry.h"
#include "UI/UIWidgets.h"
#include "core2/gc/section.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/map/warp.h"
#include "core2/world/cubegrid.h"
#include "corran/window/gui/ImGuiCompat.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

// Groups 0 to 13: levels 1 to 13 get a group of their own, and group 0 takes the rest.
constexpr int32_t kGroupCount = 14;
// Both ends of a range are included. Warps_IsPropEntrance and the scan share this table, so an
// entrance is called missing only if the scan looked for it.
constexpr std::array<std::pair<int32_t, int32_t>, 2> kPropRanges = { { { 1, 25 }, { 91, 98 } } };
// The one map whose buttons keep its short name even when it is the main map of its group.
constexpr int32_t kHubLobbyMap = 0x69;

// Starts true so that the first draw asks for a scan. It is atomic because the map-load listener
// sets it while the drawing takes it.
std::atomic<bool> sStale = true;
// Guards sProps, which the game-thread task replaces while the main thread may be copying it.
std::mutex sPropsMutex;
std::vector<EntranceProp> sProps;
// An index into the list of props, not an entrance number. It outlives a rescan, so it must be
// clamped before use.
int32_t sSelectedProp = 0;
// Pointers into WarpDestinationTable, which lives as long as the program. An empty outer vector
// means that the groups are not built yet.
std::vector<std::vector<const WarpDestination*>> sGroups;
std::array<std::string, 3> sTyped = { "0", "0", "0" };
ListenerID sMapLoadSlot = LISTENER_ID_NONE;

RegisterInitFunc sHooksInit(Warps_RegisterHooks, {});

UIWidgets::ButtonOptions WarpButtonOptions(ImVec2 size) {
    UIWidgets::ButtonOptions options;
    options.size = size;
    options.color = UIWidgets::MenuThemeColor();
    return options;
}

// Hands out a copy, so the lock is held only for the copying and the caller can draw from a list
// that no scan changes under it.
std::vector<EntranceProp> PropsCopy() {
    const std::lock_guard lock(sPropsMutex);
    return sProps;
}

void BuildGroups() {
    sGroups.assign(kGroupCount, {});
    for (const WarpDestination& row : WarpDestinationTable) {
        const int32_t level = map_level_of(row.map);
        // A level outside 1..13 falls into group 0: level 13 goes to group 13, level 14 to group
        // 0. Rows keep their table order within a group.
        sGroups[level >= 1 && level < kGroupCount ? level : 0].push_back(&row);
    }
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as unequal, so no length check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

MapName Warps_MapName(int32_t map) {
    // With 154 names, ids 0 to 153 read the table; -1 and 154 give "Unknown".
    if (map < 0 || static_cast<size_t>(map) >= MapNameTable.size()) {
        return { "Unknown", "Unknown" };
    }
    return MapNameTable[static_cast<size_t>(map)];
}

bool Warps_IsPropEntrance(int32_t entrance) {
    for (const auto& [first, last] : kPropRanges) {
        if (entrance >= first && entrance <= last) {
            return true;
        }
    }
    return false;
}

const char* Warps_EntranceName(int32_t map, int32_t entrance) {
    for (const WarpDestination& row : WarpDestinationTable) {
        if (row.map == map && row.entrance == entrance) {
            return row.label;
        }
    }
    return nullptr;
}

// Cuts the map's name off the front of the row's label, then puts the short name back unless the
// row belongs to the group's main map. With full name "Old Mill", short name "Old" and label "Old
// Mill - Door", the result is "Door" in the main map and "Old - Door" elsewhere.
std::string Warps_DestinationLabel(const WarpDestination& row, int32_t mainMap) {
    const MapName names = Warps_MapName(row.map);
    const std::string shortName = names.shortName;
    std::string label = row.label;
    // The full name is tried first because the short name may begin it: cutting "Old " from "Old
    // Mill - Door" would leave "Mill - Door".
    if (const std::string fullPrefix = std::string(names.full) + " - "; StartsWith(label, fullPrefix)) {
        label.erase(0, fullPrefix.size());
    } else if (label == shortName) {
        label.clear();
    } else if (StartsWith(label, shortName + " ")) {
        label.erase(0, shortName.size() + 1);
    }
    // An empty label means that the row named nothing but the map, so the short name stands in and
    // no button is left blank.
    if (row.map == mainMap && row.map != kHubLobbyMap) {
        return label.empty() ? shortName : label;
    }
    return label.empty() ? shortName : shortName + " - " + label;
}

std::string Warps_FormatEntranceProp(int32_t map, const EntranceProp& prop) {
    const char* name = Warps_EntranceName(map, prop.entrance);
    return fmt::format("Entrance {} - {}  ({}, {}, {})", prop.entrance, name != nullptr ? name : "unnamed", prop.x,
                       prop.y, prop.z);
}

std::optional<Vec3f> Warps_ParseCoordinates(const std::array<std::string, 3>& typed) {
    std::array<float, 3> values {};
    for (size_t i = 0; i < typed.size(); i++) {
        const char* text = typed[i].c_str();
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an old ERANGE
        // would otherwise reject a good number.
        errno = 0;
        const float value = std::strtof(text, &end);
        // No number at all, as in "" or "abc", leaves end at text. "1e40" overflows with ERANGE,
        // while "inf" and "nan" parse without an error and are caught by isfinite. "12abc" passes
        // as 12.
        if (end == text || errno == ERANGE || !std::isfinite(value)) {
            return std::nullopt;
        }
        values[i] = value;
    }
    return Vec3f { values[0], values[1], values[2] };
}

// Tries 25 + 8 = 33 entrance numbers. One with no actor id, or whose prop has no position to be
// found, is left out, so the result may be empty.
std::vector<EntranceProp> Warps_ScanEntranceProps() {
    std::vector<EntranceProp> props;
    for (const auto& [first, last] : kPropRanges) {
        for (int32_t entrance = first; entrance <= last; entrance++) {
            const int32_t actor = map_entrance_nodeprop_id(entrance);
            Vec3i position {};
            if (actor != 0 && nodeprop_position_int_by_id(actor, &position)) {
                props.push_back({ entrance, position.x, position.y, position.z });
            }
        }
    }
    return props;
}

void Warps_DrawTab() {
    // Reading and clearing the flag in one step keeps a map load that comes right after it: the
    // flag is then set again and the next draw posts another scan.
    if (sStale.exchange(false)) {
        Game_PostToGameThread([] {
            std::vector<EntranceProp> props = Warps_ScanEntranceProps();
            // Locked only after the scan has finished, so drawing never waits for the scan itself.
            const std::lock_guard lock(sPropsMutex);
            sProps = std::move(props);
        });
    }
    if (sGroups.empty()) {
        BuildGroups();
    }
    const int32_t map = GameServices_Get()->currentMap();
    if (ImGui::BeginTable("WarpsLayout", 2, ImGuiTableFlags_Resizable | ImGuiTableFlags_BordersInnerV)) {
        ImGui::TableSetupColumn("Warps", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("Player", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableNextColumn();
        // Drawn first because the destinations below fill the rest of the column with their child
        // window.
        Warps_DrawCurrentMap(map);
        Warps_DrawDestinations(map);
        ImGui::TableNextColumn();
        Warps_DrawPlayerPosition();
        ImGui::EndTable();
    }
}

void Warps_DrawCurrentMap(int32_t map) {
    ImGui::SeparatorText("Current Map");
    ImGui::Text("%s (0x%02X)", Warps_MapName(map).full, static_cast<unsigned>(map));
    const std::vector<EntranceProp> props = PropsCopy();
    if (props.empty()) {
        ImGui::TextDisabled("No entrance props detected in this map.");
        return;
    }
    // The list is known not to be empty here, which std::clamp needs: an upper bound of -1 would
    // lie below the lower one. With index 7 kept from an earlier list and 3 props now, 2 is
    // selected.
    sSelectedProp = std::clamp(sSelectedProp, 0, static_cast<int32_t>(props.size()) - 1);
    const std::string preview = Warps_FormatEntranceProp(map, props[static_cast<size_t>(sSelectedProp)]);
    if (ImGui::BeginCombo("##currentMapEntrance", preview.c_str())) {
        for (size_t i = 0; i < props.size(); i++) {
            // Kept for the whole pass so that the colour push and its pop go by the same answer.
            // Unnamed entrances are greyed but can still be picked.
            const bool named = Warps_EntranceName(map, props[i].entrance) != nullptr;
            if (!named) {
                ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
            }
            const std::string label = Warps_FormatEntranceProp(map, props[i]);
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(label.c_str(), static_cast<int32_t>(i) == sSelectedProp)) {
                sSelectedProp = static_cast<int32_t>(i);
            }
            ImGui::PopID();
            if (!named) {
                ImGui::PopStyleColor();
            }
        }
        ImGui::EndCombo();
    }
    if (UIWidgets::Button("Warp to Entrance", WarpButtonOptions(ImVec2(-1.0f, 0.0f)))) {
        // Read from the same copy that the index was clamped against, so it is in range even if a
        // new scan arrives during this draw.
        const int32_t entrance = props[static_cast<size_t>(sSelectedProp)].entrance;
        Game_PostToGameThread([map, entrance] { map_warp(map, entrance); });
    }
}

void Warps_DrawDestinations(int32_t currentMap) {
    ImGui::SeparatorText("Destinations");
    // One copy serves all groups, so every row of this frame is judged against the same scan.
    const std::vector<EntranceProp> props = PropsCopy();
    if (ImGui::BeginChild("WarpDestinations", ImVec2(0.0f, 0.0f))) {
        for (int32_t group = 0; group < static_cast<int32_t>(sGroups.size()); group++) {
            const auto& rows = sGroups[static_cast<size_t>(group)];
            if (rows.empty()) {
                continue;
            }
            // The group's id keeps the tables, which share one name, and the rows, which count
            // from 0 in each group, apart in ImGui.
            ImGui::PushID(group);
            const std::string header = fmt::format("{} ({})", GameStatus_GetLevelName(group), rows.size());
            if (ImGui::CollapsingHeader(header.c_str())) {
                // Group 0 stands for no single level, so no level is asked for its main map.
                const int32_t mainMap = group > 0 ? section_level_param2(group) : 0;
                if (ImGui::BeginTable("LevelWarps", 2, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg)) {
                    ImGui::TableSetupColumn("Destination", ImGuiTableColumnFlags_WidthStretch);
                    ImGui::TableSetupColumn("Map / Entrance");
                    for (size_t j = 0; j < rows.size(); j++) {
                        const WarpDestination& row = *rows[j];
                        ImGui::PushID(static_cast<int>(j));
                        ImGui::TableNextColumn();
                        const std::string label = Warps_DestinationLabel(row, mainMap);
                        if (UIWidgets::Button(label.c_str(), WarpButtonOptions(ImVec2(-1.0f, 0.0f)))) {
                            // Captures a copy of the row, because the task runs later on the game
                            // thread.
                            Game_PostToGameThread([row] { map_warp(row.map, row.entrance); });
                        }
                        ImGui::TableNextColumn();
                        ImGui::Text("0x%02X / %d", static_cast<unsigned>(row.map), row.entrance);
                        // Only a row of the loaded map whose entrance number is of the prop kind
                        // can be missing its prop. Entrance 30 lies between the two ranges and is
                        // never marked.
                        const bool missing = row.map == currentMap && Warps_IsPropEntrance(row.entrance) &&
                                             std::none_of(props.begin(), props.end(), [&](const EntranceProp& prop) {
                                                 return prop.entrance == row.entrance;
                                             });
                        if (missing) {
                            ImGui::SameLine();
                            ImGui::TextColored(ImVec4(1.0f, 0.6f, 0.2f, 1.0f), "(!)");
                            UIWidgets::Tooltip("No entrance prop with this index in the loaded map.");
                        }
                        ImGui::PopID();
                    }
                    ImGui::EndTable();
                }
            }
            ImGui::PopID();
        }
    }
    // Called whatever BeginChild returned, unlike EndTable and EndCombo, which may only follow a
    // Begin that returned true.
    ImGui::EndChild();
}

void Warps_DrawPlayerPosition() {
    Vec3f player {};
    GameServices_Get()->playerPosition(&player);
    // The cast cuts towards zero: -3.7 is shown, and copied, as -3.
    const std::array<int32_t, 3> position = { static_cast<int32_t>(player.x), static_cast<int32_t>(player.y),
                                              static_cast<int32_t>(player.z) };
    constexpr std::array<char, 3> kAxes = { 'X', 'Y', 'Z' };
    ImGui::SeparatorText("Player Position");
    if (ImGui::BeginTable("CurrentPlayerPosition", 2)) {
        ImGui::TableSetupColumn("Label", ImGuiTableColumnFlags_WidthFixed, 70.0f);
        ImGui::TableSetupColumn("PlayerPos", ImGuiTableColumnFlags_WidthFixed, 100.0f);
        for (size_t i = 0; i < kAxes.size(); i++) {
            ImGui::TableNextColumn();
            ImGui::Text("Pos %c: ", kAxes[i]);
            ImGui::TableNextColumn();
            ImGui::Text("%d", position[i]);
        }
        ImGui::EndTable();
    }
    ImGui::SeparatorText("Warp Player");
    if (ImGui::BeginTable("WarpPlayer", 2)) {
        ImGui::TableSetupColumn("Label", ImGuiTableColumnFlags_WidthFixed, 70.0f);
        ImGui::TableSetupColumn("PlayerPos", ImGuiTableColumnFlags_WidthFixed, 250.0f);
        for (size_t i = 0; i < kAxes.size(); i++) {
            // The three fields share the label "##WarpPos", so the index is what tells them apart.
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextColumn();
            ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 5.0f);
            ImGui::Text("Pos %c: ", kAxes[i]);
            ImGui::TableNextColumn();
            UIWidgets::InputOptions options;
            options.labelPosition = UIWidgets::LabelPosition::None;
            options.color = UIWidgets::MenuThemeColor();
            // Leaves room for five font heights and one item gap: with 250 available, a font size
            // of 16 and a gap of 8, the field is 250 - 80 - 8 = 162 wide.
            options.size = ImVec2(
                ImGui::GetContentRegionAvail().x - ImGui::GetFontSize() * 5.0f - ImGui::GetStyle().ItemSpacing.x, 0.0f);
            UIWidgets::InputString("##WarpPos", &sTyped[i], options);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (UIWidgets::Button("Warp Player", WarpButtonOptions(ImVec2(0.0f, 0.0f)))) {
        // If one field does not parse, the press does nothing, so the player is never moved on
        // some axes only.
        if (const std::optional<Vec3f> target = Warps_ParseCoordinates(sTyped); target.has_value()) {
            const Vec3f at = *target;
            // The position is captured by value, so the pointer passed on refers to the task's own
            // copy and not to this frame's locals.
            Game_PostToGameThread([at] { GameServices_Get()->setPlayerPosition(&at); });
        }
    }
    ImGui::SameLine();
    if (UIWidgets::Button("Copy Current Player Coords", WarpButtonOptions(ImVec2(0.0f, 0.0f)))) {
        for (size_t i = 0; i < sTyped.size(); i++) {
            sTyped[i] = std::to_string(position[i]);
        }
    }
}

void Warps_RegisterHooks() {
    // The slot keeps the listener's id between calls, which lets a repeated run replace the
    // registration instead of adding a second one.
    PortFeature_Switch(&sMapLoadSlot, PortEventIds::OnMapLoad, Warps_OnMapLoad, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}

void Warps_OnMapLoad(void*) {
    // Only sets the flag. The scan waits until the tab is drawn, so several loads with the tab
    // closed cost one scan.
    sStale = true;
}
