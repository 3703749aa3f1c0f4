// The Enhancements, Network and Dev Tools headers entry by entry: label, kind, key,
// default, race lockout and the rule that disables the entry.
#include "MenuHeaderProbe.h"

#include <gtest/gtest.h>

#include <sstream>

namespace menu_headers_table_test {

namespace {

using qztest::DisableRule;
using qztest::MenuHeaderProbe;
using WT = WidgetType;

// These aliases fill the rule column of the two tables below. DisableRule::Unexpected has none, so
// no row can ask for it: an entry whose pre-draw function fits no known rule prints a rule number
// that matches no expected row, and its comparison fails.
constexpr DisableRule kNone = DisableRule::None;
constexpr DisableRule kRom = DisableRule::Romhack;
// Expected by a single entry, "Skip Quendle Mountain Tutorial"; the other romhack-limited entries
// use kRom. The two print as different numbers, 2 and 1, so adding or dropping the randomizer
// reason on an entry shows up as a mismatch.
constexpr DisableRule kRomRando = DisableRule::RomhackAndRandomizer;
constexpr DisableRule kKelsto = DisableRule::KelstoConnected;
// Expected by the seven bonus checkboxes in the second Graphics column. They are plain Checkbox
// entries with a null key, so the rule is the main thing their rows check besides name and place.
constexpr DisableRule kBonus = DisableRule::BonusLock;
constexpr DisableRule kDebug = DisableRule::DebugHidden;

// One entry as the tests see it, used for both sides of the comparison: the tables write it by
// hand and Actual fills it from the live menu. Rows are initialised by position, so moving or
// inserting a field means changing each table row and the braces in Actual. The char pointers own
// nothing; in the tables they point at literals, in Actual at strings held by the menu.
struct Row {
    const char* sidebar;
    // Zero-based index into columnWidgets, so 1 is the second column from the left.
    int column;
    const char* label;
    WidgetType kind;
    // Null for entries without a key, such as separators and buttons. Describe turns null into
    // "-", which keeps it apart from an empty key.
    const char* key;
    // A double so that one field can hold a checkbox value, a combobox index or a slider value.
    // Kinds without a default are written as 0, so a 0 alone does not tell an unticked checkbox
    // from a button; the kind in the same row does.
    double defaultValue;
    // A new slider entry starts with true, as the registry test checks, so false in such a row
    // means the lockout was cleared after the entry was added.
    bool raceLockout;
    DisableRule rule;
};

// Flattens a row into one line of text, so a single string comparison covers all eight fields and
// a failure prints both rows in full. The "Log Level" row, for instance, starts "General | 0 | Log
// Level | " and ends " | gDeveloperTools.LogLevel | 2 | 1 | 5": default index 2, race lockout
// true, rule DebugHidden.
std::string Describe(const Row& row) {
    // Default stream formatting applies: bools print as 0 or 1, and doubles keep six significant
    // digits. A slider default stored as the float 0.1 therefore prints as 0.1, without the
    // rounding tail it has as a double.
    std::ostringstream out;
    // The enums are cast because a scoped enum has no stream output. The key is tested first
    // because streaming a null char pointer is undefined; sidebar and label have no such test, so
    // they must never be null.
    out << row.sidebar << " | " << row.column << " | " << row.label << " | " << static_cast<int>(row.kind) << " | "
        << (row.key != nullptr ? row.key : "-") << " | " << row.defaultValue << " | " << row.raceLockout << " | "
        << static_cast<int>(row.rule);
    return out.str();
}

// Every entry of the header in sidebar order, column by column.
std::vector<std::string> Actual(MenuHeaderProbe& probe, const std::string& header) {
    // The rows come out in the order the tables are written in, since ExpectSameRows compares them
    // by position and does not search for a match.
    std::vector<std::string> rows;
    // at() throws for a header the probe's menu lacks, so a renamed header ends the test with an
    // exception instead of comparing an empty list.
    const MenuHeader& menuHeader = probe.Menu().headers.at(header);
    // Follows sidebarOrder because the map of sidebars does not carry the display order. A sidebar
    // entry registered twice is listed twice there, so its rows would appear twice and no longer
    // match the table.
    for (const std::string& sidebar : menuHeader.sidebarOrder) {
        const SidebarEntry& entry = menuHeader.sidebars.at(sidebar);
        // Walks the columns that exist, not the declared columnCount. A column without entries
        // gives no row, so "Cutscenes", declared with two columns, has rows for column 0 alone;
        // the declared counts are checked by the last test in this file.
        for (size_t column = 0; column < entry.columnWidgets.size(); column++) {
            for (const WidgetInfo& constWidget : entry.columnWidgets[column]) {
                // RuleOf needs a mutable entry because it runs the pre-draw function, which writes
                // to the entry's state. Casting const away is well defined here: the menu itself
                // is not const, and only this function's view of it is.
                WidgetInfo& widget = const_cast<WidgetInfo&>(constWidget);
                // Braced initialisers are evaluated left to right, so name, kind, key, default and
                // race lockout are read before RuleOf runs the pre-draw function; keep RuleOf last
                // so it cannot affect them. The borrowed c_str() pointers last long enough, as
                // Describe copies their text into its result within this statement. The column
                // needs its cast because a size_t may not narrow to int inside braces.
                rows.push_back(
                    Describe({ sidebar.c_str(), static_cast<int>(column), widget.name.c_str(), widget.type, widget.cvar,
                               qztest::DefaultOf(widget).value_or(0.0), widget.raceLockout, probe.RuleOf(widget) }));
            }
        }
    }
    return rows;
}

// Sends the table through the same Describe as the live entries, so a change to the text format
// alters both sides alike and cannot fail a test by itself.
std::vector<std::string> Expected(const std::vector<Row>& rows) {
    std::vector<std::string> described;
    for (const Row& row : rows) {
        described.push_back(Describe(row));
    }
    return described;
}

// Compares by position and reports each differing row. An entry inserted into the menu but not the
// table shifts everything after it, so the first failure is the one to look at; the later ones
// usually just follow from it.
void ExpectSameRows(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    // Runs to the longer length so that surplus rows on either side are reported. With 3 actual
    // and 4 expected rows, index 3 compares "(none)" with the last expected row.
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); i++) {
        // The bounds checks come first because one of the lists may have ended already. The row
        // number counts from 0 across the whole header, not within a sidebar entry, and matches
        // the position in the table.
        EXPECT_EQ(i < actual.size() ? actual[i] : "(none)", i < expected.size() ? expected[i] : "(none)")
            << "row " << i;
    }
}

// The order of rows matters: sidebar entries in sidebarOrder, then column 0 before column 1, then
// top to bottom, with separators counted as rows of their own. A new menu entry needs its row at
// exactly that place. Keys cannot be derived from the sidebar name: the retention entries under
// "Saving" have keys under gEnhancements.Gameplay, so take each key from the entry itself.
const std::vector<Row> kEnhancements = {
    { "Cutscenes", 0, "Allow Start to Skip Boot Logos", WT::CVarCheckbox, "gEnhancements.Cutscenes.SkipBootLogos", 0,
      false, kRom },
    { "Cutscenes", 0, "Allow Start to Skip Intro Cutscenes", WT::CVarCheckbox, "gEnhancements.Cutscenes.StartSkipIntro",
      0, false, kRom },
    { "Cutscenes", 0, "Allow Start to Skip Misc Cutscenes", WT::CVarCheckbox,
      "gEnhancements.Cutscenes.SkipMiscCutscenes", 0, false, kRom },
    { "Cutscenes", 0, "Skip Plinket Dance", WT::CVarCheckbox, "gEnhancements.Cutscenes.SkipPlinketDance", 0, false,
      kNone },
    { "Cutscenes", 0, "Skip Hennox Cutscene", WT::CVarCheckbox, "gEnhancements.Cutscenes.SkipHennoxCutscene", 0, false,
      kNone },
    { "Cutscenes", 0, "Skip Note Door Dance", WT::CVarCheckbox, "gEnhancements.Cutscenes.SkipNoteDoorDance", 0, false,
      kNone },

    { "Graphics", 0, "Disable LOD", WT::CVarCheckbox, "gEnhancements.Graphics.DisableLOD", 0, false, kNone },
    { "Graphics", 0, "Original Aspect Ratio In Cutscenes", WT::CVarCheckbox, "gEnhancements.Graphics.CutsceneAspect", 0,
      true, kNone },
    { "Graphics", 0, "Extended Draw Distance", WT::CVarSliderInt, "gEnhancements.Graphics.DrawDistance", 1, false,
      kNone },
    { "Graphics", 1, "Dorrels' Bonuses", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Graphics", 1, "Big Head", WT::Checkbox, nullptr, 0, true, kBonus },
    { "Graphics", 1, "Big Hands & Feet", WT::Checkbox, nullptr, 0, true, kBonus },
    { "Graphics", 1, "Big Ripsy", WT::Checkbox, nullptr, 0, true, kBonus },
    { "Graphics", 1, "Tall Body & Small Head", WT::Checkbox, nullptr, 0, true, kBonus },
    { "Graphics", 1, "Tall Body, Small Head, Big Hands & Feet", WT::Checkbox, nullptr, 0, true, kBonus },
    { "Graphics", 1, "Big Everything", WT::Checkbox, nullptr, 0, true, kBonus },
    { "Graphics", 1, "Mopple-Dopple Tolvar", WT::Checkbox, nullptr, 0, true, kBonus },

    { "Camera", 0, "Camera Settings", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Camera", 0, "Invert Camera X", WT::CVarCheckbox, "gEnhancements.Camera.InvertX", 0, false, kNone },
    { "Camera", 0, "Invert First-Person X", WT::CVarCheckbox, "gEnhancements.Camera.FirstPerson.InvertX", 0, false,
      kNone },
    { "Camera", 0, "Invert First-Person Y", WT::CVarCheckbox, "gEnhancements.Camera.InvertY", 0, false, kNone },
    { "Camera", 1, "Free Look Camera", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Camera", 1, "Free Look (Right Stick)", WT::CVarCheckbox, "gEnhancements.Camera.FreeLook.Enabled", 0, false,
      kNone },
    { "Camera", 1, "Free Look Yaw Sensitivity", WT::CVarSliderFloat, "gEnhancements.Camera.FreeLook.YawSensitivity", 1,
      false, kNone },
    { "Camera", 1, "Free Look Pitch Sensitivity", WT::CVarSliderFloat, "gEnhancements.Camera.FreeLook.PitchSensitivity",
      1, false, kNone },
    { "Camera", 1, "Free Look Invert X", WT::CVarCheckbox, "gEnhancements.Camera.FreeLook.InvertX", 0, false, kNone },
    { "Camera", 1, "Free Look Invert Y", WT::CVarCheckbox, "gEnhancements.Camera.FreeLook.InvertY", 0, false, kNone },
    { "Camera", 1, "Free Look Smoothing", WT::CVarSliderFloat, "gEnhancements.Camera.FreeLook.SmoothRate", 40, false,
      kNone },
    { "Camera", 1, "Follow Camera", WT::CVarCombobox, "gEnhancements.Camera.Follow", 0, false, kNone },

    { "Modes", 0, "Mirrored World", WT::CVarCheckbox, "gEnhancements.Modes.MirroredWorld.Mode", 0, true, kNone },

    { "Fixes", 0, "Game Over", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Fixes", 0, "Fix Wexer Quimble Game Over Dialog", WT::CVarCheckbox, "gEnhancements.Fixes.WexerQuimbleDialog", 0,
      false, kNone },
    { "Fixes", 0, "Fix Void-Out Game Over", WT::CVarCheckbox, "gEnhancements.Fixes.VoidOutGameOver", 0, false, kNone },
    { "Fixes", 0, "Fix Tundry Race Game Over", WT::CVarCheckbox, "gEnhancements.Fixes.TundryRaceGameOver", 1, false,
      kNone },
    { "Fixes", 0, "Missable Collectibles", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Fixes", 0, "Fix Zorble Token: QV Water Pyramid", WT::CVarCheckbox, "gEnhancements.Fixes.ZorbleTokenQV", 0, false,
      kNone },
    { "Fixes", 0, "Fix Zorble Token: ZWM Klonko", WT::CVarCheckbox, "gEnhancements.Fixes.ZorbleTokenZWM", 0, false,
      kNone },
    { "Fixes", 0, "Fix Zorble Token: ZZW Spring", WT::CVarCheckbox, "gEnhancements.Fixes.ZorbleTokenZZW", 0, false,
      kNone },
    { "Fixes", 0, "Softlocks", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Fixes", 0, "Fix ZZW Flower Replant Softlock", WT::CVarCheckbox, "gEnhancements.Fixes.ZZWFlowerReplant", 1, false,
      kNone },
    { "Fixes", 1, "Gameplay Behavior", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Fixes", 1, "Fix ZZW Brixel Rock (Spring)", WT::CVarCheckbox, "gEnhancements.Fixes.BrixelSpringRock", 0, false,
      kRom },
    { "Fixes", 1, "Fix Termite Mound Slopes", WT::CVarCheckbox, "gEnhancements.Fixes.TermiteMoundSlopes", 0, false,
      kRom },
    { "Fixes", 1, "Fix Early Claw Swipe During Slide", WT::CVarCheckbox, "gEnhancements.Fixes.ClawSwipeSlide", 0, false,
      kNone },
    { "Fixes", 1, "Fix Jelvy Defeated Flag Placement", WT::CVarCheckbox, "gEnhancements.Fixes.JelvyDefeatedFlag", 0,
      false, kNone },
    { "Fixes", 1, "Fix Bouncing Jelvy", WT::CVarCheckbox, "gEnhancements.Fixes.JelvyBounce", 1, false, kNone },
    { "Fixes", 1, "Audio", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Fixes", 1, "Fix Jelvy Wimbit Charge Sound", WT::CVarCheckbox, "gEnhancements.Fixes.WimbitChargeSound", 0, false,
      kNone },
    { "Fixes", 1, "Mute Pibbo Replay", WT::CVarCheckbox, "gEnhancements.Fixes.PibboStumpRumble", 1, false, kNone },
    { "Fixes", 1, "Fix Cutscene Audio Sync", WT::CVarCheckbox, "gEnhancements.Fix.CutsceneSync", 0, false, kNone },
    { "Fixes", 1, "Visual", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Fixes", 1, "Fix Tamkoo's Name", WT::CVarCheckbox, "gEnhancements.Fixes.TamkooText", 0, false, kRom },
    { "Fixes", 1, "Fix Zilbery Peak Lobby", WT::CVarCheckbox, "gEnhancements.Fixes.ZPLobbyDoorTile", 0, false, kRom },

    { "Gameplay", 0, "General", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Gameplay", 0, "Wexer Quimble Moves", WT::CVarCombobox, "gEnhancements.Gameplay.WexerQuimbleMoves", 0, false,
      kRom },
    { "Gameplay", 0, "Skip Quendle Mountain Tutorial", WT::CVarCheckbox, "gEnhancements.Gameplay.SkipQMTutorial", 0,
      false, kRomRando },
    { "Gameplay", 0, "Stop N' Jubb at 100%", WT::CVarCheckbox, "gEnhancements.Gameplay.StopNJubb100", 0, false, kNone },
    { "Gameplay", 0, "Disable Voice Pitch Shift", WT::CVarCheckbox, "gEnhancements.Gameplay.DisableVoicePitchShift", 0,
      false, kNone },
    { "Gameplay", 0, "Always Update Actors", WT::CVarCheckbox, "gEnhancements.Gameplay.AlwaysUpdateActors", 0, true,
      kRom },
    { "Gameplay", 0, "Beak Bomb Aiming", WT::CVarCheckbox, "gEnhancements.Gameplay.BeakBombAiming", 0, true, kNone },
    { "Gameplay", 0, "Restorations", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Gameplay", 0, "Restore Return to Lair", WT::CVarCheckbox, "gEnhancements.Gameplay.ReturnToLair", 0, true, kRom },
    { "Gameplay", 1, "Difficulty", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Gameplay", 1, "Damage Scale", WT::CVarCombobox, "gEnhancements.Gameplay.DamageScale", 1, false, kNone },
    { "Gameplay", 1, "Permadeath", WT::CVarCheckbox, "gEnhancements.Gameplay.Permadeath", 0, false, kRom },
    { "Gameplay", 1, "Disable Mawko Spawn", WT::CVarCheckbox, "gEnhancements.Gameplay.DisableMawkoSpawn", 0, false,
      kRom },
    { "Gameplay", 1, "Extra Time For QV Water Pyramid", WT::CVarCheckbox, "gEnhancements.Gameplay.WaterPyramidTimer", 0,
      false, kRom },
    { "Gameplay", 1, "Easier Tundry Races", WT::CVarCheckbox, "gEnhancements.Gameplay.EasierTundryRaces", 0, false,
      kRom },
    { "Gameplay", 1, "Easier Mr Drasp", WT::CVarCheckbox, "gEnhancements.Gameplay.EasierMrDrasp", 0, false, kRom },
    { "Gameplay", 1, "Highlight Pellessa's Hints", WT::CVarCheckbox, "gEnhancements.Gameplay.HighlightHeardHints", 0,
      true, kNone },

    { "Duskle Backports", 0, "Duskle Plinket Animation", WT::CVarCheckbox, "gEnhancements.Backports.PlinketAnimation",
      0, false, kNone },
    { "Duskle Backports", 0, "Combrest Health Regen", WT::CVarCheckbox, "gEnhancements.Backports.Combrest", 0, false,
      kNone },
    { "Duskle Backports", 0, "Fast Swimming", WT::CVarCheckbox, "gEnhancements.Backports.FastSwim", 0, false, kNone },
    { "Duskle Backports", 0, "First-Person Egg Aim", WT::CVarCheckbox, "gEnhancements.Backports.EggAim", 0, false,
      kNone },
    { "Duskle Backports", 0, "Duskle Roll", WT::CVarCheckbox, "gEnhancements.Backports.Roll", 0, false, kNone },
    { "Duskle Backports", 0, "Duskle Beak Bomb", WT::CVarCheckbox, "gEnhancements.Backports.BeakBomb", 0, false,
      kNone },

    { "Saving", 0, "Persist Dorrels Bonus", WT::CVarCheckbox, "gEnhancements.Saving.PersistDorrelsBonus", 0, false,
      kNone },
    { "Saving", 0, "Persist Extra Lives", WT::CVarCheckbox, "gEnhancements.Saving.PersistExtraLives", 0, false, kNone },
    { "Saving", 0, "Note Collection Retention", WT::CVarCheckbox, "gEnhancements.Gameplay.NoteRetention", 0, false,
      kKelsto },
    { "Saving", 0, "Wimbit Collection Retention", WT::CVarCheckbox, "gEnhancements.Gameplay.WimbitRetention", 0, false,
      kKelsto },
    { "Saving", 0, "Consumable Collection Retention", WT::CVarCheckbox, "gEnhancements.Gameplay.ConsumableRetention", 0,
      false, kNone },

    { "Cheats", 0, "Player Stats", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Cheats", 0, "Infinite Health", WT::CVarCheckbox, "gEnhancements.Cheats.InfiniteHealth", 0, false, kNone },
    { "Cheats", 0, "Infinite Air", WT::CVarCheckbox, "gEnhancements.Cheats.InfiniteAir", 0, false, kNone },
    { "Cheats", 0, "Infinite Lives", WT::CVarCheckbox, "gEnhancements.Cheats.InfiniteLives", 0, false, kNone },
    { "Cheats", 0, "Consumables", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Cheats", 0, "Infinite Eggs", WT::CVarCheckbox, "gEnhancements.Cheats.InfiniteEggs", 0, false, kNone },
    { "Cheats", 0, "Infinite Red Feathers", WT::CVarCheckbox, "gEnhancements.Cheats.InfiniteRedFeathers", 0, false,
      kNone },
    { "Cheats", 0, "Infinite Gold Feathers", WT::CVarCheckbox, "gEnhancements.Cheats.InfiniteGoldFeathers", 0, false,
      kNone },
    { "Cheats", 0, "Infinite Boots & Sneakers", WT::CVarCheckbox, "gEnhancements.Cheats.InfiniteBootsSneakers", 0,
      false, kNone },
    { "Cheats", 1, "Movement", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Cheats", 1, "Hold L to Levitate", WT::CVarCheckbox, "gEnhancements.Cheats.Levitate", 0, false, kNone },
    { "Cheats", 1, "Press L to Fly Anywhere", WT::CVarCheckbox, "gEnhancements.Cheats.FlyAnywhere", 0, false, kNone },
    { "Cheats", 1, "D-pad Talon Trot Cycling", WT::CVarCheckbox, "gEnhancements.Cheats.TalonTrotCycle", 0, false,
      kNone },
    { "Cheats", 1, "Transformations", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Cheats", 1, "Fast Transformation", WT::CVarCheckbox, "gEnhancements.Cheats.FastTransform", 0, false, kRom },
    { "Cheats", 1, "D-pad Cycle Transform", WT::CVarCheckbox, "gEnhancements.Cheats.CycleTransform", 0, false, kNone },
    { "Cheats", 1, "No Zorble Untransform", WT::CVarCheckbox, "gEnhancements.Cheats.NoZorbleUntransform", 0, false,
      kRom },

    { "Cosmetics Editor", 0, "Popout Cosmetics Editor Window", WT::WindowButton, "gOpenWindows.CosmeticsEditor", 0,
      false, kNone },

    { "Gameplay Timer", 0, "Gameplay Timer", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Gameplay Timer", 0, "Time Display", WT::Custom, nullptr, 0, true, kNone },
    { "Gameplay Timer", 0, "Hide Window Background", WT::CVarCheckbox, "gDisplayOverlay.Background", 0, true, kNone },
    { "Gameplay Timer", 0, "Timer Scale", WT::CVarSliderFloat, "gDisplayOverlay.Scale", 1, true, kNone },

    { "World Tracker", 0, "Popout Settings", WT::WindowButton, "gOpenWindows.WorldTrackerSettings", 0, true, kNone },
};

// Ordered like the table above. Each row here has the race lockout set, so an entry that clears it
// fails. Under "Sequences" the five buttons below the Cutscenes separator expect the romhack rule,
// while the parades and attract demos expect none. "Log Level" defaults to combobox index 2 and is
// the one row expected to be hidden while debug mode is off.
const std::vector<Row> kDevTools = {
    { "General", 0, "Popout Menu", WT::CVarCheckbox, "gSettings.Menu.Popout", 0, true, kNone },
    { "General", 0, "Log Level", WT::CVarCombobox, "gDeveloperTools.LogLevel", 2, true, kDebug },
    { "General", 0, "Dump Thread State", WT::Button, nullptr, 0, true, kNone },

    { "Sequences", 0, "Parades", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Sequences", 0, "Wexer Quimble Parade", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "Final Parade", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "Cutscenes", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Sequences", 0, "Quendle Mountain Ending Sequence", WT::Button, nullptr, 0, true, kRom },
    { "Sequences", 0, "Under 100 Ending Scene", WT::Button, nullptr, 0, true, kRom },
    { "Sequences", 0, "All 100 Ending Scene", WT::Button, nullptr, 0, true, kRom },
    { "Sequences", 0, "Game Over Cutscene", WT::Button, nullptr, 0, true, kRom },
    { "Sequences", 0, "Zurgo's Machine Room (Unused)", WT::Button, nullptr, 0, true, kRom },
    { "Sequences", 0, "Attract Demos", WT::SeparatorText, nullptr, 0, true, kNone },
    { "Sequences", 0, "Zorble's Mountain", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "Inside Jorrum", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "Vorblequip Swamp", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "ZWM Church", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "Skuttel's Shell", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "ZZW Winter", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "XQB Engine Room", WT::Button, nullptr, 0, true, kNone },
    { "Sequences", 0, "Quasbi's Valley", WT::Button, nullptr, 0, true, kNone },

    { "Save Editor", 0, "Popout Save Editor", WT::WindowButton, "gOpenWindows.SaveEditor", 0, true, kNone },
    { "Gameplay Tools", 0, "Popout Gameplay Tools", WT::WindowButton, "gOpenWindows.GameplayTools", 0, true, kNone },
    { "Stats", 0, "Popout Stats", WT::WindowButton, "gOpenWindows.Stats", 0, true, kNone },
    { "Event Debugger", 0, "Popout Event Debugger", WT::WindowButton, "gOpenWindows.EventDebugger", 0, true, kNone },
    { "Occlusion Debugger", 0, "Popout Occlusion Debugger", WT::WindowButton, "gOpenWindows.OcclusionDebug", 0, true,
      kNone },
};

// Joins each name with its declared column count, "General/3" for example, so one list comparison
// checks order, names and counts together.
std::vector<std::string> SidebarsOf(const MenuHeader& header) {
    std::vector<std::string> sidebars;
    for (const std::string& name : header.sidebarOrder) {
        // columnCount is what was passed at registration and can differ from columnWidgets.size(),
        // which grows as entries are added. at() throws if a listed name has no record.
        sidebars.push_back(name + "/" + std::to_string(header.sidebars.at(name).columnCount));
    }
    return sidebars;
}

// The probe must stay alive throughout, since the entries' pre-draw functions run against the menu
// and the disabled reasons it has set up.
TEST(MenuHeadersTable, EnhancementsEntriesMatchTheirTable) {
    MenuHeaderProbe probe;
    ExpectSameRows(Actual(probe, "Enhancements"), Expected(kEnhancements));
}

// Uses a probe of its own, so entry state changed by the pre-draw functions in the test above does
// not carry over.
TEST(MenuHeadersTable, DevToolsEntriesMatchTheirTable) {
    MenuHeaderProbe probe;
    ExpectSameRows(Actual(probe, "Dev Tools"), Expected(kDevTools));
}

// Covers what the row tables cannot show: the order of the headers, the keys of their sidebar
// selections, and sidebar entries or columns that hold no entries and therefore give no row.
TEST(MenuHeadersTable, HeadersAndSidebarEntriesComeInTheirOrderWithTheirColumns) {
    MenuHeaderProbe probe;
    const auto& headers = probe.Menu().headers;
    // An exact comparison, so a header added to the probe's menu fails here even though no table
    // covers it.
    EXPECT_EQ(probe.Menu().headerOrder, (std::vector<std::string> { "Enhancements", "Network", "Dev Tools" }));
    // sidebarCvar is a C string, so the text has to be compared with STREQ; EXPECT_EQ would
    // compare addresses. The key stores the name of the selected sidebar entry, so a changed key
    // would lose the user's stored selection.
    EXPECT_STREQ(headers.at("Enhancements").sidebarCvar, "gSettings.Menu.EnhancementsSidebarSection");
    EXPECT_STREQ(headers.at("Network").sidebarCvar, "gSettings.Menu.NetworkSidebarSection");
    EXPECT_STREQ(headers.at("Dev Tools").sidebarCvar, "gSettings.Menu.DevToolsSidebarSection");

    // The counts are the declared ones: "Modes/2" has two columns although its single entry sits
    // in the first.
    EXPECT_EQ(SidebarsOf(headers.at("Enhancements")),
              (std::vector<std::string> { "Cutscenes/2", "Graphics/2", "Camera/2", "Modes/2", "Fixes/2", "Gameplay/2",
                                          "Duskle Backports/2", "Saving/1", "Cheats/2", "Cosmetics Editor/1",
                                          "Gameplay Timer/2", "World Tracker/1" }));
    EXPECT_EQ(SidebarsOf(headers.at("Network")), (std::vector<std::string> { "Kelsto/2" }));
    // Two columns are declared but none exists yet, because columns are created when an entry is
    // added. This is the only check on the Network entries, which have no table.
    EXPECT_TRUE(headers.at("Network").sidebars.at("Kelsto").columnWidgets.empty());
    // "General/3" declares three columns while all its rows in kDevTools are in column 0, so a
    // change to this count would go unnoticed by the table.
    EXPECT_EQ(SidebarsOf(headers.at("Dev Tools")),
              (std::vector<std::string> { "General/3", "Sequences/1", "Save Editor/1", "Gameplay Tools/1", "Stats/1",
                                          "Event Debugger/1", "Occlusion Debugger/1" }));
}

} // namespace

}  // namespace menu_headers_table_test
