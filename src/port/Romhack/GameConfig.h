#pragma once
/* Values of the active romhack's game configuration, read once from the overlay
 * entry "assets/aGameConfig" on the first call of any getter. Each getter answers
 * -1 (or false, null, an empty text) while no romhack configuration is active, so
 * the game then uses its own value. A damaged entry is logged once and leaves the
 * base game in force. No lock: the load happens at start-up, before the game thread
 * runs. */
#include <stdbool.h>
#include <stdint.h>

int32_t GameConfig_GetEggsNormalMax(void);
int32_t GameConfig_GetEggsCheatMax(void);
int32_t GameConfig_GetRedFeathersNormalMax(void);
int32_t GameConfig_GetRedFeathersCheatMax(void);
int32_t GameConfig_GetGoldFeathersNormalMax(void);
int32_t GameConfig_GetGoldFeathersCheatMax(void);
int32_t GameConfig_GetNotesMax(void);
/* NOTES_MAX, or 100 when it is negative or no romhack is active. */
int32_t GameConfig_GetNotesMaxOr100(void);
/* The tokens transformation kind (2 to 6) costs at the shaman. */
int32_t GameConfig_GetTransformCost(int32_t kind);
/* The bit offset and width of picture puzzle n's piece counter in the progress flags;
 * -1 without a romhack layout or for n outside 0 to 10. */
int32_t GameConfig_GetPuzzleFlag(int32_t puzzle);
int32_t GameConfig_GetPuzzleSize(int32_t puzzle);
/* The pieces picture puzzle n (0 to 10) costs; -1 otherwise. */
int32_t GameConfig_GetPuzzleCost(int32_t puzzle);
/* The notes note door n (0 to 11) costs; -1 otherwise. */
int32_t GameConfig_GetNoteDoorCost(int32_t door);
/* The romhack's map-model row for map: 16-bit map, opaque and translucent asset ids,
 * three minimum and three maximum cube adjustments, pad, then the float scale. Null
 * when it supplies none. */
const void* GameConfig_GetMapModelRow(int32_t map);
/* True, with the row's fields, when the configuration gives map its level models. */
bool GameConfig_GetLevelModelsForMap(int32_t map, int32_t* opaque, int32_t* translucent, int16_t cubeMin[3],
                                     int16_t cubeMax[3], float* scale);
/* True, with the main and secondary tracks, when the configuration overrides the
 * music of map. */
bool GameConfig_GetMusicForMap(int32_t map, int32_t* main, int32_t* secondary);
/* The packed destination (map << 8 | entrance) that replaces warp's own handler;
 * -1 when the configuration does not override it. */
int32_t GameConfig_GetWarpDestination(int32_t warp);
/* Drops warp's override (loading first when needed). */
void GameConfig_RemoveWarpOverride(int32_t warp);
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
/* Write the per-world totals, with no load and no check (the hack registrations'). */
void GameConfig_SetPiecesPerWorld(int32_t value);
void GameConfig_SetHoneycombsPerWorld(int32_t value);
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
/* The name of the identified known romhack (by its custom-code digest, else by its
 * ROM hash); null when there is none. */
const char* GameConfig_GetKnownHackName(void);
/* The name of the known romhack whose digest is exactly digest; null for a null or
 * empty text or no match. */
const char* GameConfig_LookupKnownHack(const char* digest);

/* Reads the configuration once: later calls do nothing. Every getter calls it. */
void LoadGameConfig(void);
/* Back to the base-game state, not yet loaded: the next getter loads again. For a
 * restart of the configuration with other archives (the tests'). */
void GameConfig_Reset(void);
