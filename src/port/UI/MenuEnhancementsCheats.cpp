// "Enhancements" > "Cheats": player stats, consumables, movement and transformations.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"

namespace QuorvaneGui {

namespace {

// Lists the cheats as table rows that one call turns into a sidebar entry. Rows with a null key
// and an empty tooltip are headings: player stats and consumables lead the rows numbered 0,
// movement and transformations those numbered 1. Array order counts, because a heading belongs to
// the rows that follow it. Fields are positional, so the two rows that end in MenuCheck::Romhack
// spell out both false values before it, while the others leave the tail at its defaults.
const CheckboxRow kRows[] = {
    { 0, "Player Stats", nullptr, "" },
    { 0, "Infinite Health", "gEnhancements.Cheats.InfiniteHealth", "Prevents health from decreasing." },
    { 0, "Infinite Air", "gEnhancements.Cheats.InfiniteAir", "Prevents air from decreasing while underwater." },
    { 0, "Infinite Lives", "gEnhancements.Cheats.InfiniteLives", "Keeps lives at 9 (max displayable)." },
    { 0, "Consumables", nullptr, "" },
    { 0, "Infinite Eggs", "gEnhancements.Cheats.InfiniteEggs",
      "Refills eggs to your current max capacity when below max." },
    { 0, "Infinite Red Feathers", "gEnhancements.Cheats.InfiniteRedFeathers",
      "Refills red feathers to your current max capacity when below max." },
    { 0, "Infinite Gold Feathers", "gEnhancements.Cheats.InfiniteGoldFeathers",
      "Refills gold feathers to your current max capacity when below max." },
    { 0, "Infinite Boots & Sneakers", "gEnhancements.Cheats.InfiniteBootsSneakers",
      "Wading Boots and Turbo Talon Sneakers timers never expire." },
    { 1, "Movement", nullptr, "" },
    { 1, "Hold L to Levitate", "gEnhancements.Cheats.Levitate", "Hold L to levitate upward with gravity disabled." },
    { 1, "Press L to Fly Anywhere", "gEnhancements.Cheats.FlyAnywhere",
      "Once Flight is learned, press L on the ground to take off as if from a Flight Pad." },
    { 1, "D-pad Talon Trot Cycling", "gEnhancements.Cheats.TalonTrotCycle",
      "While in Talon Trot: D-pad Right cycles forward (Normal->Boots->Sneakers), D-pad Left cycles backward." },
    { 1, "Transformations", nullptr, "" },
    { 1, "Fast Transformation", "gEnhancements.Cheats.FastTransform",
      "Speeds up Zorble transformation animation by 3x.", false, false, MenuCheck::Romhack },
    { 1, "D-pad Cycle Transform", "gEnhancements.Cheats.CycleTransform",
      "Press D-pad Up/Down to cycle through transformation forms.\nUp: Forward (Tolvar->Termite->...->Bee->Tolvar), "
      "Down: Backward." },
    { 1, "No Zorble Untransform", "gEnhancements.Cheats.NoZorbleUntransform",
      "Disables Zorble untransforming you when going too far and skips his warning dialog.", false, false,
      MenuCheck::Romhack },
};

} // namespace

void AddEnhancementsCheats(QuorvaneMenu& menu) {
    // The rows use the leading numbers 0 and 1, which fit the 2 passed here. A new cheat only
    // needs a row in the table, placed under its heading and with the same number as its
    // neighbours.
    AddCheckboxSidebar(menu, kEnhancementsHeader, "Cheats", 2, kRows);
}

} // namespace QuorvaneGui
