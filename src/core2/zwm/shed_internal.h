#pragma once
// What the shed's script and its rolling box share: the box's record (the prop
// object's data) and the box the script is bound to.
#include "core2/ch/propobjects.h"

#include <cstdint>

namespace shed {

enum BoxState : uint8_t {
    kRolling = 0,
    kSpelled = 1,
    kFading = 2,
    kGone = 3,
};

struct Box {
    // The piece actor the box carries, or null.
    ActorMarker* piece;
    uint8_t state;
    float time;
    Vec3f velocity;
    // Whether the player rode the box this frame (taken by the box's own update, while
    // the prop objects know who stands on them).
    uint8_t ridden;
};
static_assert(sizeof(Box) <= sizeof(PropObject::data), "the box's record fits the object's data");

// Binds the script to the box the map set up.
void BindBox(Box* box, PropObject* object);
// Whether the player stands on the box, on foot, in the normal form and near its top.
bool OnBox(PropObject* object);
bool Ridden(const Box* box);
bool IsGone(const Box* box);
// The box announces the spelled word and leaves.
void WordSpelled(Box* box);

} // namespace shed
