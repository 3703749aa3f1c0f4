// Yorewick64: with note retention on, actor 147 is never spawned; map 17 takes the
// underwater tint of map 3.
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/Shared/HackListen.h"

namespace {

constexpr int32_t kSuppressedActor = 147;
constexpr int32_t kTintedMap = 17;
constexpr int32_t kTintKey = 3;

ListenerID sTintListener = LISTENER_ID_NONE;

void OnTint(void* event) {
    auto* args = static_cast<MapUnderwaterTintArgs*>(event);
    if (args->map == kTintedMap && args->tintMap != nullptr) {
        *args->tintMap = kTintKey;
    }
}

} // namespace

void Yorewick64_Register(void) {
    HackShared_SetSpawnSuppressedActor(kSuppressedActor);
    HackListen_On(&sTintListener, PortEventIds::MapUnderwaterTint, OnTint, HACK_LISTENER_PRIORITY);
}
