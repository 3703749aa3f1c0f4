// The save editor's tabs, drawn each frame from the live game state.
#include "SaveEditor.h"

#include "GameShims.h"
#include "GameStatus.h"
#include "Rando/RandoCheck.h"
#include "Rando/RandoItems.h"
#include "Rando/RandoOptions.h"
#include "Rando/RandoPublished.h"
#include "Rando/RandoRecord.h"
#include "Rando/RandoState.h"
#include "Romhack/GameConfig.h"
#include "SaveEditorTables.h"
#include "StartupTables.h"
#include "UI/QuorvaneGui.h"
#include "UI/UIWidgets.h"
#include "core2/actor/abilityprogress.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/playerquery.h"
#include "Game.h"
#include "corran/window/gui/ImGuiCompat.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace {

// A progress flag. It is only read here, to show the checkbox; the change goes through
// SaveEditor_PostDoubleHealthToggle.
constexpr int32_t kDoubleHealthFlag = 185;
// Inclusive: the unlocks tab loops up to and including it, which gives 19 checkboxes.
constexpr int32_t kLastAbility = 18;
// Both the score from which the notes box counts as ticked and the value written when it is
// ticked. It has to fit the uint8_t score entries.
constexpr int32_t kFullNotes = 100;
constexpr int32_t kCheckColumnWidth = 34;

// The narrowest a count's slider with its buttons is drawn beside another control.
constexpr float kLeastSliderEms = 8.0f;

// Hides the label, so the name given to the slider serves only as its ImGui id. The general tab
// sets the position to Above again for the two health sliders.
UIWidgets::IntSliderOptions SliderOptions(int32_t min, int32_t max, const char* format) {
    UIWidgets::IntSliderOptions options;
    options.min = min;
    options.max = max;
    options.format = format;
    options.labelPosition = UIWidgets::LabelPosition::None;
    options.color = QuorvaneGui::GetMenuThemeIndex();
    return options;
}

UIWidgets::CheckboxOptions HiddenLabel(const char* tooltip = "") {
    UIWidgets::CheckboxOptions options;
    options.labelPosition = UIWidgets::LabelPosition::None;
    options.tooltip = tooltip;
    return options;
}

// The lambda runs later on the game thread, after the drawing function has returned, so it must
// capture by value. It writes an absolute number: when several are posted during one drag, the
// last one stands.
void PostItemSet(int32_t item, int32_t value) {
    Game_PostToGameThread([item, value] { gamestate_item_set(item, value); });
}

// The flag is read when the lambda runs, not when the box is clicked. Two clicks posted before the
// game thread gets to them therefore cancel out, even if the second was made on a frame still
// showing the old state.
void PostProgressFlagToggle(int32_t flag) {
    Game_PostToGameThread([flag] { flags_progress_set(flag, flags_progress_get(flag) ? 0 : 1); });
}

// The slider edits a local copy that is read afresh from the game each frame. Until the posted
// write has run, the following frames show the old number again.
void DrawItemSlider(const char* id, int32_t item, int32_t min, int32_t max, const char* format) {
    int32_t value = gamestate_item_get(item);
    if (UIWidgets::SliderInt(id, &value, SliderOptions(min, max, format))) {
        PostItemSet(item, value);
    }
}

void DrawAmmoRow(const AmmoEntry& entry) {
    const int32_t flag = AmmoCapacityFlag(entry.item);
    bool doubled = flags_progress_get(flag);
    // Every ammunition row has a checkbox with the same label, so without this scope their ImGui
    // ids would collide.
    ImGui::PushID(entry.item);
    ImGui::TextUnformatted(entry.name.c_str());
    // The capacity's checkbox, and the count's slider beside it where the line holds
    // both, below it where not.
    if (UIWidgets::Checkbox("Enable Vellomo", &doubled)) {
        SaveEditor_PostAmmoCapacityToggle(entry.item, entry.baseMaximum);
    }
    UIWidgets::SameLineIfFits(kLeastSliderEms * ImGui::GetFontSize());
    const std::string id = "##" + entry.name;
    // The limit comes from the live flag and not from the local doubled, which a click may just
    // have changed while the game thread has yet to act. For Blue Eggs the range is 0 to 100, and
    // 0 to 200 once flag 190 is really set.
    DrawItemSlider(id.c_str(), entry.item, 0, flags_progress_get(flag) ? 2 * entry.baseMaximum : entry.baseMaximum,
                   "%i");
    ImGui::Separator();
    ImGui::PopID();
}

void DrawFlagUnlock(int32_t flag, const std::string& name) {
    ImGui::PushID(flag);
    bool open = flags_progress_get(flag);
    if (UIWidgets::Checkbox(("Unlock " + name).c_str(), &open)) {
        PostProgressFlagToggle(flag);
    }
    ImGui::PopID();
}

// Expects the cursor in the first column and leaves it in the first column of the next row, as
// DrawBoxes does. DrawWorld relies on this to stack the rows.
void DrawNotesRow(int32_t level) {
    ImGui::TextUnformatted("100 Notes");
    ImGui::TableNextColumn();
    bool full = gamestate_level_score_get(level) >= kFullNotes;
    const std::string id = "##notes" + std::to_string(level);
    if (UIWidgets::Checkbox(id.c_str(), &full, HiddenLabel())) {
        // Posts the wanted state instead of a toggle, so running it twice does no harm. A partial
        // score is not kept: ticking at 57 writes 100, and unticking afterwards writes 0.
        Game_PostToGameThread([level, full] {
            int32_t size = 0;
            uint8_t* scores = nullptr;
            gamestate_level_scores_section(&size, &scores);
            // The section's address and size are fetched on the game thread just before the write,
            // and level is checked against both ends because it is used directly as an index.
            if (scores != nullptr && level >= 0 && level < size) {
                scores[level] = full ? kFullNotes : 0;
            }
        });
    }
    ImGui::TableNextColumn();
}

// Draws one label cell and one cell of checkboxes. The collected state is read live for each box,
// and a click passes only the id to toggle, which has to post the change itself. The state
// callback and the description must belong to the same kind of collectible.
template <typename Toggle>
void DrawBoxes(const char* label, const std::vector<int32_t>& ids, const char* prefix, bool (*collected)(int32_t),
               const char* (*describe)(int32_t), Toggle toggle) {
    if (ids.empty()) {
        // With nothing to show, both cells are still stepped over, so the next row begins in the
        // first column again.
        ImGui::TableNextColumn();
        ImGui::TableNextColumn();
        return;
    }
    ImGui::TextUnformatted(label);
    ImGui::TableNextColumn();
    for (const int32_t id : ids) {
        bool on = collected(id);
        // The leading ## in the prefix hides the text, and the prefix keeps the kinds apart:
        // plinket 5 and token 5 of one world would otherwise share an id.
        const std::string boxId = prefix + std::to_string(id);
        if (UIWidgets::Checkbox(boxId.c_str(), &on, HiddenLabel(describe(id)))) {
            toggle(id);
        }
        ImGui::SameLine();
    }
    // Each box ends with SameLine, so the line has to be closed here before the next cell.
    ImGui::NewLine();
    ImGui::TableNextColumn();
}

// Range(11, 3) gives 11, 12, 13. A count of 0 gives an empty list, which DrawBoxes skips.
std::vector<int32_t> Range(int32_t first, int32_t count) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < count; ++i) {
        ids.push_back(first + i);
    }
    return ids;
}

void DrawWorld(const SaveEditorWorldRow& row) {
    ImGui::SeparatorText(GameStatus_GetLevelName(row.level));
    // Every world uses the same table id in the same child window, so ImGui treats them as
    // instances of one table and their column widths line up. EndTable may only be called when
    // BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("WorldTable", 2, ImGuiTableFlags_SizingFixedFit)) {
        return;
    }
    ImGui::TableNextColumn();
    // Without notes the cursor stays where it is, and the plinkets take the first row.
    if (row.hasNotes) {
        DrawNotesRow(row.level);
    }
    DrawBoxes("Plinkets", Range(row.firstPiece, row.pieceCount), "##plinket", puzzlepiece_is_collected,
              GetPlinketDescription, [level = row.level](int32_t id) { SaveEditor_PostPieceToggle(id, level); });
    DrawBoxes("Zorble Tokens", SaveEditor_TokenIds(row), "##token", tokenscore_is_collected,
              GetZorbleTokenDescription, SaveEditor_PostTokenToggle);
    // This is the last row, so a world without honeycombs can leave it out altogether instead of
    // stepping over two empty cells.
    if (row.honeycombCount > 0) {
        DrawBoxes("Empty Honeycombs", Range(row.firstHoneycomb, row.honeycombCount), "##comb",
                  bonuspiece_is_collected, GetHoneycombDescription, [](int32_t id) {
                      Game_PostToGameThread([id] { bonuspiece_set(id, bonuspiece_is_collected(id) ? 0 : 1); });
                  });
    }
    ImGui::EndTable();
}

const char* MoveName(int32_t ability) {
    // The negative test must come before the cast, which would turn -1 into a huge index. The
    // check row passes a number taken from the save record, so it may lie outside the table.
    return ability >= 0 && static_cast<size_t>(ability) < StartupTables::kMoveNames.size() ? StartupTables::kMoveNames[ability].c_str() : "";
}

bool RandoTabShown() {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    // The null test has to stand before the file type is read. The drawing code asks again every
    // frame, so the tab comes and goes with the loaded file.
    return !GameConfig_IsRomhackActive() && record != nullptr && RandoRecord_GetFileType(*record) == kRandoFileType;
}

// The check table answers its first row (id 0) for an id it lacks.
bool IsKnownCheck(int32_t checkId) {
    // Id 0 matches its own row and so counts as known; any other absent id gets row 0 back and
    // fails the comparison.
    return Rando_GetCheck(checkId).id == checkId;
}

// Fills the six columns of one row. The sixth TableNextColumn wraps to the first column of the
// next row, where the following call begins.
void DrawCheckRow(const RandoCheckState& entry, const char* checkName, const char* itemName) {
    ImGui::PushID(entry.checkId);
    bool shuffled = entry.shuffled;
    bool obtained = entry.obtained;
    bool skipped = entry.skipped;
    SaveEditorCheckToggles toggles {};
    // Each of the three boxes is drawn in its own statement. Joined with ||, a click on the first
    // would keep the others from being drawn that frame. The results say which box was clicked,
    // not its new state, and that is what gets posted.
    toggles.shuffled = UIWidgets::Checkbox("isShuffled", &shuffled, HiddenLabel());
    ImGui::TableNextColumn();
    toggles.obtained = UIWidgets::Checkbox("obtained", &obtained, HiddenLabel());
    ImGui::TableNextColumn();
    toggles.skipped = UIWidgets::Checkbox("skipped", &skipped, HiddenLabel());
    if (toggles.shuffled || toggles.obtained || toggles.skipped) {
        SaveEditor_PostCheckUpdate(entry.checkId, toggles);
    }
    ImGui::TableNextColumn();
    ImGui::TextWrapped("%s", checkName);
    ImGui::TableNextColumn();
    // For RI_MOLEHILL the sub id is the number of a move, so the cell shows that move's name
    // instead of the item's.
    port_textCentered(entry.itemId == RI_MOLEHILL ? MoveName(entry.sourceSubId) : itemName);
    ImGui::TableNextColumn();
    const RandoItemKind sourceKind = Rando_GetCheck(entry.sourceCheckId).kind;
    // The sub id is left out only for a known source of kind 3 or 6. An unknown source would
    // report the kind of row 0, so the known test is needed to make that kind irrelevant.
    if (!IsKnownCheck(entry.sourceCheckId) || (sourceKind != 3 && sourceKind != 6)) {
        port_textCentered(std::to_string(entry.sourceSubId).c_str());
    }
    ImGui::TableNextColumn();
    ImGui::PopID();
}

} // namespace

void SaveEditor_DrawGeneralTab() {
    // EndChild must follow whatever BeginChild returns, unlike BeginTable and EndTable, so the
    // result is not tested here or in the other tabs.
    ImGui::BeginChild("GeneralChild");
    ImGui::SeparatorText("Health");
    // Each slider named above it: its value alone fits the narrowest column.
    UIWidgets::IntSliderOptions current = SliderOptions(0, gamestate_item_get(21), "%i");
    current.labelPosition = UIWidgets::LabelPosition::Above;
    int32_t health = gamestate_item_get(20);
    if (UIWidgets::SliderInt("Current Health", &health, current)) {
        PostItemSet(20, health);
    }
    // The upper end follows the double-health flag, while the current-health slider above ends at
    // the live value of item 21. Switching the flag thus widens this slider first, and the other
    // one only after the maximum is raised.
    UIWidgets::IntSliderOptions maximum = SliderOptions(1, SaveEditor_MaxHealthLimit(), "%i");
    maximum.labelPosition = UIWidgets::LabelPosition::Above;
    int32_t most = gamestate_item_get(21);
    if (UIWidgets::SliderInt("Maximum Health", &most, maximum)) {
        PostItemSet(21, most);
    }
    bool doubleHealth = flags_progress_get(kDoubleHealthFlag);
    if (UIWidgets::Checkbox("Double Health", &doubleHealth)) {
        SaveEditor_PostDoubleHealthToggle();
    }
    DrawItemSlider("extraLives", 22, 0, 99, "Lives: %i");
    ImGui::SeparatorText("Ammo");
    for (const AmmoEntry& entry : AmmoEntries) {
        DrawAmmoRow(entry);
    }
    ImGui::EndChild();
}

void SaveEditor_DrawUnlocks() {
    ImGui::BeginChild("UnlockChild");
    if (ImGui::BeginTable("UnlocksTable", 3, ImGuiTableFlags_SizingFixedSame)) {
        // The whole table is a single row: each of the three cells holds a full vertical list.
        ImGui::TableNextColumn();
        ImGui::SeparatorText("Ability Unlocks");
        for (int32_t ability = 0; ability <= kLastAbility; ++ability) {
            ImGui::PushID(ability);
            bool known = ability_known(ability);
            if (UIWidgets::Checkbox((std::string("Unlock ") + MoveName(ability)).c_str(), &known)) {
                // Like the flag toggles, this reads the ability again on the game thread and
                // inverts what it finds there.
                Game_PostToGameThread([ability] { ability_set(ability, ability_known(ability) ? 0 : 1); });
            }
            ImGui::PopID();
        }
        ImGui::TableNextColumn();
        ImGui::SeparatorText("World Unlocks");
        for (int32_t flag = 49; flag <= 57; ++flag) {
            const auto level = WorldUnlockLevels.find(flag);
            DrawFlagUnlock(flag, level != WorldUnlockLevels.end() ? GameStatus_GetLevelName(level->second) : "");
        }
        ImGui::TableNextColumn();
        ImGui::SeparatorText("Cauldron Unlocks");
        for (int32_t flag = 73; flag <= 82; ++flag) {
            // Flags 79 and 80 are entries 6 and 7 of CauldronNames, the unused ones, and get no
            // box.
            if (flag != 79 && flag != 80) {
                DrawFlagUnlock(flag, CauldronNames.at(flag - 73));
            }
        }
        ImGui::EndTable();
    }
    ImGui::EndChild();
}

void SaveEditor_DrawProgressTab() {
    ImGui::BeginChild("ProgressChild");
    // Sets the collectible boxes edge to edge. The style stack is shared by the whole interface,
    // so the PopStyleVar after the loop must stay paired with this call.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    for (const int32_t level : SaveEditor_ListedWorlds()) {
        // The row is dereferenced without a test, so every level that SaveEditor_ListedWorlds
        // returns must have one.
        DrawWorld(*SaveEditor_WorldRow(level));
    }
    ImGui::PopStyleVar();
    ImGui::EndChild();
}

void DrawRandoFlagEditor() {
    ImGui::SeparatorText("Rando INF Flags");
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    // Returns before BeginChild, so no child window is left open.
    if (record == nullptr) {
        ImGui::TextUnformatted("No Save File Loaded");
        return;
    }
    ImGui::BeginChild("RandoFlagChild");
    for (int32_t flag = 0; flag < kRandoInfCount; ++flag) {
        ImGui::PushID(flag);
        bool set = RandoRecord_GetFlag(*record, flag) != 0;
        if (UIWidgets::Checkbox(Rando_GetInf(flag).name, &set)) {
            SaveEditor_PostInfFlagToggle(flag);
        }
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void DrawRandoCheckEditor() {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    if (record == nullptr || Rando_PublishedRunState()->empty()) {
        ImGui::TextUnformatted("No Rando Save Data");
        return;
    }
    // Static because the function runs anew each frame and the typed text has to survive between
    // frames. ImGui's filter lets everything through while it is empty.
    static ImGuiTextFilter filter;
    UIWidgets::PushStyleCombobox(ThemeColorId::LightBlue);
    filter.Draw("##filter", ImGui::GetContentRegionAvail().x);
    UIWidgets::PopStyleCombobox();
    if (!filter.IsActive()) {
        // Moves back onto the line of the input box, so the hint is drawn over it while nothing is
        // typed.
        ImGui::SameLine(18.0f);
        ImGui::TextUnformatted("Search");
    }
    ImGui::BeginChild("RandoToolsChild", ImVec2(ImGui::GetContentRegionAvail().x, 0.0f));
    if (ImGui::BeginTable("RandoSaveEditorTable", 6)) {
        ImGui::TableSetupColumn("shuffled", ImGuiTableColumnFlags_WidthFixed, kCheckColumnWidth);
        ImGui::TableSetupColumn("obtained", ImGuiTableColumnFlags_WidthFixed, kCheckColumnWidth);
        ImGui::TableSetupColumn("skipped", ImGuiTableColumnFlags_WidthFixed, kCheckColumnWidth);
        // The three stretch weights add up to 5, so the name, item and id columns take 70, 20 and
        // 10 percent of the width left beside the fixed ones.
        ImGui::TableSetupColumn("checkName", ImGuiTableColumnFlags_WidthStretch, 3.5f);
        ImGui::TableSetupColumn("itemName", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn("collectionId", ImGuiTableColumnFlags_WidthStretch, 0.5f);
        ImGui::TableNextColumn();
        for (int32_t index = 0; index < static_cast<int32_t>(Rando_CheckTable().size()); ++index) {
            // The index is a position in the record, not a check id; the id comes from the entry
            // itself. Entries with an unknown id are skipped, otherwise they would appear under
            // the name of row 0.
            const RandoCheckState entry = RandoRecord_GetCheck(*record, index);
            if (!IsKnownCheck(entry.checkId)) {
                continue;
            }
            const char* checkName = Rando_GetCheck(entry.checkId).name;
            // The item look-up is trusted only if it returns the id that was asked for; otherwise
            // the name stays empty.
            const bool knownItem = entry.itemId != RI_UNKNOWN && Rando_GetItem(entry.itemId).id == entry.itemId;
            const char* itemName = knownItem ? Rando_GetItem(entry.itemId).displayName : "";
            if (!filter.PassFilter(checkName) && !filter.PassFilter(itemName)) {
                continue;
            }
            DrawCheckRow(entry, checkName, itemName);
        }
        ImGui::EndTable();
    }
    ImGui::EndChild();
}

void SaveEditorWindow::DrawElement() {
    // Rows of the parts' names, each whole however narrow the window.
    constexpr std::array<const char*, 4> kTabs = { "General", "Unlocks", "World Progress", "Rando Save Editor" };
    constexpr std::array<const char*, 2> kRandoTabs = { "Flag Editor", "Check Editor" };
    static int sTab = 0;
    static int sRandoTab = 0;
    const int theme = QuorvaneGui::GetMenuThemeIndex();
    const size_t shown = RandoTabShown() ? kTabs.size() : kTabs.size() - 1;
    // The remembered tab can outlive the randomizer tab. If 3 was selected and only three tabs are
    // shown now, the minimum brings it back to 2, so the default branch below is not reached
    // without a randomizer file.
    sTab = std::min(UIWidgets::TabRow("SaveEditorTabs", std::span(kTabs.data(), shown), sTab, theme),
                    static_cast<int>(shown) - 1);
    switch (sTab) {
        case 0:
            SaveEditor_DrawGeneralTab();
            break;
        case 1:
            SaveEditor_DrawUnlocks();
            break;
        case 2:
            SaveEditor_DrawProgressTab();
            break;
        default:
            sRandoTab = UIWidgets::TabRow("RandoTabs", kRandoTabs, sRandoTab, theme);
            if (sRandoTab == 0) {
                DrawRandoFlagEditor();
            } else {
                DrawRandoCheckEditor();
            }
            break;
    }
}
