// Prop objects: while the map's world is active, the static props that map nodes name
// become objects with their own pose, a kind-71 marker that draws them and answers
// collision queries with their model's mesh, and a per-kind update. The player whom
// the ground probe found standing on one is carried along with it.
#include "core2/ch/propobjects.h"

#include "core1/mtxstack.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_record.h"
#include "core2/model/assetfetch.h"
#include "core2/world/cubegrid.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/floating_bob.h"
#include "core2/jv/cavern.h"
#include "core2/level/world_actors.h"
#include "core2/zv/player.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Keeps a list of objects that stand in for hidden static props while the world state is active.
// Entering that state rebuilds the list: nodes promote nearby props, then each object gets a
// marker holding its index. Leaving it shows the props again and frees the list. Ground-probe hits
// record the object under the player; the next update notes the player's place in that object's
// space, runs the kinds' updates and carries the player along. Markers and player records refer to
// objects by index, so the list must not be reordered, and a pointer to an object lasts only until
// another is added.
constexpr int32_t kWorldActive = 2;
constexpr int32_t kPropModelBase = 721;
constexpr uint32_t kPropIndexMask = 0xFFFu;
constexpr int32_t kSpawnModelBase = 2180;
constexpr int32_t kSpawnKind = 4;
constexpr int32_t kSpawnNodeKind = 6;
constexpr int32_t kStaticModelClass = 2;
constexpr int32_t kPromotionRadius = 500;
constexpr float kPercent = 100.0f;
// The prop stores half the angle in a byte, so a stored 90 means 180 degrees.
constexpr float kRotationUnit = 2.0f;
constexpr int32_t kSweptSteps = 3;
// Prop flag bit 10: a static prop hidden while its object stands in for it.
constexpr uint16_t kPropHidden = 0x400u;
constexpr uint16_t kPromotedProp = kPropHidden | PROP_FLAG_MODEL;

// Which map node promotes the nearest static prop into which kind; map 0 is any map.
struct Promotion {
    int32_t actorId;
    int32_t kind;
    int32_t map;
};
constexpr Promotion kPromotions[] = {
    { 55, 1, 0 },   { 56, 2, 36 },  { 249, 5, 34 },  { 250, 6, 34 },  { 251, 7, 34 }, { 252, 8, 34 },
    { 253, 9, 34 }, { 254, 10, 34 }, { 255, 11, 34 }, { 256, 12, 34 }, { 256, 12, 34 }, { 19, 13, 0 },
};

// The bobbing float (kind 1): it rises and sinks 20 units and rocks gently.
struct BobbingFloat {
    // Degrees of phase a second: at 90, one full rise and fall takes 4 seconds.
    float speed;
    Vec3f rotationOffset;
    // Only y is written after the init, so the float moves straight up and down.
    Vec3f positionOffset;
    Vec3f basePosition;
    Vec3f baseRotation;
    float time;
};
static_assert(sizeof(BobbingFloat) <= sizeof(PropObject::data), "the float's data fits the kind data");

constexpr float kFloatRise = 20.0f;
constexpr float kFloatRockX = 7.5f;
constexpr float kFloatRockY = 3.0f;

std::vector<PropObject> sObjects;

// The object the ground probe found under the player, where it touched it, and the
// player's place in the object's own space.
struct Rider {
    // SegmentQuery sets it during a ground probe and propobjects_update clears it at its end; -1
    // means no object.
    int32_t object = -1;
    Vec3i contact = {};
    // Filled by propobjects_update before the objects move, and meaningful only while object is
    // not -1.
    Vec3f local = {};
};
Rider sRider;
// Index of the object the player is pounding, or -1. It is worked out afresh in each update.
int32_t sPounded = -1;
// The object the player stood on in the frame before, and the one the player came to
// stand on in this frame.
int32_t sStoodOn = -1;
int32_t sSteppedOn = -1;

BobbingFloat* FloatOf(void* data) {
    return static_cast<BobbingFloat*>(data);
}

void FloatInit(void* data, PropObject* object) {
    BobbingFloat* bob = FloatOf(data);
    *bob = {};
    bob->speed = rand_range(80.0f, 100.0f);
    // The present pose becomes the centre of the bob, so the object must already be in its place
    // when its marker is created, which is when this runs.
    bob->basePosition = object->position;
    bob->baseRotation = object->rotation;
}

void FloatUpdate(void* data, PropObject* object, float dt) {
    BobbingFloat* bob = FloatOf(data);
    bob->time += dt;
    // Degrees turned into radians. At speed 90 after 1 second the phase is 90 degrees: the float
    // is 20 units up, with no rock about x and 3 degrees about y.
    const float phase = bob->speed * bob->time * std::numbers::pi_v<float> / 180.0f;
    bob->positionOffset.y = kFloatRise * std::sin(phase);
    bob->rotationOffset.x = kFloatRockX * std::cos(phase);
    bob->rotationOffset.y = kFloatRockY * std::sin(phase);
    Vec3f target;
    // The target is built from the base pose, not the current one, so rounding does not build up
    // and a move that was blocked is simply aimed for again in the next update.
    vec3f_add(&target, &bob->basePosition, &bob->positionOffset);
    propobject_move_to(object, &target);
    // The rocking is applied even when the move above was refused.
    vec3f_add(&object->rotation, &bob->baseRotation, &bob->rotationOffset);
}

// The floating kind (13): bobs, and dips under the player standing on it.
static_assert(sizeof(FloatingBob) <= sizeof(PropObject::data), "the floating bob fits the kind data");

void FloatingInit(void* data, PropObject* object) {
    ring_bob_init(static_cast<FloatingBob*>(data), object);
}

void FloatingUpdate(void* data, PropObject* object, float dt) {
    ring_bob_update(static_cast<FloatingBob*>(data), object, dt);
}

// Kinds 2 and 4-12 belong to the worlds that place them: the shed's rolling box (2),
// the spawned kind (4), whose set-up and update are its world's, and the eight rings of
// the challenge inside the whale (5-12).
constexpr PropObjectKind kKinds[PROPOBJECT_KIND_COUNT] = {
    {},
    { FloatInit, FloatUpdate },
    { overlay3_shed_box_init, overlay3_shed_box_update },
    {},
    { nullptr, world_propobject_update },
    { overlay2_ring_init_1, overlay2_ring_update },
    { overlay2_ring_init_2, overlay2_ring_update },
    { overlay2_ring_init_3, overlay2_ring_update },
    { overlay2_ring_init_4, overlay2_ring_update },
    { overlay2_ring_init_5, overlay2_ring_update },
    { overlay2_ring_init_6, overlay2_ring_update },
    { overlay2_ring_init_7, overlay2_ring_update },
    { overlay2_ring_init_8, overlay2_ring_update },
    { FloatingInit, FloatingUpdate },
    {},
    {},
};

int32_t IndexOf(const PropObject* object) {
    // Valid only for a pointer into sObjects; the address of a copy would give a meaningless
    // index.
    return static_cast<int32_t>(object - sObjects.data());
}

// The object's collision mesh in its current pose; false when it has none or
// ignores collision.
struct ObjectMesh {
    PropObject* object;
    const QZCollisionHeader* header;
    const QZVertexList* vertices;
};

bool MeshOf(ActorMarker* marker, ObjectMesh* out) {
    // The marker carries just an index. One outside the list gives null here, and the queries then
    // report no hit.
    PropObject* object = propobject_get(marker_slot_get(marker));
    if (object == nullptr || object->model == nullptr || (object->flags & PROPOBJECT_NO_COLLISION)) {
        return false;
    }
    out->object = object;
    out->header = static_cast<const QZCollisionHeader*>(model_collision_mesh_get(object->model));
    out->vertices = static_cast<const QZVertexList*>(model_vertex_block_get(object->model));
    return out->header != nullptr && out->vertices != nullptr;
}

const QZCollisionTri* SegmentQuery(ActorMarker* marker, const Vec3f* start, Vec3f* end, Vec3f* normal,
                                   uint32_t mask) {
    ObjectMesh mesh;
    if (!MeshOf(marker, &mesh)) {
        return nullptr;
    }
    PropObject* o = mesh.object;
    const QZCollisionTri* hit = collision_mesh_line_transformed(mesh.header, mesh.vertices, &o->position,
                                                                &o->rotation, o->scale, start, end, normal, mask);
    // Recorded only while the ground probe runs, so other line queries do not make the player a
    // rider. When a probe hits several objects, the last hit recorded stands.
    if (hit != nullptr && groundprobe_busy()) {
        sRider.object = IndexOf(o);
        vec3i_from_vec3f(&sRider.contact, end);
    }
    return hit;
}

const QZCollisionTri* SweptQuery(ActorMarker* marker, const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                 int32_t steps, uint32_t mask) {
    ObjectMesh mesh;
    if (!MeshOf(marker, &mesh)) {
        return nullptr;
    }
    PropObject* o = mesh.object;
    return collision_mesh_swept_sphere_transformed(mesh.header, mesh.vertices, &o->position, &o->rotation, o->scale,
                                                   start, end, radius, normal, steps, mask);
}

const QZCollisionTri* SphereQuery(ActorMarker* marker, const Vec3f* centre, float radius, Vec3f* normal,
                                  uint32_t mask) {
    ObjectMesh mesh;
    if (!MeshOf(marker, &mesh)) {
        return nullptr;
    }
    PropObject* o = mesh.object;
    // The caller's centre is const, so the query works on a copy.
    Vec3f at = *centre;
    return collision_mesh_sphere_transformed(mesh.header, mesh.vertices, &o->position, &o->rotation, o->scale, &at,
                                             radius, normal, mask);
}

constexpr MarkerQueryOps kObjectQueries = { SegmentQuery, SweptQuery, SphereQuery, nullptr };

void Draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    PropObject* object = propobject_get(marker_slot_get(marker));
    if (object == nullptr) {
        return;
    }
    // An override replaces the normal draw entirely, even for an object that has a model.
    if (object->drawOverride != nullptr) {
        object->drawOverride(object, gfx, mtx, vtx);
    } else if (object->model != nullptr) {
        model_draw(gfx, mtx, &object->position, &object->rotation, object->scale, nullptr, object->model);
    }
}

const Promotion* PromotionOf(const NodeProp* node) {
    const int32_t map = map_current_id();
    for (const Promotion& entry : kPromotions) {
        // The first matching row wins, and map 0 in a row matches whichever map is current.
        if (entry.actorId == node->actorId && (entry.map == 0 || entry.map == map)) {
            return &entry;
        }
    }
    return nullptr;
}

bool Promote(NodeProp* node) {
    if (nodeprop_kind_get(node) != kSpawnNodeKind) {
        return true;
    }
    const Promotion* promotion = PromotionOf(node);
    if (promotion == nullptr) {
        return true;
    }
    const Vec3i at = { node->x, node->y, node->z };
    Cube* cube = nullptr;
    void* entry = nullptr;
    if (cubegrid_find_nearest_prop(&at, &cube, &entry, kStaticModelClass, kPromotionRadius) != kStaticModelClass ||
        entry == nullptr) {
        return true;
    }
    Prop* prop = static_cast<Prop*>(entry);
    // Bit 10 marks the prop as hidden by this code. Clearing the visible bit alone would leave
    // Reveal unable to tell it from a prop that was hidden already.
    prop->flags = static_cast<uint16_t>((prop->flags | kPropHidden) & ~PROP_FLAG_VISIBLE);
    const Vec3f position = { static_cast<float>(prop->x), static_cast<float>(prop->y), static_cast<float>(prop->z) };
    const Vec3f rotation = { 0.0f, prop->ref.bytes[2] * kRotationUnit, prop->ref.bytes[3] * kRotationUnit };
    // The low 12 bits of the reference, plus 721, give the model, and the low byte of the flags is
    // the scale in percent. Reference 5 with a flag byte of 150 makes model 726 at scale 1.5.
    propobject_add(static_cast<int32_t>(prop->ref.word & kPropIndexMask) + kPropModelBase,
                   static_cast<float>(prop->flags & 0xFFu) / kPercent, promotion->kind, &position, &rotation);
    return true;
}

bool Reveal(Prop* prop) {
    // Both bits are required, so a prop that has bit 10 but is not a model is left alone.
    if ((prop->flags & kPromotedProp) == kPromotedProp) {
        prop->flags = static_cast<uint16_t>((prop->flags & ~kPropHidden) | PROP_FLAG_VISIBLE);
    }
    return true;
}

// Where point lies in the object's own space, and back.
void ToObject(const PropObject& o, const Vec3f* point, Vec3f* out) {
    // This works on the shared matrix stack and resets it before and after, so a caller must not
    // expect its own matrix to survive the call.
    mtxstack_reset();
    mtxstack_apply_inverse_trs(&o.position, &o.rotation, o.scale, nullptr);
    mtxstack_transform_point(out, point);
    mtxstack_reset();
}

void ToWorld(const PropObject& o, const Vec3f* point, Vec3f* out) {
    // Uses the same position, rotation and scale terms as ToObject. A point taken into the
    // object's space before a move and brought back after it has therefore moved and turned with
    // the object.
    mtxstack_reset();
    mtxstack_apply_trs(&o.position, &o.rotation, o.scale, nullptr);
    mtxstack_transform_point(out, point);
    mtxstack_reset();
}

bool SameInteger(const Vec3f& p, const Vec3i& q) {
    Vec3i at;
    // The contact was rounded by the same conversion when it was recorded, so the two compare in
    // whole units and small fractions do not matter.
    vec3i_from_vec3f(&at, &p);
    return at.x == q.x && at.y == q.y && at.z == q.z;
}

} // namespace

void propobjects_init(void) {
    sObjects.clear();
    sObjects.reserve(2);
    sRider = {};
    sPounded = -1;
    sStoodOn = -1;
    sSteppedOn = -1;
}

void propobjects_free(void) {
    for (PropObject& object : sObjects) {
        // The sound slot, the marker and the model belong to the object, and are given back here
        // before the list itself goes.
        propobject_sound_stop(&object);
        if (object.marker != nullptr) {
            marker_free(object.marker);
        }
        if (object.model != nullptr) {
            asset_release(object.model);
        }
    }
    // Swapping with an empty vector gives the memory back, which clear need not do.
    std::vector<PropObject>().swap(sObjects);
    // These records hold indices, so they must go with the list; otherwise they would name
    // unrelated objects in the next one.
    sRider = {};
    sPounded = -1;
    sStoodOn = -1;
    sSteppedOn = -1;
}

void propobjects_on_transition(int32_t oldState, int32_t newState) {
    // A change from active to active passes through here too, so the props are shown again before
    // Promote looks for them.
    if (oldState == kWorldActive) {
        cubegrid_all_props_for_each(nullptr, Reveal);
        propobjects_free();
        propobjects_init();
    }
    if (newState != kWorldActive) {
        return;
    }
    propobjects_free();
    propobjects_init();
    cubegrid_all_props_for_each(Promote, nullptr);
    // Markers wait for this second pass because adding an object can move the others in memory,
    // and marker creation hands the kind's init a pointer to its object.
    for (size_t i = 0; i < sObjects.size(); i++) {
        propobject_marker_create(&sObjects[i]);
    }
}

void propobjects_update(void) {
    sPounded = -1;
    if (sRider.object >= 0) {
        Vec3f player;
        player_pos_get(&player);
        const PropObject* under = propobject_get(sRider.object);
        // A probe can hit an object well below a player in the air. Only when the player's
        // position matches the contact point does the player count as standing on it.
        if (under != nullptr && SameInteger(player, sRider.contact)) {
            // Taken before the kinds' updates, while the object is still in its old pose; the
            // carry below turns it back into a world position in the new pose.
            ToObject(*under, &player, &sRider.local);
            if (buster_impact_get()) {
                sPounded = sRider.object;
            }
        } else {
            sRider.object = -1;
        }
    }
    // Holds an index only in the update where the object changes: from 3 to 5 gives 5, staying on
    // 5 gives -1, and stepping off also gives -1.
    sSteppedOn = sRider.object != sStoodOn ? sRider.object : -1;
    sStoodOn = sRider.object;
    const float dt = frametime_delta();
    // An update may add objects: the list is read again each turn.
    for (size_t i = 0; i < sObjects.size(); i++) {
        PropObject* object = &sObjects[i];
        if (const PropObjectUpdateFn update = kKinds[object->kind].update) {
            // An update that adds objects can move the list, so the pointer must not be used after
            // this call.
            update(object->data, object, dt);
        }
    }
    // Looked up again by index, since the updates may have moved the list. An index of -1 gives
    // null and nobody is carried.
    if (const PropObject* under = propobject_get(sRider.object)) {
        Vec3f carried;
        ToWorld(*under, &sRider.local, &carried);
        player_offset_to(&carried);
    }
    // The next probe has to find the object again before the player is carried further.
    sRider.object = -1;
}

int32_t propobject_count(void) {
    return static_cast<int32_t>(sObjects.size());
}

int32_t propobject_add(int32_t modelId, float scale, int32_t kind, const Vec3f* position, const Vec3f* rotation) {
    // The kind indexes kKinds without another check later on, so a bad one is refused here, before
    // a model is fetched for it.
    if (kind < 0 || kind >= PROPOBJECT_KIND_COUNT) {
        return -1;
    }
    PropObject object = {};
    // The list takes over this model, and propobjects_free releases it.
    object.model = asset_fetch_model(modelId);
    object.position = *position;
    object.rotation = *rotation;
    object.scale = scale;
    object.kind = static_cast<uint8_t>(kind);
    // This may reallocate the list and leave earlier object pointers dangling. The new object has
    // no marker yet, so it is not drawn until propobject_marker_create runs.
    sObjects.push_back(object);
    return propobject_count() - 1;
}

int32_t propobject_spawn(int32_t n, int32_t argument) {
    // n comes from world actors and mods: the model id it makes must exist as a number.
    if (n < 0 || n > INT32_MAX - kSpawnModelBase) {
        return -1;
    }
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    const int32_t index = propobject_add(kSpawnModelBase + n, 1.0f, kSpawnKind, &origin, &origin);
    PropObject* object = propobject_get(index);
    if (object == nullptr) {
        return -1;
    }
    // The spawned kind has no init in kKinds, so its set-up is called separately below, once the
    // marker exists.
    propobject_marker_create(object);
    world_propobject_spawn_setup(object->data, object, argument);
    return index;
}

void propobject_marker_create(PropObject* object) {
    ActorMarker* marker = marker_new_at(&object->position, Draw, true, PROPOBJECT_MARKER_KIND);
    if (marker != nullptr) {
        // The index goes into the slot field, by which Draw and the queries find the object again.
        // An index wider than the mask would be cut.
        marker->slotWord = (marker->slotWord & ~(MARKER_COLLIDABLE | MARKER_SLOT_MASK)) |
                           (static_cast<uint32_t>(IndexOf(object)) & MARKER_SLOT_MASK);
        marker->queryOps = &kObjectQueries;
    }
    object->marker = marker;
    // Runs after the marker field is stored, so an init that moves the object can take the marker
    // along. It runs even when no marker could be made.
    if (const PropObjectInitFn init = kKinds[object->kind].init) {
        init(object->data, object);
    }
}

PropObject* propobject_get(int32_t n) {
    // The value for no object, -1, gives null here, so callers can pass their records in
    // unchecked.
    return n >= 0 && n < propobject_count() ? &sObjects[static_cast<size_t>(n)] : nullptr;
}

void* propobject_data_get(int32_t n) {
    PropObject* object = propobject_get(n);
    return object != nullptr ? object->data : nullptr;
}

void propobject_position_get(const PropObject* object, Vec3f* out) {
    *out = object->position;
}

void propobject_rotation_get(const PropObject* object, Vec3f* out) {
    *out = object->rotation;
}

void propobject_rotation_set(PropObject* object, const Vec3f* rotation) {
    object->rotation = *rotation;
}

float propobject_scale_get(const PropObject* object) {
    return object->scale;
}

void propobject_flags_add(PropObject* object, uint8_t flags) {
    object->flags |= flags;
}

uint8_t propobject_sound_slot(PropObject* object) {
    // Slot 0 means none. A slot is taken on the first request and kept until
    // propobject_sound_stop.
    if (object->soundSlot == 0) {
        object->soundSlot = sfx_slot_alloc();
    }
    return object->soundSlot;
}

void propobject_sound_stop(PropObject* object) {
    if (object->soundSlot != 0) {
        sfx_slot_release(object->soundSlot);
        // Zeroing it makes a second stop harmless and lets a later request take a new slot.
        object->soundSlot = 0;
    }
}

bool propobject_is_pounded(const PropObject* object) {
    // The index is tested first because a missing object and a null argument would otherwise
    // compare equal as two null pointers.
    return sPounded >= 0 && propobject_get(sPounded) == object;
}

bool propobject_is_stepped_on(const PropObject* object) {
    return sSteppedOn >= 0 && propobject_get(sSteppedOn) == object;
}

bool propobject_is_under_player(const PropObject* object) {
    // True only from a probe hit until the end of the next update, so it is of use inside the
    // kinds' updates.
    return sRider.object >= 0 && propobject_get(sRider.object) == object;
}

void propobject_move_to(PropObject* object, const Vec3f* point) {
    if (object->model != nullptr) {
        const void* shapes = model_collision_get(object->model);
        Vec3f from, to;
        float radius, unused;
        // Sphere 0 of the model's collision shapes is placed at the old and the new position to
        // give the path to sweep. A model without shapes, or without that sphere, moves unchecked.
        if (shapes != nullptr &&
            model_collision_sphere_get(shapes, 0, &object->position, &object->rotation, object->scale, nullptr, &from,
                                       &radius) &&
            model_collision_sphere_get(shapes, 0, point, &object->rotation, object->scale, nullptr, &to, &unused)) {
            Vec3f normal;
            if (mapmodel_collision_swept_sphere(&from, &to, radius, &normal, kSweptSteps, 0) != nullptr) {
                // A hit cancels the whole move; the object does not slide up to the obstacle, and
                // the caller is not told.
                return;
            }
        }
    }
    object->position = *point;
    if (object->marker != nullptr) {
        // The marker keeps its own position, so it has to be moved along with the object.
        marker_position_set(point, object->marker);
    }
}
