#pragma once
/* The note doors' costs and the numbers their model shows. Game thread. */
#include <stdint.h>

/* The notes note door index (0 to 11) costs: the romhack's cost when it is not
 * negative, else the game's; 0 for another index. */
int32_t NoteDoorNumbers_GetCost(int32_t door);
/* Asks for the door model to be rebuilt with the romhack's costs as its numbers (once
 * per run, at the next door drawn) and switches the door listeners accordingly. */
void NoteDoorNumbers_Refresh(void);
