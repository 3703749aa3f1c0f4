#pragma once
/* The note doors' costs as the game uses them. Game thread. */
#include <stdint.h>

/* The notes note door index (0 to 11) costs: the romhack's or randomizer's cost when
 * it is not negative, else the game's; 0 for another index. */
int32_t NoteDoorNumbers_GetCost(int32_t door);
