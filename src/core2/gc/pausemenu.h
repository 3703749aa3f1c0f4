#pragma once
/* The pause menu's world table: one row per world of the totals page. */
#include <stdbool.h>
#include <stdint.h>

#define PAUSE_WORLD_ROWS 13

typedef struct PauseWorldRow {
    int16_t level;
    int16_t titleX;
    const char* name;
} PauseWorldRow;

/* Row index (0 to 12) of the world table; null outside it. */
const PauseWorldRow* pausemenu_world_row(int32_t index);
/* Rewrites row index (a romhack's world table); nothing outside the table. The
 * row's name must live for the process. */
void pausemenu_world_row_set(int32_t index, const PauseWorldRow* row);
/* The pause menu's boxes: freed, made again, and the page shown (1 the main page). */
void pausemenu_free_zoomboxes(void);
void pausemenu_create_zoomboxes(void);
void pausemenu_set_page(int32_t page);
/* Writes seconds as the pause menu shows a play time ("h:mm:ss") into out (size
 * bytes, terminated). */
void pausemenu_format_time(int32_t seconds, char* out, int32_t size);
/* The world index (0 to 12) whose totals show level; 0 for a level of none. */
int32_t pausemenu_world_index(int32_t level);

#define PAUSE_TITLE_BOUNCE_STEPS 13
/* The bouncing world title of the totals pages: its screen y and its place in the
 * bounce (0xFF before the first step). */
typedef struct PauseTitleBounce {
    uint8_t index;
    int8_t y;
} PauseTitleBounce;
/* One frame of the bounce, forward (dropping in) or backward (rising out); false once
 * that direction has ended and nothing moved. */
bool pausemenu_title_bounce_step(PauseTitleBounce* bounce, bool forward);
/* Rewrites step (0 to 12) of the bounce (a romhack's); the restore brings back the
 * game's steps. */
void pausemenu_title_bounce_set(int32_t step, int8_t value);
void pausemenu_title_bounce_restore(void);
/* No pause blocks are held any more (on leaving a level). */
void pausemenu_block_reset(void);
/* Leaves a level 1 to 11 for the map its exit leads to (the player's own way out). */
void pausemenu_exit_to_level_entry(void);
/* Whether the exit item leads out of level (1 to 11) to a lair destination. */
bool pausemenu_level_has_exit(int32_t level);

/* Where the exit of a level leads; map -1 for none. */
typedef struct PauseLevelExit {
    int16_t map;
    int16_t entrance;
} PauseLevelExit;
/* The exit of level (1 to 11); null for a level without one. */
const PauseLevelExit* pausemenu_level_exit(int32_t level);
/* Rewrites the exit of level (a romhack's); nothing outside 1 to 11. The restore
 * brings back the game's exits. */
void pausemenu_level_exit_set(int32_t level, const PauseLevelExit* exit);
void pausemenu_level_exits_restore(void);
/* The screen y of totals row (0 to 3; a romhack's); the restore brings back the
 * game's 30, 66, 102 and 138. */
void pausemenu_totals_row_y_set(int32_t row, int16_t y);
/* 0 outside the rows. */
int16_t pausemenu_totals_row_y(int32_t row);
void pausemenu_totals_rows_restore(void);
