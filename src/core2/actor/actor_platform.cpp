// Actor platforms: the actor model that the ground probe found under the player, with
// the triangle it hit and the contact point, kept until the next world update. Around
// the actor update, the platform's touch cache records where the player stands on it
// and then where that place went, and the player is moved there.
#include "core2/actor/actor_array.h"
#include "core2/actor/actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubeprop.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

namespace {

// World state 1: the world is not set up for actors.
constexpr int32_t kWorldStateIdle = 1;
// The recorded contact lies this far above where the player is put.
constexpr float kContactHeight = 10.0f;

struct PlatformMemory {
    ActorMarker* marker;
    const QZCollisionTri* triangle;
    Vec3f contact;
};

PlatformMemory sPlatform;

// The platform's pose and vertex copy n (its model's block without copies).
struct PlatformPose {
    Vec3f position;
    Vec3f angles;
    float scale;
    void* vertices;
};

bool PoseOf(ActorMarker* marker, int32_t copy, PlatformPose* out) {
    // A platform removed at once during the update has given up its marker.
    ActorRecord* actor = marker->serial != 0 ? marker_get_actor(marker) : nullptr;
    if (actor == nullptr || actor->marker != marker || actor_removal_pending(actor)) {
        return false;
    }
    out->vertices = actor->vertexCopies[copy] != nullptr ? actor->vertexCopies[copy] : actor_vertex_block_get(actor);
    if (out->vertices == nullptr || marker->touchCache == nullptr) {
        return false;
    }
    const Prop* prop = marker->prop;
    out->position = { static_cast<float>(prop->x), static_cast<float>(prop->y), static_cast<float>(prop->z) };
    marker_rotation_get(marker, &out->angles);
    out->scale = actor->scale;
    return true;
}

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

void actor_platform_update(void) {
    if (gsworld_state_get() == kWorldStateIdle) {
        return;
    }
    ActorMarker* platform = sPlatform.marker;
    PlatformPose pose;
    if (platform != nullptr && PoseOf(platform, 0, &pose)) {
        touch_sphere_sweep(platform->touchCache, &pose.position, &pose.angles, pose.scale, nullptr, sPlatform.triangle,
                           pose.vertices, &sPlatform.contact);
    }
    actors_update_and_check(frametime_delta());
    Vec3f moved;
    if (platform != nullptr && PoseOf(platform, 1, &pose) &&
        touch_sphere_test(platform->touchCache, &pose.position, &pose.angles, pose.scale, nullptr, pose.vertices,
                          &sPlatform.contact, &moved)) {
        moved.y -= kContactHeight;
        player_offset_to(&moved);
    }
    platform_marker_clear();
}
