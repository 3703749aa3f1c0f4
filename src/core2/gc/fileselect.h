#pragma once
/* The file-select screen and its three save slots. */

/* Whether any of the three save slots holds a game. */
bool fileselect_any_slot_used(void);
