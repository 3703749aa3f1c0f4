#pragma once
/* The window title: the game's state shown in the title bar. */
#include <stdint.h>

/* Builds the title for the map and sets it on the game window. Main thread. */
void GameStatus_UpdateTitle(int32_t mapId);
