#pragma once
/* Difficulty settings the game's item routine consults. */
#include <stdint.h>

/* The health damage to apply for a hit of damage points, scaled by the damage
 * setting; values of 0 or less come back unchanged. */
int32_t Difficulty_ScaleDamage(int32_t damage);
