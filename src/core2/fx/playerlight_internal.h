#pragma once
/* The player light's parts, for the module and its tests. */
#include "core2/world/collision_mesh.h"

/* The target grey over the floor triangle (v0, v1, v2) for a player at (px, pz) height
 * units above the floor, on a floor of grey level greyFloor. */
float player_light_target_from(const QZVertex* v0, const QZVertex* v1, const QZVertex* v2, float px, float pz,
                               float height, float greyFloor);
/* Moves each channel of the current colour toward target by at most 40. */
void player_light_follow(float target);
