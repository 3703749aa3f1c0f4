#pragma once
// What the box game's kinds share: the box's record fields the creatures read and write
// (through the owner marker they are given) and the creatures' burst.
#include "core2/zp/race_internal.h"

#include <cstdint>

namespace flinsy {

// The box's float fields (local words).
enum BoxField : int32_t {
    kNextIndex = 0,
    kGameOver = 1,
    kTempo = 2,
    kStartPending = 3,
    kHidden = 4,
    kWobble = 5,
    kSpawnTimer = 6,
};

// A float field of the owner's box; 0 without an owner.
float BoxGet(ActorMarker* owner, BoxField field);
void BoxSet(ActorMarker* owner, BoxField field, float value);

// The burst of a creature of the marker kind (512 to 515) at position.
void BurstByKind(const Vec3f& position, int32_t markerKind);

} // namespace flinsy
