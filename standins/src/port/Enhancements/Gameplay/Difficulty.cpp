/*
 * Hands the damage back unchanged, with no scaling, clamping or rounding.
 */
#include "port/Enhancements/Gameplay/Difficulty.h"

int32_t Difficulty_ScaleDamage(int32_t damage) {
    return damage;
}
