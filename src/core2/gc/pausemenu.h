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
/* The pause menu's boxes: freed, made again, and the page shown (1 the main page). */
void pausemenu_free_zoomboxes(void);
void pausemenu_create_zoomboxes(void);
void pausemenu_set_page(int32_t page);
/* Writes seconds as the pause menu shows a play time ("h:mm:ss") into out (size
 * bytes, terminated). */
void pausemenu_format_time(int32_t seconds, char* out, int32_t size);
