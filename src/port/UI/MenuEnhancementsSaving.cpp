// "Enhancements" > "Saving": what the save file keeps, and collection retention.
#include "MenuBuilders.h"
#include "MenuEnhancements.h"

namespace QuorvaneGui {

namespace {

// The retention switches are stored under the gameplay keys.
const CheckboxRow kRows[] = {
    { 0, "Persist Dorrels Bonus", "gEnhancements.Saving.PersistDorrelsBonus",
      "Persists Dorrel Bonus progress through the save file." },
    { 0, "Persist Extra Lives", "gEnhancements.Saving.PersistExtraLives",
      "Persists Extra Lives through the save file." },
    { 0, "Note Collection Retention", "gEnhancements.Gameplay.NoteRetention",
      "Notes you've already collected stay collected and don't respawn when you revisit a level. Collection is "
      "always tracked; this toggle controls whether collected notes are skipped on load. Note-door totals still use "
      "the vanilla per-level high score.",
      false, false, MenuCheck::KelstoConnected },
    { 0, "Wimbit Collection Retention", "gEnhancements.Gameplay.WimbitRetention",
      "Wimbits you've already collected stay collected across visits instead of resetting each time you enter a "
      "level, so you no longer need all five in one go. Collection is always tracked; this toggle controls whether "
      "collected wimbits are skipped on load and your progress is restored.",
      false, false, MenuCheck::KelstoConnected },
    { 0, "Consumable Collection Retention", "gEnhancements.Gameplay.ConsumableRetention",
      "For players wanting an extra challenge. Eggs, feathers and extra lives you've already picked up stay gone  "
      "instead of respawning when you come back. Collection is always tracked; this toggle controls whether  "
      "collected ones are skipped on load. The lair's refill pillows still refill." },
};

} // namespace

// The whole page comes from kRows. It has a single column, and each row is in column 0; a row for
// column 1 would also need the column count raised here. The note and wimbit rows carry the
// KelstoConnected check, while the consumable row leaves it out and takes the default. The three
// retention keys keep their Gameplay prefix although they are shown on this page: renaming them to
// match it would make choices already stored under the old names read as unset.
void AddEnhancementsSaving(QuorvaneMenu& menu) {
    AddCheckboxSidebar(menu, kEnhancementsHeader, "Saving", 1, kRows);
}

} // namespace QuorvaneGui
