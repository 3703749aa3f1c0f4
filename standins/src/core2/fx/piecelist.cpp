/*
 * Both piece spawns return without creating anything, whatever number or position is passed.
 */
#include "core2/fx/piecelist.h"

void fx_piece_spawn(int32_t n, const Vec3f* position) {}
void fx_piece_spawn_quiet(int32_t n, const Vec3f* position) {}
