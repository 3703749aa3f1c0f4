#pragma once
/* Save enhancements: progress kept beyond what the game saves. Each is an option read
 * when its hooks are switched:
 * - "gEnhancements.Saving.PersistExtraLives": a loaded game file starts with the lives
 *   its slot file kept ("enhancements"."life", written at every save).
 * - "gEnhancements.Saving.PersistDorrelsBonus": the bonus puzzles completed in any game
 *   file stay completed (the save manager keeps them in "global.json"); a file that
 *   loads with any of them completed shows the bonus game's one-time dialogs no more.
 * - "gEnhancements.Gameplay.StopNJubb100": starting a finished file (all 100 pieces,
 *   the final boss beaten) unlocks the seven hidden items.
 * Game thread. */

/* Sets the current bonus puzzle one past the highest completed one (unchanged when none
 * is completed): the completed puzzles may have been kept from another game file. The
 * game select calls it when a game file starts, whether the option is on or not. */
void SaveEnhancements_ApplyDorrelsBonus(void);
