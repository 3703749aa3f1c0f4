// Tickmarrow: two kinds made with other marker kinds; with note retention on, actor 84
// is never spawned and the collectible sweep runs.
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"

#include <iterator>

namespace {

constexpr int32_t kSuppressedActor = 84;

const ActorPatch kPatches[] = {
    { 401, 211, 84, nullptr, nullptr },
    { 877, 488, 497, nullptr, nullptr },
};

} // namespace

void Tickmarrow_Register(void) {
    HackShared_PatchActors(kPatches, static_cast<int32_t>(std::size(kPatches)));
    HackShared_SetSpawnSuppressedActor(kSuppressedActor);
    HackShared_EnableCollectibleSweep();
}
