// Stand-in: no client, no puppets.
#include "port/Network/KelstoGame.h"

void CarryThrow_OnThrow(int32_t, const Vec3f*, const Vec3f*) {}
bool Kelsto_GetClientPosition(uint32_t, Vec3f*, float*) {
    return false;
}
