/*
 * Trotting raises no dust, whatever two values are passed.
 */
#include "core2/zk/player_effects.h"

void player_trot_dust(float, float) {}
