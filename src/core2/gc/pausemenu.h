#pragma once
/* The pause menu's world table: one row per world of the totals page. */
#include <stdint.h>

#define PAUSE_WORLD_ROWS 13

typedef struct PauseWorldRow {
    int16_t level;
    int16_t titleX;
    const char* name;
} PauseWorldRow;

/* Row index (0 to 12) of the world table; null outside it. */
const PauseWorldRow* pausemenu_world_row(int32_t index);
