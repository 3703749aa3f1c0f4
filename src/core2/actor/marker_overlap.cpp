// Overlaps of a moving marker with the props of a cube: the shapes of a model's
// collision list for markers with an overlap query, spheres of the cached radii
// otherwise.
#include "core2/actor/actor_array.h"
#include "core2/actor/actors.h"
#include "core2/anim/bonepose.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/world/propmodelcache.h"

namespace {

// slotWord holds the pitch in bits 11-19 and the roll in bits 20-28; the yaw is the low nine bits
// of kindWord. Nine bits reach 511, enough for 0..359.
constexpr uint32_t kPitchShift = 11;
constexpr uint32_t kRollShift = 20;
constexpr uint32_t kAngleMask = 0x1FF;
constexpr uint32_t kOverlapAnswerMask = 0xF;
constexpr uint32_t kPropIndexMask = 0xFFF;

Vec3f PropPosition(const Prop* prop) {
    return { static_cast<float>(prop->x), static_cast<float>(prop->y), static_cast<float>(prop->z) };
}

ActorRecord* ActorOf(ActorMarker* marker) {
    return (marker->modelFlags & MARKER_IS_ACTOR) ? marker_get_actor(marker) : nullptr;
}

// An actor's angles, else the marker's own whole degrees.
Vec3f Angles(ActorMarker* marker) {
    if (const ActorRecord* actor = ActorOf(marker)) {
        return { actor->pitch, actor->yaw, actor->roll };
    }
    return { static_cast<float>((marker->slotWord >> kPitchShift) & kAngleMask),
             static_cast<float>(marker->kindWord & kAngleMask),
             static_cast<float>((marker->slotWord >> kRollShift) & kAngleMask) };
}

// The mover's prop position moved by its bounds.
Vec3f MoverCentre(const ActorMarker* mover) {
    // The mover's bounds are taken as they stand; nothing here computes them, so they are current
    // only if its radius was worked out before.
    return { static_cast<float>(mover->prop->x + mover->boundsX), static_cast<float>(mover->prop->y + mover->boundsY),
             static_cast<float>(mover->prop->z + mover->boundsZ) };
}

// Compares squares to spare a square root. The test is strict, so spheres that just touch do not
// meet: offsets 3, 4, 0 with reach 5 give 25 > 25, which is false.
bool SpheresMeet(float dx, float dy, float dz, float reach) {
    return reach * reach > dx * dx + dy * dy + dz * dz;
}

bool MarkerOverlaps(Prop* prop, ActorMarker* mover, int32_t radius) {
    ActorMarker* marker = prop->ref.marker;
    const Vec3f centre = MoverCentre(mover);
    if ((prop->flags & PROP_FLAG_MODEL) && marker->queryOps != nullptr && marker->queryOps->overlap != nullptr) {
        // The result is dropped, but the call matters while no radius is cached: it then goes
        // through marker_model_get, which loads the model. The default query,
        // marker_collision_test, only peeks at the model and answers 0 when it is not loaded.
        marker_radius_get(marker);
        const int32_t answer = marker->queryOps->overlap(marker, &centre, static_cast<float>(radius), nullptr);
        // The low four bits of the answer stay in drawOptions for later readers, and the other
        // bits there are kept. The return value uses the whole answer, so 16 would be stored as 0
        // and still count as an overlap.
        marker->drawOptions = (marker->drawOptions & ~kOverlapAnswerMask) |
                              (static_cast<uint32_t>(answer) & kOverlapAnswerMask);
        return answer != 0;
    }
    // Must come before the bounds are read below, since on first use this call also fills them in.
    const float m = marker_radius_get(marker);
    return SpheresMeet(prop->x - centre.x + marker->boundsX, prop->y - centre.y + marker->boundsY,
                       prop->z - centre.z + marker->boundsZ, static_cast<float>(radius) + m);
}

bool StaticOverlaps(Prop* prop, ActorMarker* mover, int32_t radius, int32_t mask) {
    const int32_t index = static_cast<int32_t>(prop->ref.word & kPropIndexMask);
    const bool model = (prop->flags & PROP_FLAG_MODEL) != 0;
    // Any shared bit is enough: class 3 passes mask 1 as well as mask 2, while class 0 passes no
    // mask.
    if (!(prop_asset_class_get(index + (model ? PROPMODEL_ASSET_BASE : PROPSPRITE_ASSET_BASE)) & mask)) {
        return false;
    }
    float half = propmodel_scale_get(prop);
    // Zero stands for not computed yet. The half radius is then stored with the prop and read
    // back, so the first test works with the same value as later ones. A radius of 0, as for a
    // prop model that is not loaded, gives a sphere of no size.
    if (half == 0.0f) {
        propmodel_scale_set(prop, (model ? prop_model_radius(index) : prop_sprite_radius(index)) * 0.5f);
        half = propmodel_scale_get(prop);
    }
    const Vec3f centre = MoverCentre(mover);
    // The prop's position is the foot of its sphere, not the centre: with y 100 and a half radius
    // of 30 the centre lies at y 130. Markers use their bounds for this instead.
    return SpheresMeet(prop->x - centre.x, prop->y - centre.y + half, prop->z - centre.z,
                       static_cast<float>(radius) + half);
}

} // namespace

const MarkerQueryOps gMarkerDefaultQueryOps = { nullptr, nullptr, nullptr, marker_collision_test };

int32_t marker_collision_test(ActorMarker* marker, const Vec3f* centre, float radius, void*) {
    void* model = marker_model_peek(marker);
    if (model == nullptr) {
        return 0;
    }
    auto* matrices = static_cast<AnimMtxList*>(marker->animMtxList);
    // An existing but empty matrix list ends the test with no hit, whereas a marker without a list
    // goes on and is tested with a null one.
    if (matrices != nullptr && matrices->count <= 0) {
        return 0;
    }
    const ActorRecord* actor = ActorOf(marker);
    const Vec3f position = PropPosition(marker->prop);
    const Vec3f angles = Angles(marker);
    Vec3f normal;
    // A marker without an actor is tested at scale 1. The normal is filled for the call's sake and
    // then dropped; callers get just the kind of shape that was hit.
    return model_collision_test(model_collision_get(model), &position, &angles, actor != nullptr ? actor->scale : 1.0f,
                                nullptr, matrices, centre, radius, &normal);
}

// Answers one overlapping prop per call. The caller starts the cursor at 0 and repeats until null,
// when the cursor is -1; a further call with it stays null. The cursor is a plain index into the
// cube's props, so reordering them between calls can skip a prop or return it twice.
Prop* cube_prop_overlap_next(Cube* cube, ActorMarker* mover, int32_t radius, int32_t mask, int32_t* cursor) {
    if (*cursor < 0 || !(mover->slotWord & MARKER_COLLIDABLE)) {
        *cursor = -1;
        return nullptr;
    }
    while (*cursor < cube->propCount) {
        // The cursor moves on before the prop is tested, so the next call resumes behind a
        // returned prop: a hit at index 2 leaves it at 3.
        Prop* prop = &cube->props[(*cursor)++];
        if (!(prop->flags & PROP_FLAG_VISIBLE)) {
            continue;
        }
        if (!(prop->flags & PROP_FLAG_MARKER)) {
            if (StaticOverlaps(prop, mover, radius, mask)) {
                return prop;
            }
            continue;
        }
        ActorMarker* marker = prop->ref.marker;
        const ActorRecord* actor = marker != nullptr ? ActorOf(marker) : nullptr;
        // A marker whose actor is going away has no prop index to stand on: it is
        // left out.
        if (marker == nullptr || marker == mover || !(marker->slotWord & MARKER_COLLIDABLE) ||
            (actor != nullptr && (actor->idWord & ACTOR_REMOVAL_PENDING))) {
            continue;
        }
        const int32_t modelId = marker_model_id_get(marker);
        // A marker's model id indexes the class table directly, without the base that static props
        // add to their number.
        if (modelId == 0 || !(prop_asset_class_get(modelId) & mask)) {
            continue;
        }
        if (MarkerOverlaps(prop, mover, radius)) {
            return prop;
        }
    }
    *cursor = -1;
    return nullptr;
}
