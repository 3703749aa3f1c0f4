#pragma once
/* Cutscene skips: the boot logos, the intro and the misc cutscenes skip on START, the
 * hen's first-defeat cutscene counts as seen, a note door opens without the dance, and
 * a developer switch starts the cast parade. Each follows its console variable under
 * "gEnhancements.Cutscenes." (the parade "gDeveloperTools.TriggerWQParade"); the skips
 * that depend on the game's own data stay off while a romhack is active. Listeners run
 * on the game thread. */

/* Has the hen cutscene skipped from now on, whatever its variable says (romhack
 * modules call it when they start). */
void CutsceneSkips_RequestRefresh(void);
