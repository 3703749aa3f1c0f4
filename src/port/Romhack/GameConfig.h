#pragma once
/* Values of the active romhack's game configuration. Each getter answers -1 while
 * no romhack configuration is active (the game then uses its own value). */
#include <stdbool.h>
#include <stdint.h>

int32_t GameConfig_GetEggsNormalMax(void);
int32_t GameConfig_GetEggsCheatMax(void);
int32_t GameConfig_GetRedFeathersNormalMax(void);
int32_t GameConfig_GetRedFeathersCheatMax(void);
int32_t GameConfig_GetGoldFeathersNormalMax(void);
int32_t GameConfig_GetGoldFeathersCheatMax(void);
int32_t GameConfig_GetNotesMax(void);

/* The level whose notes and honeycombs are hidden. */
int32_t GameConfig_GetHideCollectiblesLevel(void);
/* The level whose notes and plinkets are hidden. */
int32_t GameConfig_GetHidePiecesLevel(void);
int32_t GameConfig_GetPiecesPerWorld(void);
int32_t GameConfig_GetHoneycombsPerWorld(void);
/* The level whose honeycomb total is GameConfig_GetExtraHoneycombStart. */
int32_t GameConfig_GetSpecialLevel(void);
int32_t GameConfig_GetExtraHoneycombStart(void);
/* The romhack's pause-menu title of a level-table row (0 to 12); null when it gives
 * none. */
const char* GameConfig_GetPauseMenuTitle(int32_t row);
/* True while a romhack configuration is active. */
bool GameConfig_IsRomhackActive(void);
