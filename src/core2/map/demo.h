#pragma once
/* The demo sequences that drive game modes 7 to 10: the attract demos over recorded
 * input, the bonus demos over the grabbed frame, the intro sequence and the character
 * parade; and the fixed exit to the file select. Game thread. */
#include <stdint.h>
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One row of a demo table. */
typedef struct DemoRow {
    uint8_t map;
    uint8_t kind;
    uint8_t entrance;
    /* Transition presets: on entry, when the demo ends by itself, when START ends it. */
    uint8_t entryPreset;
    uint8_t endPreset;
    uint8_t startPreset;
} DemoRow;

#define DEMO_ROW_COUNT 10
#define DEMO_BONUS_ROW_COUNT 7
#define DEMO_INTRO_ROW_COUNT 3

/* The intro steps in order; the port sets their entrance for the release it runs. */
extern DemoRow IntroSequenceTable[DEMO_INTRO_ROW_COUNT];

/* Row n of the attract table (0 to 9), or the exit row for DEMO_ROW_COUNT; null
 * beyond. */
const DemoRow* demo_row_get(int32_t n);
/* The row of the sequence running or last started; the attract table's first row
 * before any. */
const DemoRow* demo_current_row_get(void);
/* The position the next attract demo or intro step takes. */
int32_t demo_position_get(void);
/* Sets that position (taken modulo the row count; negative values give row 0). */
void demo_position_set(int32_t position);

/* Asks the game loop for the row's map and entrance with a world reset and the demo
 * mode (a plain map change for the exit row and the title level). */
void demo_start(const DemoRow* row);
/* Starts the attract demo at the current position and advances it; answers 1 when
 * the position wrapped to the first row. */
int32_t demo_start_next(void);
void demo_start_bonus(int32_t row);
void demo_start_intro_step(void);
void demo_start_parade(int32_t map, int32_t entrance);
/* When a demo mode is entered: loads the recorded input of the map's level and the
 * take; when the mode is left: frees it. */
void demo_begin_playback(int32_t map, int32_t take);
void demo_end_playback(void);
/* Per frame in modes 7 to 10. */
void demo_update(void);
/* The entry transition preset of a demo map and entrance (4 when no row has them). */
int32_t demo_transition_kind(int32_t map, int32_t entrance);
/* The file-select state noted when the sequence started (-1 none). */
int32_t demo_select_state_get(void);

/* Leaves for the file select (map 140, entrance 2) remembering value; the take answers
 * true once, when a value is pending and no transition runs, and forgets it. */
void map_warp_fixed_exit(int32_t value);
bool map_fixed_exit_take(void);

#ifdef __cplusplus
}
#endif
