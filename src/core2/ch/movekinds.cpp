// Actor movement kinds: an actor's update sets its speed and angles and runs one step
// of a kind; the kind's callbacks move it, keep it on the ground, push it out of
// props, slide it along walls and keep it in its region, and report which of them
// reacted.
#include "core2/ch/movekinds.h"

#include "core1/mtx.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/collisionproviders.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubezone.h"
#include "core2/state/frametime.h"
#include "core2/world/groundprobe.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cmath>

namespace {

// Each step runs one row of gMovementKinds from left to right: advance, height, prop contact,
// wall, wall undo, region. The callbacks edit the actor's position in place and share one mutable
// start position, which a later slot restores to cancel the move. The order matters: the wall
// slide needs the advanced position, the undo reads the wall slot's result bit, and the region
// check judges what is left. Between steps the actor's state word carries its volume and circle,
// and one static record keeps the last prop contact.
constexpr float kLandedFallSpeed = -10.0f;
constexpr float kFallGrowth = 40.0f;
constexpr float kLowestY = -100000.0f;
constexpr uint32_t kGroundMask = 0x5E0000u;
constexpr float kBelowGroundDepth = 130.0f;
constexpr int32_t kPushPropKind = 2;
constexpr int32_t kWallPasses = 3;
constexpr int32_t kSweptSteps = 3;
// A wall met within 20 degrees of head-on blocks; a more glancing one is slid along.
constexpr float kBlockingCosine = 0.93969262f;
constexpr float kVerticalWallNormalY = 0.02f;

// Where the prop the last prop-contact callback took stood. A copy rather than the
// prop itself: the cube lists that hold props are freed with the map.
struct CritterTarget {
    bool set;
    Vec3f position;
};
CritterTarget sCritterTarget;

Vec3f Raised(const Vec3f& p, float height) {
    return { p.x, p.y + height, p.z };
}

uint32_t Field(uint32_t word, uint32_t shift, uint32_t mask) {
    return (word >> shift) & mask;
}

// Volume and circle numbers are stored one higher than the zone index, so 0 means none and callers
// subtract 1 before a zone lookup.
int32_t VolumeOf(const ActorRecord* actor) {
    return static_cast<int32_t>(Field(actor->stateWord, ACTOR_VOLUME_SHIFT, ACTOR_VOLUME_MASK));
}

int32_t CircleOf(const ActorRecord* actor) {
    return static_cast<int32_t>(Field(actor->stateWord, ACTOR_VOLUME2_SHIFT, ACTOR_VOLUME2_MASK));
}

// The value is masked before it is shifted, so an oversized number loses its high bits instead of
// spilling into the neighbouring fields of the state word.
void CircleSet(ActorRecord* actor, uint32_t value) {
    actor->stateWord = (actor->stateWord & ~(ACTOR_VOLUME2_MASK << ACTOR_VOLUME2_SHIFT)) |
                       ((value & ACTOR_VOLUME2_MASK) << ACTOR_VOLUME2_SHIFT);
}

// The actor's own prop takes no part in its collision queries while a guard lives.
class OwnPropAside {
  public:
    // Without a marker or a prop the guard holds null and does nothing. mSaved is initialised from
    // mProp, so mProp has to stay declared first.
    explicit OwnPropAside(ActorRecord* actor)
        : mProp(actor->marker != nullptr ? actor->marker->prop : nullptr),
          mSaved(mProp != nullptr ? mProp->flags : 0) {
        if (mProp != nullptr) {
            mProp->flags &= static_cast<uint16_t>(~PROP_FLAG_MESH_COLLISION);
        }
    }
    // Puts back just the mesh collision bit, so changes made to the other prop flags during the
    // guard's life survive.
    ~OwnPropAside() {
        if (mProp != nullptr) {
            mProp->flags = static_cast<uint16_t>((mProp->flags & ~PROP_FLAG_MESH_COLLISION) |
                                                 (mSaved & PROP_FLAG_MESH_COLLISION));
        }
    }
    OwnPropAside(const OwnPropAside&) = delete;
    OwnPropAside& operator=(const OwnPropAside&) = delete;

  private:
    Prop* mProp;
    uint16_t mSaved;
};

// Speed is added whole, with no frame time factor, so it is a distance per step. Height is left to
// the next slot.
bool AdvanceFlat(ActorRecord* actor, Vec3f*, int32_t, uint32_t) {
    const Vec3f forward = { actor->speed, 0.0f, 0.0f };
    Vec3f step;
    vec3f_rotate_y_deg(&step, &forward, actor->yaw - 90.0f);
    vec3f_add(&actor->position, &actor->position, &step);
    return false;
}

// Elements 0, 4 and 8 of the rotation matrix serve as the direction of travel. Unlike the flat
// advance, this one can change the height through the actor's angles.
bool Advance3d(ActorRecord* actor, Vec3f*, int32_t, uint32_t) {
    MtxF m;
    mtx_rotate_rpy_f(&m, actor->roll, 90.0f - actor->yaw, actor->pitch);
    actor->position.x += m.m[0] * actor->speed;
    actor->position.y += m.m[4] * actor->speed;
    actor->position.z += m.m[8] * actor->speed;
    return false;
}

// Looks for ground from a third of the radius above the actor down to fallSpeed below it, then
// lands or falls. With radius 60 the line starts 20 above; after a landing it ends 10 below, which
// keeps the actor on a gentle downward slope.
bool GroundFollow(ActorRecord* actor, Vec3f*, int32_t, uint32_t) {
    Vec3f& p = actor->position;
    // With this flag the height is taken straight from the surface and fallSpeed is neither used
    // nor changed.
    if (actor->flagWord & ACTOR_FLAG_BIT23) {
        p.y = mapmodel_surface_height_at(&p);
        return false;
    }
    const float third = marker_radius_get(actor->marker) / 3.0f;
    const Vec3f from = { p.x, p.y + third, p.z };
    Vec3f to = { p.x, p.y + actor->fallSpeed, p.z };
    // The probe end above still uses the old speed. In a frame of 1/30 second a speed of -10
    // becomes about -13.3, then -17.8, and with radius 60 it is then held at -20. Because the
    // growth is a product, a speed of 0 stays 0 until a landing sets it.
    actor->fallSpeed = std::max(frametime_delta() * actor->fallSpeed * kFallGrowth, -third);
    Vec3f normal;
    if (mapmodel_collision_line(&from, &to, &normal, kGroundMask) != nullptr) {
        p = to;
        actor->fallSpeed = kLandedFallSpeed;
    } else {
        p.y = std::max(p.y + actor->fallSpeed, kLowestY);
    }
    return false;
}

// Holds the actor at least 130 under the ground height. With ground at 500 the limit is 370: an
// actor at 400 is lowered to 370 and reported, one at 300 is left alone. The equality is exact
// because min returns one of its two operands.
bool KeepBelowGround(ActorRecord* actor, Vec3f*, int32_t, uint32_t) {
    const float limit = mapmodel_ground_height_at(&actor->position) - kBelowGroundDepth;
    actor->position.y = std::min(actor->position.y, limit);
    return actor->position.y == limit;
}

bool PropPush(ActorRecord* actor, const Vec3f* start, bool anyProp) {
    ActorMarker* marker = actor->marker;
    const auto radius = static_cast<int32_t>(marker_radius_get(marker) * 0.5f);
    // Cleared before the search, so a step without contact leaves no earlier target behind for
    // critter_target_get.
    sCritterTarget.set = false;
    const uint32_t collidable = marker->slotWord & MARKER_COLLIDABLE;
    // The marker is made collidable just for the cube push; its own setting is put back right
    // after, so an actor that had switched collision off keeps it off.
    marker->slotWord |= MARKER_COLLIDABLE;
    marker_push_from_cube(marker, radius, kPushPropKind);
    marker->slotWord = (marker->slotWord & ~MARKER_COLLIDABLE) | collidable;
    const int32_t ownKind = marker_kind_get(marker);
    Prop* taken = nullptr;
    while (Prop* prop = cubegrid_actors_near_next(marker, radius, kPushPropKind, 1)) {
        // The first match is kept while the loop runs on until the query returns null. For the
        // same-kind variant the marker flag is tested before ref.marker is read, because a prop
        // without that flag has no marker to ask.
        if (taken == nullptr &&
            (anyProp || ((prop->flags & PROP_FLAG_MARKER) && marker_kind_get(prop->ref.marker) == ownKind))) {
            taken = prop;
        }
    }
    if (taken == nullptr) {
        return false;
    }
    sCritterTarget = { true, { static_cast<float>(taken->x), static_cast<float>(taken->y),
                               static_cast<float>(taken->z) } };
    // Contact cancels the whole step so far, the advance and the height change included.
    actor->position = *start;
    return true;
}

bool PropPushSameKind(ActorRecord* actor, Vec3f* start, int32_t, uint32_t) {
    return PropPush(actor, start, false);
}

bool PropPushAny(ActorRecord* actor, Vec3f* start, int32_t, uint32_t) {
    return PropPush(actor, start, true);
}

// One contact of the slide. The surface is remembered so that the third pass can tell whether it
// has come back to the first wall.
struct WallPass {
    const QZCollisionTri* surface;
    Vec3f normal;
};

// Sweeps a sphere from the start to the wanted position up to three times, each time correcting
// the target off the wall it met. No contact leaves the position alone, three contacts count as
// wedged and return the actor to the start, and anything between keeps the corrected position. The
// result tells whether the actor was blocked, so a glancing slide returns false although it moved
// the actor.
bool WallSlide(ActorRecord* actor, Vec3f* start, int32_t kind, uint32_t) {
    const auto mask = static_cast<uint32_t>(actor->moveCollisionMask);
    const float r = marker_radius_get(actor->marker);
    OwnPropAside aside(actor);
    Vec3f back;
    // Taken before the start is pushed out of collision, so the blocking angle is measured against
    // the move the actor really asked for.
    vec3f_sub(&back, start, &actor->position);
    // The kind's own row decides the sphere. A ground follower with radius 50 gets a sphere of 30
    // raised at least 37.5, which leaves 7.5 of clearance under it so that the floor is not met as
    // a wall.
    const bool grounded = gMovementKinds.slots[kind][1] == GroundFollow;
    const float rr = grounded ? r * 0.6f : r * 0.5f;
    const float h = grounded ? std::max(static_cast<float>(actor->marker->boundsY), rr * 1.25f)
                             : static_cast<float>(actor->marker->boundsY);
    // Changes the shared start itself, so a later slot that restores it puts the actor at the
    // pushed-out place.
    collision_sphere_push(start, rr, h, grounded, mask);
    // A squared distance. With a sphere of 30 it is 56 * 56 = 3136, so moves longer than 56 get
    // the extra line test before the sweep.
    const float minimum = (2.0f * rr - 4.0f) * (2.0f * rr - 4.0f);

    Vec3f from = *start;
    Vec3f to = actor->position;
    WallPass passes[kWallPasses] = {};
    int32_t hits = 0;
    for (int32_t pass = 0; pass < kWallPasses; pass++) {
        Vec3f normal;
        if (vec3f_distance_sq(&from, &to) > minimum) {
            const float y = to.y;
            if (collision_line_padded_raised(&from, &to, &normal, mask, rr - 1.0f, h) != nullptr && normal.y >= 0.0f &&
                normal.y < kVerticalWallNormalY) {
                // An almost upright wall may shorten the move sideways but must not change the
                // height the earlier slots chose.
                to.y = y;
            }
        }
        const Vec3f sweptFrom = Raised(from, h);
        Vec3f sweptTo = Raised(to, h);
        const QZCollisionTri* surface =
            collision_query_all_swept(&sweptFrom, &sweptTo, rr, &normal, kSweptSteps, mask);
        if (surface == nullptr) {
            break;
        }
        // In a corner the third pass can meet the first wall again after the second. Pushing along
        // that wall's normal alone would lead back into the other, so both are combined: (1, 0, 0)
        // and (0, 0, 1) give about (0.71, 0, 0.71).
        if (pass == 2 && surface == passes[0].surface && surface != passes[1].surface) {
            vec3f_add(&normal, &passes[1].normal, &normal);
            vec3f_normalize(&normal);
        }
        passes[pass] = { surface, normal };
        hits++;
        // Only the part of the move beyond where the sphere stopped is pushed back out,
        // along the contact normal itself: a normal turned toward the move leaves a
        // glancing step in contact through every pass.
        if (vec3f_is_nonzero(&normal)) {
            collision_push_along_normal(&from, &to, &sweptFrom, &sweptTo, &normal);
        }
        actor->position = to;
    }
    if (hits == kWallPasses) {
        actor->position = *start;
        return true;
    }
    if (hits == 0) {
        return false;
    }
    const float length = std::sqrt(vec3f_dot(&back, &back));
    // An actor that did not move has no direction to compare, and dividing by its length would
    // divide by zero; touching a wall then counts as blocked.
    if (length == 0.0f) {
        return true;
    }
    // Compares the last wall's normal with the direction back to the start. A wall met 10 degrees
    // off head-on gives about 0.98 and blocks, one at 45 degrees gives about 0.71 and does not.
    return vec3f_dot(&passes[hits - 1].normal, &back) / length >= kBlockingCosine;
}

// A circle whose zone flag is 0 skips the wall test. The region slot runs after this one, so the
// circle read here is the one found by an earlier step.
bool WallSlideZoned(ActorRecord* actor, Vec3f* start, int32_t kind, uint32_t bits) {
    const int32_t volume = VolumeOf(actor);
    const int32_t circle = CircleOf(actor);
    // Before its first region step found a circle the actor meets every wall.
    if (volume != 0 && circle != 0 && cubezone_a_flag(volume - 1, circle - 1) == 0) {
        return false;
    }
    return WallSlide(actor, start, kind, bits);
}

bool ProbePlayerLine(ActorRecord* actor, Vec3f*, int32_t, uint32_t) {
    OwnPropAside aside(actor);
    const auto mask = static_cast<uint32_t>(actor->moveCollisionMask);
    Vec3f player;
    player_pos_fetch(&player);
    // The line ends at a copy, so whatever the query writes to its end point does not reach the
    // actor.
    Vec3f end = actor->position;
    Vec3f normal;
    if (collision_query_all_tri(&player, &end, &normal, mask) != nullptr) {
        return true;
    }
    return collision_query_all_sphere(&actor->position, marker_radius_get(actor->marker), &normal, mask) != nullptr;
}

// Has to sit after the wall slot, since it reads that slot's bit. It reacts to a blocked move; a
// glancing slide sets no bit and keeps its new position.
bool UndoOnWall(ActorRecord* actor, Vec3f* start, int32_t, uint32_t bits) {
    if (!(bits & MOVE_RESULT_WALL)) {
        return false;
    }
    actor->position = *start;
    return true;
}

// While the circle is 0 the actor may roam. The first time the point test succeeds the circle
// becomes 1, and from then on a step that ends outside is undone.
bool KeepInRegion(ActorRecord* actor, Vec3f* start, int32_t, uint32_t) {
    const bool inside = mapmodel_point_hit(&actor->position, static_cast<uint32_t>(CircleOf(actor)));
    if (CircleOf(actor) == 0) {
        CircleSet(actor, inside ? 1u : 0u);
    }
    if (inside || CircleOf(actor) == 0) {
        return false;
    }
    actor->position = *start;
    return true;
}

// Asks which circle of the volume holds the actor, passing the last one, or -1 when there was
// none. An answer of 4 is stored as 5, so 0 keeps meaning none; a negative answer undoes the step
// and keeps the old circle.
bool KeepInVolume(ActorRecord* actor, Vec3f* start, int32_t kind, uint32_t bits) {
    const int32_t volume = VolumeOf(actor);
    if (volume == 0) {
        return KeepInRegion(actor, start, kind, bits);
    }
    const int32_t circle = cubezone_a_contains(&actor->position, volume - 1, CircleOf(actor) - 1);
    if (circle >= 0) {
        CircleSet(actor, static_cast<uint32_t>(circle + 1));
        return false;
    }
    actor->position = *start;
    return true;
}

} // namespace

// The row index is the kind number and the column index is both the running order and the result
// bit, so moving an entry changes what callers get. Rows 12 and 16 have no advance and probe the
// line to the player instead.
const MovementKindTable gMovementKinds = { {
    { AdvanceFlat, GroundFollow, nullptr, WallSlideZoned, nullptr, KeepInVolume },
    { AdvanceFlat, GroundFollow, nullptr, WallSlide, nullptr, nullptr },
    { AdvanceFlat, GroundFollow, nullptr, nullptr, nullptr, KeepInVolume },
    { AdvanceFlat, GroundFollow, nullptr, nullptr, nullptr, nullptr },
    { AdvanceFlat, nullptr, nullptr, WallSlideZoned, nullptr, KeepInVolume },
    { AdvanceFlat, nullptr, nullptr, WallSlide, nullptr, nullptr },
    { AdvanceFlat, nullptr, nullptr, nullptr, nullptr, KeepInVolume },
    { AdvanceFlat, nullptr, nullptr, nullptr, nullptr, nullptr },
    { Advance3d, KeepBelowGround, nullptr, WallSlideZoned, nullptr, KeepInVolume },
    { Advance3d, KeepBelowGround, nullptr, WallSlide, nullptr, nullptr },
    { Advance3d, KeepBelowGround, nullptr, WallSlideZoned, UndoOnWall, KeepInVolume },
    { Advance3d, KeepBelowGround, nullptr, WallSlide, UndoOnWall, nullptr },
    { nullptr, nullptr, nullptr, ProbePlayerLine, nullptr, nullptr },
    { Advance3d, GroundFollow, nullptr, WallSlideZoned, nullptr, KeepInRegion },
    { Advance3d, KeepBelowGround, nullptr, nullptr, nullptr, KeepInRegion },
    { Advance3d, KeepBelowGround, nullptr, WallSlide, nullptr, KeepInRegion },
    { nullptr, nullptr, nullptr, ProbePlayerLine, nullptr, KeepInRegion },
    { AdvanceFlat, GroundFollow, PropPushSameKind, WallSlideZoned, nullptr, KeepInVolume },
    { AdvanceFlat, GroundFollow, PropPushAny, WallSlideZoned, nullptr, KeepInVolume },
    { AdvanceFlat, nullptr, nullptr, nullptr, nullptr, KeepInRegion },
} };

uint32_t actor_movement_step(ActorRecord* actor, int32_t kind) {
    // Kinds come from actor code and mods: an unknown kind moves nothing.
    if (kind < 0 || kind >= MOVEMENT_KIND_COUNT) {
        return 0;
    }
    Vec3f start = actor->position;
    uint32_t bits = 0;
    for (int32_t slot = 0; slot < MOVEMENT_SLOT_COUNT; slot++) {
        const MovementFn callback = gMovementKinds.slots[kind][slot];
        // Each callback sees the bits gathered before it. In row 10 a blocked move sets 0x08 in
        // slot 3, which makes slot 4 undo it and add 0x10.
        if (callback != nullptr && callback(actor, &start, kind, bits)) {
            bits |= 1u << slot;
        }
    }
    return bits;
}

void critter_target_get(Vec3f* out) {
    if (sCritterTarget.set) {
        *out = sCritterTarget.position;
    }
}
