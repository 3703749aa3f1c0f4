#pragma once
/* The window title status: the current level and its collection progress in the title
 * bar, and the level names and totals the trackers and the co-op room window show. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Builds the title for the map and sets it on the game window. Main thread. */
void GameStatus_UpdateTitle(int32_t mapId);
/* GameStatus_UpdateTitle with the map the last "OnMapLoad" named. */
void GameStatus_UpdateTitleForMap(void);
/* Init function: (re-)registers GameStatus_OnMapLoad on "OnMapLoad". */
void GameStatus_RegisterListener(void);
/* "OnMapLoad" listener: remembers the map (32-bit field at byte 8) and updates the
 * title on the main thread. */
void GameStatus_OnMapLoad(void* event);

/* The display name of a level: the pause menu's (or the romhack's) name, else
 * "BOSS ARENA" (12), "CUTSCENE" (13) or "UNKNOWN LEVEL". */
const char* GameStatus_GetLevelName(int32_t level);
/* The name of the map's level, or the map's display name when the level has no row. */
const char* GameStatus_GetLevelNameForRoom(int32_t mapId);
/* The notes, plinkets and honeycombs a level holds. */
void GameStatus_GetLevelTotals(int32_t level, int32_t* notes, int32_t* plinkets, int32_t* honeycombs);
/* The level id of a row (0 to 12) of the pause menu's level table; -1 outside it. */
int32_t GameStatus_GetRowLevelId(int32_t row);
/* Whether a kind of collectible counts in a level: notes (0) outside the levels that
 * hide collectibles and pieces, pieces (1) outside the level that hides them,
 * honeycombs (2) outside the level that hides collectibles; other kinds never. */
bool GameStatus_IsCollectibleCounted(int32_t level, int32_t kind);
/* Whether honeycomb index of level counts, as the game and the port's listeners
 * ("VanillaBehavior" 99) decide. */
bool GameStatus_IsHoneycombCounted(int32_t level, int32_t index);

#ifdef __cplusplus
}

#include <string>

/* The title for a map in a level, the level's name given (trimmed and cut here). */
std::string GameStatus_ComposeTitle(int32_t mapId, int32_t level, const std::string& name);
/* The title for a map: its level and name looked up, then composed. */
std::string GameStatus_BuildTitle(int32_t mapId);
/* Sets the title on the game window, looking the window up when the cached one is
 * gone; false when there is no game window. Main thread. */
bool GameStatus_SetWindowTitle(const std::string& title);
#endif
