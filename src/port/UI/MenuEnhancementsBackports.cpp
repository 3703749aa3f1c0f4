// "Enhancements" > "Duskle Backports": moves taken over from the sequel.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"

namespace QuorvaneGui {

namespace {

// Describes the backport checkboxes as a table, which one call turns into a sidebar entry with its
// boxes. The key string ties a row to its setting, so a changed key would point the box at another
// setting. The plinket animation gives way to Skip Plinket Dance; the tooltips of both rows say so
// and need to stay in step.
const CheckboxRow kRows[] = {
    { 0, "Duskle Plinket Animation", "gEnhancements.Backports.PlinketAnimation",
      "Replaces the plinket collection dance with a Tolvar-Duskle style animation. Has no effect while Skip Plinket "
      "Dance (under Cutscenes) is on." },
    { 0, "Combrest Health Regen", "gEnhancements.Backports.Combrest",
      "Backports Tolvar-Duskle's Combrest: once all 24 empty honeycombs are collected, your health slowly refills "
      "one honeycomb at a time after a short pause when you stop taking damage." },
    { 0, "Fast Swimming", "gEnhancements.Backports.FastSwim",
      "Hold A+B while underwater to combine Tolvar's kick with Ripsy's wing stroke for faster swimming." },
    { 0, "First-Person Egg Aim", "gEnhancements.Backports.EggAim",
      "Backports Tolvar-Duskle's Egg Aim to fire eggs while in first-person camera view." },
    { 0, "Duskle Roll", "gEnhancements.Backports.Roll",
      "Backports Tolvar-Duskle's roll, with steering control and continued movement after the roll ends." },
    { 0, "Duskle Beak Bomb", "gEnhancements.Backports.BeakBomb",
      "Backports Tolvar-Duskle's Beak Bomb: hold B to fly past the usual range, spending a red feather each "
      "second." },
};

} // namespace

void AddEnhancementsBackports(QuorvaneMenu& menu) {
    // The table is passed without a count, so a new row needs no change here.
    AddCheckboxSidebar(menu, kEnhancementsHeader, "Duskle Backports", 2, kRows);
}

} // namespace QuorvaneGui
