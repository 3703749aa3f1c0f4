// Stand-in: no client, no puppets.
#include "port/Network/KelstoGame.h"

void CarryThrow_OnThrow(int32_t, const Vec3f*, const Vec3f*) {}
bool Kelsto_GetClientPosition(uint32_t, Vec3f*, float*) {
    return false;
}
void BreakObject_OnObjectBroken(int32_t, float, float, float) {}
bool BreakObject_IsBroken(int32_t, int32_t, float, float, float) {
    return false;
}
void WaterRise_OnSwitch(int32_t, int32_t) {}
int32_t WaterRise_GetState(int32_t, int32_t localStage) {
    return localStage;
}
bool Kelsto_IsSyncingItemsAndFlags(void) {
    return false;
}
