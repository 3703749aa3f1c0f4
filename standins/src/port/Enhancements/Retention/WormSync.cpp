// Stand-in: no room keeps the carried items.
#include "port/Enhancements/Retention/WormSync.h"

bool WormSync_GetSpawnData(int32_t, ActorMarker*, int32_t, int32_t, int32_t) {
    return false;
}
bool WormSync_IsDone(int32_t, ActorMarker*) {
    return false;
}
void WormSync_OnWormEvent(int32_t, ActorMarker*) {}
void WormSync_OnReset(int32_t) {}
