#pragma once
/* The gameplay options' init functions, filed with the init-function registry under
 * their variables (start-up and each commit run them); each removes its listeners
 * and registers them again as its variable says, so it may run any number of times.
 * Game thread. */

/* "gEnhancements.Gameplay.DisableMawkoSpawn" (not under a romhack). */
void DisableMawkoSpawn_Init(void);
/* "gEnhancements.Gameplay.DisableVoicePitchShift". */
void DisableVoicePitchShift_Init(void);
/* "gEnhancements.Gameplay.EasierTundryRaces" and "...EasierMrDrasp" (not under a
 * romhack). */
void EasierTundryRaces_Init(void);
void EasierMrDrasp_Init(void);
/* "gEnhancements.Gameplay.WaterPyramidTimer" (not under a romhack). */
void WaterPyramidTimer_Init(void);
/* "gEnhancements.Gameplay.AlwaysUpdateActors" (not under a romhack). */
void AlwaysUpdateActors_Init(void);
/* "gEnhancements.Gameplay.SkipQMTutorial". */
void SkipQMTutorial_Init(void);
/* "gEnhancements.Gameplay.WexerQuimbleMoves": 1 at a new game, 2 at its release
 * from the lair; also forgets a slot waiting for its moves. */
void WexerQuimbleMoves_Init(void);
/* The heard-hints recorder, registered whatever the variable (filed under "*"). */
void HighlightHeardHints_Init(void);
/* "gEnhancements.Gameplay.HighlightHeardHints": the quiz's yellow right answer; also
 * forgets the highlighted box. */
void HighlightHeardHintsQuiz_Init(void);
