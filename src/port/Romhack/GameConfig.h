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
/* The tokens transformation kind (2 to 6) costs at the shaman. */
int32_t GameConfig_GetTransformCost(int32_t kind);
/* The bit offset and width of picture puzzle n's piece counter in the progress flags;
 * -1 without a romhack layout or for n outside 0 to 10. */
int32_t GameConfig_GetPuzzleFlag(int32_t puzzle);
int32_t GameConfig_GetPuzzleSize(int32_t puzzle);
/* The romhack's map-model row for map: 16-bit map, opaque and translucent asset ids,
 * three minimum and three maximum cube adjustments, pad, then the float scale. Null
 * when it supplies none. */
const void* GameConfig_GetMapModelRow(int32_t map);
/* True, with the main and secondary tracks, when the configuration overrides the
 * music of map. */
bool GameConfig_GetMusicForMap(int32_t map, int32_t* main, int32_t* secondary);
/* The return-to-lair warp code the configuration gives a warp id. */
int32_t GameConfig_GetReturnToLair(int32_t warpId);
/* The configured home-exit warp code, first-level map and lair-entry warp code. */
int32_t GameConfig_GetWarpExitHome(void);
int32_t GameConfig_GetStartLevel1(void);
int32_t GameConfig_GetWarpEnterLair(void);

/* The level whose notes and honeycombs are hidden. */
int32_t GameConfig_GetHideCollectiblesLevel(void);
/* The level whose notes and plinkets are hidden. */
int32_t GameConfig_GetHidePiecesLevel(void);
int32_t GameConfig_GetPiecesPerWorld(void);
int32_t GameConfig_GetHoneycombsPerWorld(void);
/* The level whose honeycomb total is GameConfig_GetExtraHoneycombStart. */
int32_t GameConfig_GetSpecialLevel(void);
int32_t GameConfig_GetExtraHoneycombStart(void);
/* The map a new game starts on; whether a new game knows every move (1). */
int32_t GameConfig_GetNewGameMap(void);
int32_t GameConfig_GetKnowAllMoves(void);
/* The level the configuration gives map; -1 when it gives none. */
int32_t GameConfig_GetWorldForMap(int32_t map);
/* True, with three sky models, scales and spins, when the configuration gives map a
 * sky of its own. */
bool GameConfig_GetSkyboxForMap(int32_t map, int32_t models[3], float scales[3], float spins[3]);
/* The romhack's pause-menu title of a level-table row (0 to 12); null when it gives
 * none. */
const char* GameConfig_GetPauseMenuTitle(int32_t row);
/* True while a romhack configuration is active. */
bool GameConfig_IsRomhackActive(void);
/* The configuration's ROM name; empty when it gives none. */
const char* GameConfig_GetRomName(void);
/* The name of the identified known romhack; null when there is none. */
const char* GameConfig_GetKnownHackName(void);
