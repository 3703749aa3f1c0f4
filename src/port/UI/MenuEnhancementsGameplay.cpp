// "Enhancements" > "Gameplay": gameplay changes, restorations and difficulty.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"

namespace QuorvaneGui {

namespace {

// The sidebar entry and the widget paths on this page all take their name from here, so that
// widgets land under the entry that AddEnhancementsGameplay creates.
constexpr const char* kSidebar = "Gameplay";

// The leading 0 puts a row in the left column, the one headed "General". Fields left off the end
// of a row take CheckboxRow's defaults, so a row that needs a MenuCheck must also spell out the
// two booleans before it. The "Restorations" row has no setting key, and its place in the table
// matters, since it introduces the row after it.
const CheckboxRow kGeneralRows[] = {
    { 0, "Skip Quendle Mountain Tutorial", "gEnhancements.Gameplay.SkipQMTutorial",
      "Start in the Lair with all basic moves and the six empty honeycombs collected.", false, false,
      MenuCheck::RomhackAndRandomizer },
    { 0, "Stop N' Jubb at 100%", "gEnhancements.Gameplay.StopNJubb100",
      "Unlocks all Stop N' Jubb items when loading a 100% save file." },
    { 0, "Disable Voice Pitch Shift", "gEnhancements.Gameplay.DisableVoicePitchShift",
      "Voices keep their normal pitch and volume while you hold A to speed up dialog." },
    { 0, "Always Update Actors", "gEnhancements.Gameplay.AlwaysUpdateActors",
      "Enemies and other actors keep moving when Tolvar is far away instead of freezing. May cost performance.", false,
      true, MenuCheck::Romhack },
    { 0, "Beak Bomb Aiming", "gEnhancements.Gameplay.BeakBombAiming",
      "Hold B through a Beak Bomb's wind-up to aim it with the stick. Let go to launch.", false, true },
    { 0, "Restorations", nullptr, "" },
    { 0, "Restore Return to Lair", "gEnhancements.Gameplay.ReturnToLair",
      "Restores the unused Return to Lair option when in Worlds.", false, true, MenuCheck::Romhack },
};

// These rows carry column 1, which must agree with the column of the "Difficulty" heading and the
// damage combo added in AddEnhancementsGameplay.
const CheckboxRow kDifficultyRows[] = {
    { 1, "Permadeath", "gEnhancements.Gameplay.Permadeath", "Your save file is deleted on death. Lives are ignored.",
      false, false, MenuCheck::Romhack },
    { 1, "Disable Mawko Spawn", "gEnhancements.Gameplay.DisableMawkoSpawn",
      "Prevents Mawko the shark from spawning in Jezzel Quelmish Cove and Xandry Qoddle Bay.", false, false,
      MenuCheck::Romhack },
    { 1, "Extra Time For QV Water Pyramid", "gEnhancements.Gameplay.WaterPyramidTimer",
      "Adds 4 extra seconds to the QV water pyramid hatch timer.", false, false, MenuCheck::Romhack },
    { 1, "Easier Tundry Races", "gEnhancements.Gameplay.EasierTundryRaces",
      "Reduces Tundry's max speed during both sled races in Zilbery Peak. Requires a map reload to take effect.",
      false, false, MenuCheck::Romhack },
    { 1, "Easier Mr Drasp", "gEnhancements.Gameplay.EasierMrDrasp",
      "Reduces Mr Drasp's max speed during all three phases of his mini game in Vorblequip Swamp.", false, false,
      MenuCheck::Romhack },
    { 1, "Highlight Pellessa's Hints", "gEnhancements.Gameplay.HighlightHeardHints",
      "In Wexer Quimble, shows the right answer to Jelvy's questions in yellow once Pellessa has told you.", false,
      true },
};

// Joins the two steps that each combo on this page needs: adding the widget bound to its setting,
// and attaching the check that runs before it is drawn. The checkbox rows name their check in the
// table instead, so a combo gets the same treatment through this argument.
void AddCombo(QuorvaneMenu& menu, uint8_t column, const char* label, const char* key,
              const UIWidgets::ComboboxOptions& options, MenuCheck check) {
    WidgetPath path { kEnhancementsHeader, kSidebar, column };
    AddCVarWidget(menu, path, label, WidgetType::CVarCombobox, key, options, false)
        .SetPreDrawFunction(PreDrawCheck(check));
}

} // namespace

void AddEnhancementsGameplay(QuorvaneMenu& menu) {
    // The entry has two columns, matching the column numbers 0 and 1 used below and in the row
    // tables. It is added before the widgets whose paths name it.
    menu.AddSidebarEntry(kEnhancementsHeader, kSidebar, 2);

    WidgetPath general { kEnhancementsHeader, kSidebar, 0 };
    AddHeading(menu, general, "General");
    UIWidgets::ComboboxOptions moves;
    moves.tooltip = "Gives new files the moves of an Q64 Wexer Quimble Moves (WQM) setup file. Egg Firing, Flight, "
                    "and Shimmerguard stay unlearned so Dorrels still teaches them with their free eggs and "
                    "feathers. Has no effect on existing files.\n\nAt Start: the file begins with the moves.\n"
                    "Console Timing: as with the real glitch, Quendle Mountain plays as normal and the moves arrive "
                    "the first time you leave a Lair map.";
    // The numbers are the map's keys, not just positions. Giving an existing choice another number
    // would change what a stored setting means to players who already picked it.
    moves.comboMap = { { 0, "Off" }, { 1, "At Start" }, { 2, "Console Timing" } };
    moves.defaultIndex = 0;
    AddCombo(menu, 0, "Wexer Quimble Moves", "gEnhancements.Gameplay.WexerQuimbleMoves", moves, MenuCheck::Romhack);
    AddCheckboxRows(menu, kEnhancementsHeader, kSidebar, kGeneralRows);

    WidgetPath difficulty { kEnhancementsHeader, kSidebar, 1 };
    AddHeading(menu, difficulty, "Difficulty");
    UIWidgets::ComboboxOptions damage;
    damage.tooltip = "Scales the damage taken from enemies and hazards.";
    // These keys run from 1 to 4 with no entry for 0, unlike the moves combo above. The default of
    // 1 therefore matches the key of "Normal"; a default of 0 would match no entry.
    damage.comboMap = { { 1, "Normal" }, { 2, "Hard" }, { 3, "Brutal" }, { 4, "One-Hit" } };
    damage.defaultIndex = 1;
    AddCombo(menu, 1, "Damage Scale", "gEnhancements.Gameplay.DamageScale", damage, MenuCheck::None);
    AddCheckboxRows(menu, kEnhancementsHeader, kSidebar, kDifficultyRows);
}

} // namespace QuorvaneGui
