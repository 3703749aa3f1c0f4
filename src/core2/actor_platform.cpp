// The platform memory: the actor model that the ground probe found under the player
// this frame, with the triangle it hit and the contact point, kept until the next
// world update's platform step.
#include "core2/cubeprop.h"

namespace {

struct PlatformMemory {
    ActorMarker* marker;
    const QZCollisionTri* triangle;
    Vec3f contact;
};

PlatformMemory sPlatform;

} // namespace

void platform_marker_remember(ActorMarker* marker, const QZCollisionTri* triangle, const Vec3f* contact) {
    sPlatform = { marker, triangle, *contact };
}

ActorMarker* platform_marker_get(void) {
    return sPlatform.marker;
}

void platform_marker_clear(void) {
    sPlatform = {};
}
