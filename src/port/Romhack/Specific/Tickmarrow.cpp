// Tickmarrow: with note retention on, actor 84 is never spawned and the collectible
// sweep runs.
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"

namespace {

constexpr int32_t kSuppressedActor = 84;

} // namespace

void Tickmarrow_Register(void) {
    HackShared_SetSpawnSuppressedActor(kSuppressedActor);
    HackShared_EnableCollectibleSweep();
}
