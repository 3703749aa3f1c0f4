#pragma once
/* The file-select screen and its three save slots. */

/* Whether any of the three save slots holds a game. */
bool fileselect_any_slot_used(void);
#include <stdint.h>

/* The state of the save-file select screen; -1 is none. */
int32_t fileselect_state_get(void);
void fileselect_state_set(int32_t state);
/* Loads the game of the save slot the state names. */
void fileselect_slot_load(int32_t state);
/* The three per-slot flags the game-select screen keeps; whether any is set. */
bool gameselect_any_slot_flag(void);
/* File-select state none. */
void fileselect_state_clear(void);
