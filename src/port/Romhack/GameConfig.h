#pragma once
/* Values of the active romhack's game configuration. Each getter answers -1 while
 * no romhack configuration is active (the game then uses its own value). */
#include <stdint.h>

int32_t GameConfig_GetEggsNormalMax(void);
int32_t GameConfig_GetEggsCheatMax(void);
int32_t GameConfig_GetRedFeathersNormalMax(void);
int32_t GameConfig_GetRedFeathersCheatMax(void);
int32_t GameConfig_GetGoldFeathersNormalMax(void);
int32_t GameConfig_GetGoldFeathersCheatMax(void);
int32_t GameConfig_GetNotesMax(void);
/* The romhack's map-model row for map: 16-bit map, opaque and translucent asset ids,
 * three minimum and three maximum cube adjustments, pad, then the float scale. Null
 * when it supplies none. */
const void* GameConfig_GetMapModelRow(int32_t map);
/* The return-to-lair warp code the configuration gives a warp id. */
int32_t GameConfig_GetReturnToLair(int32_t warpId);
/* The configured home-exit warp code, first-level map and lair-entry warp code. */
int32_t GameConfig_GetWarpExitHome(void);
int32_t GameConfig_GetStartLevel1(void);
int32_t GameConfig_GetWarpEnterLair(void);
