// Slumbrel: its home exit and hub entry keep the game's own destinations.
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/Shared/HackListen.h"

namespace {

// Registration drops one configured warp override and listens to warp resolving, where the two
// kinds below get the event's default code written over their destination and other kinds pass
// unchanged.
constexpr int32_t kRemovedWarp = 281;
constexpr int32_t kHomeExit = 1;
constexpr int32_t kHubEntry = 3;

ListenerID sWarpListener = LISTENER_ID_NONE;

void OnWarpResolve(void* event) {
    auto* args = static_cast<WarpResolveDestArgs*>(event);
    // With a null destination there is nothing to write to.
    if ((args->warpKind == kHomeExit || args->warpKind == kHubEntry) && args->destination != nullptr) {
        *args->destination = args->defaultCode;
    }
}

} // namespace

void Slumbrel_Register(void) {
    GameConfig_RemoveWarpOverride(kRemovedWarp);
    HackListen_On(&sWarpListener, PortEventIds::OnWarpResolveDest, OnWarpResolve, HACK_LISTENER_PRIORITY);
}
