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
/* Frees what the file-select screen holds (once the screen before it has ended). */
void fileselect_screen_free(void);
/* Commits a save of slot: its record becomes the spare one's copy and "OnSaveFileSave"
 * is raised. A record without a game is committed (and so removes the slot's file)
 * only when the slot was erased; answers 0. */
int32_t fileselect_open_slot(int32_t slot);
/* Fills the four save records from the port's save files ("OnSaveFileLoad" for
 * records 0 to 3) and rebuilds the slot map from their slot bytes; the record left
 * over becomes the spare one. */
void fileselect_slots_init(void);
/* The index of the spare record (0 to 3), the one the next commit writes. */
int32_t fileselect_spare_record(void);
/* Packs the game state into slot's record ("OnGameSave"). */
void fileselect_slot_save(int32_t slot);
/* Clears slot's record ("OnGameErase"). */
void fileselect_slot_erase(int32_t slot);
/* Erases slot's game file: clears its record and raises "OnGameFileErase", whose
 * listener (the save manager) commits the emptied slot, which removes the file. */
void fileselect_slot_erase_file(int32_t slot);
/* The game's four save records by index (0 to 3); null for another index. */
struct SaveBuffer* fileselect_record_get(int32_t index);
/* The index of the record the slot map gives slot 0 to 2; -1 for another slot. */
int32_t fileselect_slot_record_index(int32_t slot);
/* Whether save slot slot (0 to 2) holds a game. */
bool fileselect_slot_used(int32_t slot);
/* Makes slot (0 to 2) the current one: loads its game when it has one and builds its
 * two summary lines for the info box. */
void fileselect_enter(int32_t slot);
/* The selected slot's summary line 0 or 1; null for another line. */
const char* fileselect_info_line(int32_t line);
/* The erase question in the text language; null where the game has none. */
const char* fileselect_erase_question(void);
struct ZoomBox;
/* The file select's prompt box; null while it has none. */
struct ZoomBox* fileselect_prompt_box(void);
/* The game's prompt lines for a language index (0 English, 1 French, 2 German): the
 * first and second main prompt lines; null where the game has none. */
const char* fileselect_prompt_line(int32_t line, int32_t languageIndex);
/* Saves the played slot when the game is in a level that saves (1 to 12, or the
 * map 131), not in a special mode and not on map 145. */
void fileselect_autosave(void);
