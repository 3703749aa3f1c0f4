/*
 * Answers each query about a romhack's configuration as if nothing were set: -1 for numbers, false
 * for yes/no queries and, the ROM name aside, nullptr for pointers. No argument is read and no
 * state is kept, so calls may come in any order.
 */
#include "port/Romhack/GameConfig.h"

// The answer is -1 rather than 0 because 0 can be a real setting: the note-door lookup, for one,
// takes any cost of 0 or more as an override.
int32_t GameConfig_GetEggsNormalMax(void) {
    return -1;
}
int32_t GameConfig_GetEggsCheatMax(void) {
    return -1;
}
int32_t GameConfig_GetRedFeathersNormalMax(void) {
    return -1;
}
int32_t GameConfig_GetRedFeathersCheatMax(void) {
    return -1;
}
int32_t GameConfig_GetGoldFeathersNormalMax(void) {
    return -1;
}
int32_t GameConfig_GetGoldFeathersCheatMax(void) {
    return -1;
}
int32_t GameConfig_GetNotesMax(void) {
    return -1;
}
int32_t GameConfig_GetPuzzleFlag(int32_t) {
    return -1;
}
int32_t GameConfig_GetPuzzleSize(int32_t) {
    return -1;
}
const void* GameConfig_GetMapModelRow(int32_t map) {
    return nullptr;
}
// On false neither out-parameter is written, so a caller must not read them unless it set them
// first.
bool GameConfig_GetMusicForMap(int32_t, int32_t*, int32_t*) {
    return false;
}
int32_t GameConfig_GetReturnToLair(int32_t) {
    return -1;
}
int32_t GameConfig_GetWarpExitHome(void) {
    return -1;
}
int32_t GameConfig_GetStartLevel1(void) {
    return -1;
}
int32_t GameConfig_GetWarpEnterLair(void) {
    return -1;
}
int32_t GameConfig_GetHideCollectiblesLevel(void) {
    return -1;
}
int32_t GameConfig_GetHidePiecesLevel(void) {
    return -1;
}
int32_t GameConfig_GetPiecesPerWorld(void) {
    return -1;
}
int32_t GameConfig_GetHoneycombsPerWorld(void) {
    return -1;
}
int32_t GameConfig_GetSpecialLevel(void) {
    return -1;
}
int32_t GameConfig_GetExtraHoneycombStart(void) {
    return -1;
}
const char* GameConfig_GetPauseMenuTitle(int32_t) {
    return nullptr;
}
bool GameConfig_IsRomhackActive(void) {
    return false;
}
// Unlike the known-hack name below, this pointer is never null.
const char* GameConfig_GetRomName(void) {
    return "";
}
const char* GameConfig_GetKnownHackName(void) {
    return nullptr;
}
int32_t GameConfig_GetTransformCost(int32_t) {
    return -1;
}
int32_t GameConfig_GetNewGameMap(void) {
    return -1;
}
int32_t GameConfig_GetKnowAllMoves(void) {
    return -1;
}
int32_t GameConfig_GetWorldForMap(int32_t) {
    return -1;
}
bool GameConfig_GetSkyboxForMap(int32_t, int32_t*, float*, float*) {
    return false;
}
