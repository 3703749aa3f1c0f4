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
