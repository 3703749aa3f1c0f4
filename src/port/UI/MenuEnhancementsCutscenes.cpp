// "Enhancements" > "Cutscenes": skips of logos and cutscenes.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"

namespace QuorvaneGui {

namespace {

// Holds the skip options as rows for a single sidebar entry. The first three let the player press
// Start and carry MenuCheck::Romhack; the last three skip a scene without a button press and leave
// that field at its default. Skip Plinket Dance wins over the backported plinket animation, as
// both tooltips tell.
const CheckboxRow kRows[] = {
    { 0, "Allow Start to Skip Boot Logos", "gEnhancements.Cutscenes.SkipBootLogos",
      "Press Start to skip the Sorrelby and Vexa logos on boot.", false, false, MenuCheck::Romhack },
    { 0, "Allow Start to Skip Intro Cutscenes", "gEnhancements.Cutscenes.StartSkipIntro",
      "Press Start to Skip Intro Cutscenes.", false, false, MenuCheck::Romhack },
    { 0, "Allow Start to Skip Misc Cutscenes", "gEnhancements.Cutscenes.SkipMiscCutscenes",
      "Press Start to skip the Jelvessa's Lair and Game Over cutscenes.", false, false, MenuCheck::Romhack },
    { 0, "Skip Plinket Dance", "gEnhancements.Cutscenes.SkipPlinketDance",
      "Skips the plinket collection dance, collecting the plinket immediately. Takes priority over the Duskle "
      "Plinket Animation backport." },
    { 0, "Skip Hennox Cutscene", "gEnhancements.Cutscenes.SkipHennoxCutscene",
      "Skips the cutscene that plays when first defeating a Hennox." },
    { 0, "Skip Note Door Dance", "gEnhancements.Cutscenes.SkipNoteDoorDance",
      "Skips Tolvar's dance when a note door opens, opening it immediately." },
};

} // namespace

void AddEnhancementsCutscenes(QuorvaneMenu& menu) {
    // The title is the text under which the entry appears, and the tooltip of the plinket
    // animation backport refers to it by name, so renaming it means changing that text too.
    AddCheckboxSidebar(menu, kEnhancementsHeader, "Cutscenes", 2, kRows);
}

} // namespace QuorvaneGui
