// "Enhancements" > "Fixes": corrections of the game's own faults.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"

namespace QuorvaneGui {

namespace {

// Lists the game fixes as rows, grouped by headings that have a null key, and one call turns them
// into a sidebar entry. Game over, collectibles and softlocks are numbered 0; gameplay, audio and
// visual fixes are numbered 1. The fields after the tooltip are positional and optional: some rows
// stop at a single true, while those with MenuCheck::Romhack write two false values first. Moving
// or dropping one of these values would give the next one another meaning.
const CheckboxRow kRows[] = {
    { 0, "Game Over", nullptr, "" },
    { 0, "Fix Wexer Quimble Game Over Dialog", "gEnhancements.Fixes.WexerQuimbleDialog",
      "Fixes the skull panel game over warning in Wexer Quimble to trigger when you have zero extra lives instead "
      "of one." },
    { 0, "Fix Void-Out Game Over", "gEnhancements.Fixes.VoidOutGameOver",
      "Prevents a game over when voiding out with zero extra lives, since void-outs don't cost a life." },
    { 0, "Fix Tundry Race Game Over", "gEnhancements.Fixes.TundryRaceGameOver",
      "Losing Tundry's race with no extra lives reloads the race instead of triggering a game over.", true },
    { 0, "Missable Collectibles", nullptr, "" },
    { 0, "Fix Zorble Token: QV Water Pyramid", "gEnhancements.Fixes.ZorbleTokenQV",
      "Lowers the zorble token in the water pyramid to ground level after the water drains, making it reachable." },
    { 0, "Fix Zorble Token: ZWM Klonko", "gEnhancements.Fixes.ZorbleTokenZWM",
      "Fixes the ZWM Inside Klonko token sharing a collection bitfield index with another token, causing one to "
      "despawn." },
    { 0, "Fix Zorble Token: ZZW Spring", "gEnhancements.Fixes.ZorbleTokenZZW",
      "Fixes the ZZW Spring token sharing a collection bitfield index with another token, causing one to despawn." },
    { 0, "Softlocks", nullptr, "" },
    { 0, "Fix ZZW Flower Replant Softlock", "gEnhancements.Fixes.ZZWFlowerReplant",
      "Prevents re-planting the ZZW Spring flower after it's already planted.", true },
    { 1, "Gameplay Behavior", nullptr, "" },
    { 1, "Fix ZZW Brixel Rock (Spring)", "gEnhancements.Fixes.BrixelSpringRock",
      "Makes Brixel's rock indestructible in ZZW Spring.", false, false, MenuCheck::Romhack },
    { 1, "Fix Termite Mound Slopes", "gEnhancements.Fixes.TermiteMoundSlopes",
      "Makes slopes in the Zorble's Mountain termite mound slide instantly.", false, false, MenuCheck::Romhack },
    { 1, "Fix Early Claw Swipe During Slide", "gEnhancements.Fixes.ClawSwipeSlide",
      "Prevents a claw swipe from triggering mid-slide." },
    { 1, "Fix Jelvy Defeated Flag Placement", "gEnhancements.Fixes.JelvyDefeatedFlag",
      "Delays the Jelvy Defeated flag until after the Wimbitnator attacks, preventing a false win if the player "
      "dies before the hit lands." },
    { 1, "Fix Bouncing Jelvy", "gEnhancements.Fixes.JelvyBounce",
      "Stops Shimmerguard from launching Jelvy off her platform in the final battle.", true },
    { 1, "Audio", nullptr, "" },
    { 1, "Fix Jelvy Wimbit Charge Sound", "gEnhancements.Fixes.WimbitChargeSound",
      "Stops the Wimbit charge-up sound the instant it hits Jelvy." },
    { 1, "Mute Pibbo Replay", "gEnhancements.Fixes.PibboStumpRumble",
      "Mutes Pibbo and the rumbling sound his stump makes on every return trip to Zorble's Mountain. The first rise "
      "keeps its sound.",
      true },
    // The frame-pacing patch reads a missing key as on; the box shows it unticked.
    { 1, "Fix Cutscene Audio Sync", "gEnhancements.Fix.CutsceneSync",
      "Compensates for Q64 frame stutters during cutscenes so audio stays in sync." },
    { 1, "Visual", nullptr, "" },
    { 1, "Fix Tamkoo's Name", "gEnhancements.Fixes.TamkooText",
      "Corrects a spelling error when meeting Tamkoo as a termite.", false, false, MenuCheck::Romhack },
    { 1, "Fix Zilbery Peak Lobby", "gEnhancements.Fixes.ZPLobbyDoorTile",
      "Fixes the smeared snow trim around the Zilbery Peak entrance in Jelvessa's Lair. Requires a map reload to "
      "take effect.",
      false, false, MenuCheck::Romhack },
};

} // namespace

// Keys cannot be worked out from labels or from the neighbouring rows. The cutscene audio row has
// "Fix" in its key where the others have "Fixes", and Mute Pibbo Replay is stored under
// PibboStumpRumble. The key has to match the one the patch reads, so copy it exactly when a row is
// moved or reworded.
void AddEnhancementsFixes(QuorvaneMenu& menu) {
    // Rows are handed over in array order, so a new fix goes below the heading it belongs to and
    // takes the number of that group; a fix placed after the Visual heading, for example, starts
    // with 1.
    AddCheckboxSidebar(menu, kEnhancementsHeader, "Fixes", 2, kRows);
}

} // namespace QuorvaneGui
