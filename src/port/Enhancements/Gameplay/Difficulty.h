#pragma once
/* Difficulty settings: the damage scale the game's item routine consults, and
 * permadeath ("gEnhancements.Gameplay.Permadeath"), whose listeners the module files
 * with the init-function registry. Game thread. */
#include <stdint.h>

/* The health damage to apply for a hit of damage points: "gEnhancements.Gameplay.
 * DamageScale" times damage (a scale below 1 counts as 1), 9999 from a scale of 4 on;
 * values of 0 or less come back unchanged. */
int32_t Difficulty_ScaleDamage(int32_t damage);

/* A permadeath erased the slot in play and no game was loaded since: the game's
 * automatic save (behaviour 31) is declined meanwhile. */
bool Difficulty_FileErased(void);
