// The gameplay tools window: its tab bar and the spawn, unlock and monitoring tabs.
#include "GameplayTools.h"

#include "CameraTools.h"
#include "GameShims.h"
#include "GameplayToolsTables.h"
#include "Warps.h"

#include "Enhancements/GameServices.h"
#include "Game.h"
#include "Rando/CustomObject.h"
#include "Rando/CustomObjectGame.h"
#include "Rando/RandoCheck.h"
#include "UI/QuorvaneGui.h"
#include "UI/UIWidgets.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_record.h"
#include "core2/gc/section.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "corran/window/gui/ImGuiCompat.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <fmt/format.h>
#include <imgui.h>

#include <array>
#include <string>

namespace {

// Draws the window's tabs on the main thread and turns clicks into tasks for the game thread. The
// spawn tab runs in a fixed order: it reads the player's position, adds the slider offsets, then
// draws the buttons, so a click takes a finished position with it. Each spawn button packs an
// actor id, that position and one number into a GameplaySpawn, and the posted task creates the
// actor and stores the number where that kind of actor keeps it. Selections and indices live in
// the variables below and are shared by the drawing code and the selection functions. Flag tracer
// settings go to console variables instead of through a task.
constexpr int32_t kPlinketActor = 70;
constexpr int32_t kHoneycombActor = 71;
constexpr int32_t kTokenActor = 45;
constexpr int32_t kNoteActor = 81;
constexpr int32_t kEggActor = 606;
constexpr int32_t kIceKeyActor = 605;
// Inclusive bound: the unlock loop runs 0..18, which is 19 abilities.
constexpr int32_t kLastUnlockedAbility = 18;
// The egg kind sits in the option word from bit 23 up, and the mask, 0x7FFFFF, covers the bits
// below it. Kind 3 is stored as 3 << 23 = 0x1800000.
constexpr uint32_t kEggKindShift = 23;
constexpr uint32_t kEggParameterMask = (1u << kEggKindShift) - 1;
constexpr int32_t kFlagCheckboxColor = ThemeColorId::LightBlue;

// Whole-unit copies, refreshed whenever the spawn tab is drawn. sSpawnPosition is derived from the
// other two and must be recomputed after either changes.
std::array<int32_t, 3> sPlayerPosition {};
std::array<int32_t, 3> sSpawnOffset {};
std::array<int32_t, 3> sSpawnPosition {};
// These two defaults must agree with the entries InitElement marks, because the buttons spawn from
// these values while the boxes show the marks in the tables.
int32_t sSelectedWimbit = 96;
int32_t sSelectedEgg = 1;
int32_t sPlinketIndex = 1;
int32_t sHoneycombIndex = 1;
int32_t sTokenIndex = 1;

// Adds per axis: a player at x = 120 with an offset of 50 spawns at x = 170.
void RefreshSpawnPosition() {
    for (size_t axis = 0; axis < 3; ++axis) {
        sSpawnPosition[axis] = sPlayerPosition[axis] + sSpawnOffset[axis];
    }
}

Vec3i SpawnPosition() {
    return { sSpawnPosition[0], sSpawnPosition[1], sSpawnPosition[2] };
}

UIWidgets::ButtonOptions SpawnButtonOptions() {
    UIWidgets::ButtonOptions options;
    // Dear ImGui measures a negative width from the right edge, so the button fills its column,
    // and a height of 0 takes the default.
    options.size = ImVec2(-1.0f, 0.0f);
    options.color = QuorvaneGui::GetMenuThemeIndex();
    return options;
}

// Marks exactly the entry of key selected, so the colour row acts as a radio group.
void SelectOnly(std::map<int32_t, SpawnChoice>& choices, int32_t key) {
    // A key that is not in the map leaves every entry unmarked, so callers pass an existing one.
    for (auto& [id, choice] : choices) {
        choice.selected = id == key;
    }
}

// The colours' boxes, as many on a line as the column holds, each named by its tooltip.
void DrawChoiceRow(std::map<int32_t, SpawnChoice>& choices, int32_t* selected) {
    bool first = true;
    for (auto& [id, choice] : choices) {
        // The widget edits a copy, and the table changes only through SelectOnly. Clicking the box
        // that is already marked therefore leaves it marked, and one colour stays chosen.
        bool value = choice.selected;
        UIWidgets::CheckboxOptions options;
        options.labelPosition = UIWidgets::LabelPosition::None;
        options.color = choice.colour;
        options.tooltip = choice.name;
        if (!first) {
            // The width is measured with a "##" label, which Dear ImGui does not show. The first
            // box skips this step, since it has no box before it to share a line with.
            UIWidgets::SameLineIfFits(UIWidgets::CheckboxWidth(("##" + std::string(choice.name)).c_str(), options));
        }
        first = false;
        if (UIWidgets::Checkbox(choice.name, &value, options)) {
            *selected = id;
            SelectOnly(choices, id);
        }
    }
}

// The number on the slider, and the check that stands for the object wrapped above it:
// a long name would not fit the slider.
void DrawIndexSlider(const char* id, int32_t* index, int32_t max, RandoCheckId (*checkFor)(int32_t)) {
    // Drawn before the slider, so while dragging the name follows the number one frame later. The
    // index starts at 1 and must stay within what checkFor accepts.
    ImGui::TextWrapped("%s", port_humanizeIdentifier(Rando_GetCheck(checkFor(*index)).name).c_str());
    UIWidgets::IntSliderOptions options;
    options.min = 1;
    options.max = max;
    options.format = "%d";
    options.labelPosition = UIWidgets::LabelPosition::None;
    options.color = QuorvaneGui::GetMenuThemeIndex();
    UIWidgets::SliderInt(id, index, options);
}

// Fills the first column with the button and leaves the cursor in the second, where the caller
// draws the matching picker. A row without a picker, such as the note's, leaves that cell empty,
// and the next call moves on to a new row.
void DrawSpawnRow(const char* button, int32_t actorId, int32_t value) {
    ImGui::TableNextColumn();
    if (UIWidgets::Button(button, SpawnButtonOptions())) {
        // The position is copied at the click, so the player moving before the task runs does not
        // shift the spawn.
        GameplayTools_PostSpawn({ actorId, SpawnPosition(), value });
    }
    ImGui::TableNextColumn();
}

// Each axis: the player's position, and below it the offset's slider named beside it.
void DrawSpawnPosition() {
    static constexpr std::array<const char*, 3> kAxes = { "X", "Y", "Z" };
    static constexpr std::array<int32_t, 3> kMaxima = { 200, 700, 200 };
    ImGui::SeparatorText("Object Spawn Position");
    for (size_t axis = 0; axis < kAxes.size(); ++axis) {
        ImGui::TextWrapped("Player Pos %s: %d", kAxes[axis], sPlayerPosition[axis]);
        UIWidgets::IntSliderOptions options;
        options.min = 0;
        options.max = kMaxima[axis];
        options.format = "%i";
        options.labelPosition = UIWidgets::LabelPosition::Near;
        options.color = QuorvaneGui::GetMenuThemeIndex();
        if (UIWidgets::SliderInt((std::string("Offset ") + kAxes[axis]).c_str(), &sSpawnOffset[axis], options)) {
            // Recomputed at once, because the spawn buttons are drawn later in the same frame and
            // would otherwise use the old offset.
            RefreshSpawnPosition();
        }
    }
}

} // namespace

void GameplayTools_PostSpawn(const GameplaySpawn& spawn) {
    // Captured by value: the task runs after this function may have returned, when the caller's
    // temporary no longer exists.
    Game_PostToGameThread([spawn] {
        const ActorDescriptor* descriptor = nullptr;
        uint32_t spawnFlags = 0;
        // Supplies both the descriptor and the flags createActor needs. Without a match nothing is
        // spawned.
        if (!CustomObject_ActorForObject(spawn.actorId, &descriptor, &spawnFlags)) {
            return;
        }
        ActorRecord* actor = CustomObjectGame_Get()->createActor(&spawn.position, 0, descriptor, spawnFlags);
        if (actor == nullptr) {
            return;
        }
        // The number can be written only once the actor exists, and its place depends on the kind:
        // local[1] for a plinket, local[0] for a honeycomb or token, the high bits of the option
        // word for an egg. Other actors ignore it.
        switch (spawn.actorId) {
        case kPlinketActor:
            actor->local[1] = static_cast<uint32_t>(spawn.value);
            break;
        case kHoneycombActor:
        case kTokenActor:
            actor->local[0] = static_cast<uint32_t>(spawn.value);
            break;
        case kEggActor:
            // Clears the old kind and keeps the low 23 bits, so whatever createActor left there
            // survives.
            actor->optionWord = (actor->optionWord & kEggParameterMask) |
                                (static_cast<uint32_t>(spawn.value) << kEggKindShift);
            break;
        default:
            break;
        }
    });
}

void GameplayTools_PostUnlockMoves() {
    Game_PostToGameThread([] {
        for (int32_t ability = 0; ability <= kLastUnlockedAbility; ++ability) {
            GameServices_Get()->abilitySet(ability, 1);
        }
        // Sets all 32 bits at once, after the abilities have been set.
        ability_hint_shown_mask_set(0xFFFFFFFFu);
    });
}

void GameplayTools_PostAddConsumables() {
    Game_PostToGameThread([] {
        // Pairs of item id and amount. The amounts are absolute, not added to what is held, so
        // pressing the button twice asks for the same stock.
        static constexpr std::array<std::pair<int32_t, int32_t>, 4> kStock = {
            { { 13, 100 }, { 15, 50 }, { 16, 10 }, { 28, 25 } }
        };
        for (const auto& [item, value] : kStock) {
            GameServices_Get()->itemSet(item, value);
        }
    });
}

// Updates the spawn id and the marks together. Changing only one would let the button spawn a
// different creature from the one shown. The id should be a key of WimbitSpawnChoices.
void GameplayTools_SelectWimbit(int32_t actorId) {
    sSelectedWimbit = actorId;
    SelectOnly(WimbitSpawnChoices, actorId);
}

int32_t GameplayTools_SelectedWimbit() {
    return sSelectedWimbit;
}

void DrawSpawnObjectTools() {
    Vec3f player {};
    GameServices_Get()->playerPosition(&player);
    // The casts drop the fraction toward zero, so -12.7 becomes -12.
    sPlayerPosition = { static_cast<int32_t>(player.x), static_cast<int32_t>(player.y),
                        static_cast<int32_t>(player.z) };
    RefreshSpawnPosition();
    DrawSpawnPosition();

    // EndTable may be called only when BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("ObjectSpawner", 2, ImGuiTableFlags_SizingStretchSame)) {
        return;
    }
    DrawSpawnRow("Spawn Wimbit", sSelectedWimbit, 0);
    DrawChoiceRow(WimbitSpawnChoices, &sSelectedWimbit);
    DrawSpawnRow("Spawn Plinket", kPlinketActor, sPlinketIndex);
    // The slider limits 100, 24 and 115 match the id ranges the save editor's world table spans.
    // Its extra token 116 is out of reach here.
    DrawIndexSlider("##plinketIndex", &sPlinketIndex, 100, Rando_GetCheckForPiece);
    DrawSpawnRow("Spawn Honeycomb", kHoneycombActor, sHoneycombIndex);
    DrawIndexSlider("##honeycombIndex", &sHoneycombIndex, 24, Rando_GetCheckForHoneycomb);
    DrawSpawnRow("Spawn Zorble Token", kTokenActor, sTokenIndex);
    DrawIndexSlider("##tokenIndex", &sTokenIndex, 115, Rando_GetCheckForToken);
    DrawSpawnRow("Spawn Note", kNoteActor, 0);
    DrawSpawnRow("Spawn SNJ Egg", kEggActor, sSelectedEgg);
    DrawChoiceRow(JubbEggSpawnChoices, &sSelectedEgg);
    // Built by hand instead of through DrawSpawnRow because nothing follows in a second column.
    ImGui::TableNextColumn();
    if (UIWidgets::Button("Spawn Ice Key", SpawnButtonOptions())) {
        GameplayTools_PostSpawn({ kIceKeyActor, SpawnPosition(), 0 });
    }
    ImGui::EndTable();
}

void DrawGrantUnlocks() {
    if (UIWidgets::Button("Unlock Moves", SpawnButtonOptions())) {
        GameplayTools_PostUnlockMoves();
    }
    if (UIWidgets::Button("Add All Consumables", SpawnButtonOptions())) {
        GameplayTools_PostAddConsumables();
    }
}

void DrawFlagTracerSettings() {
    ImGui::SeparatorText("Flag Tracer");
    ImGui::TextWrapped("Logs every flag write to the console and log file, with the flag's enum name and a marker on "
                       "each map load.");
    UIWidgets::CheckboxOptions traceOptions;
    traceOptions.color = QuorvaneGui::GetMenuThemeIndex();
    UIWidgets::CVarCheckbox("Trace Flag Writes", "gDeveloperTools.FlagTrace", traceOptions);
    // Read after the checkbox, so the remaining settings appear or disappear in the same frame as
    // the click.
    if (CVarGetInteger("gDeveloperTools.FlagTrace", 0) == 0) {
        return;
    }
    // A local copy for the combobox, written back only on a change. 0 means all spaces and the
    // others are stored one higher: the map space, 3, is saved as 4.
    int32_t space = CVarGetInteger("gDeveloperTools.FlagTraceSpace", 0);
    UIWidgets::ComboboxOptions spaceOptions;
    spaceOptions.tooltip = "Limit tracing to a single flag space.";
    spaceOptions.color = QuorvaneGui::GetMenuThemeIndex();
    if (UIWidgets::Combobox("Flag Space", &space, spaceOptions, FlagSpaceNames)) {
        CVarSetInteger("gDeveloperTools.FlagTraceSpace", space);
        UIWidgets::CommitCVar("gDeveloperTools.FlagTraceSpace");
    }
    UIWidgets::CheckboxOptions stackOptions;
    stackOptions.tooltip = "Name the function and line that set each flag.";
    stackOptions.color = QuorvaneGui::GetMenuThemeIndex();
    UIWidgets::CVarCheckbox("Include Call Stacks", "gDeveloperTools.FlagTraceStacks", stackOptions);
}

void DrawMonitoringTools() {
    const int32_t level = map_level_of(map_current_id());
    DrawFlagTracerSettings();
    ImGui::SeparatorText("Map Specific Flags");
    // Unlike a table, a child region must be closed whatever BeginChild returned, so EndChild
    // stands outside the condition.
    ImGui::BeginChild("MapFlagChild");
    if (ImGui::BeginTable("MapFlagTable", 2, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextColumn();
        for (size_t i = 0; i < LevelFlagNames.size(); ++i) {
            const LevelFlagName& row = LevelFlagNames[i];
            if (row.level != level) {
                continue;
            }
            // All the boxes share the label "state", so the row's index in the full table keeps
            // their Dear ImGui ids apart.
            ImGui::PushID(static_cast<int>(i));
            bool state = flags_map_get(row.bit);
            UIWidgets::CheckboxOptions options;
            options.labelPosition = UIWidgets::LabelPosition::None;
            options.color = kFlagCheckboxColor;
            if (UIWidgets::Checkbox("state", &state, options)) {
                // Captures only the bit and reads the flag again when the task runs. Two clicks
                // queued before the game thread gets to them therefore cancel out instead of
                // writing the same value twice.
                Game_PostToGameThread([bit = row.bit] { flags_map_set(bit, flags_map_get(bit) ? 0 : 1); });
            }
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(row.name);
            // Moves to the first column of the next row, ready for the next matching flag.
            ImGui::TableNextColumn();
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::EndChild();
}

void GameplayToolsWindow::InitElement() {
    // at() throws if the key is missing, so the tables must keep entries 96 and 1 or these
    // defaults must change with them.
    WimbitSpawnChoices.at(96).selected = true;
    JubbEggSpawnChoices.at(1).selected = true;
}

void GameplayToolsWindow::DrawElement() {
    // A row of the tools' names, each whole however narrow the window.
    constexpr std::array<const char*, 5> kTabs = { "Spawn Object", "Warps", "Grant Unlocks", "Monitoring", "Cameras" };
    // Static, so the chosen tab survives between frames and while the window is closed.
    static int sTab = 0;
    sTab = UIWidgets::TabRow("GameplayToolsTabs", kTabs, sTab, QuorvaneGui::GetMenuThemeIndex());
    // The cases follow the order of kTabs. The last tab, index 4, is handled by default, so a tab
    // added at the end needs its own case.
    switch (sTab) {
        case 0:
            DrawSpawnObjectTools();
            break;
        case 1:
            Warps_DrawTab();
            break;
        case 2:
            DrawGrantUnlocks();
            break;
        case 3:
            DrawMonitoringTools();
            break;
        default:
            DrawCameraTools();
            break;
    }
}
