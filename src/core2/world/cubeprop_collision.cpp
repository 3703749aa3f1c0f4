// The collision of one cube's props, as the grid's queries ask it cube by cube: actor
// models that collide, enabled static model props, and markers with queries of their
// own. Every prop is tested in order; each hit moves the query's end point, and the
// last hit found answers. The ground probe's segments load the models they need, and
// an actor model they hit becomes the platform the player stands on.
#include "core2/actor/actor_array.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/world/propmodelcache.h"
#include "core2/ch/shared_actors.h"

namespace {

// Marker props whose actor's model collides carry both bits.
constexpr uint16_t kModelCollision = PROP_FLAG_VISIBLE | 0x1000u;
constexpr uint32_t kSpawnLoadsModel = 0x8000000u;
constexpr float kGlobalPretestScale = 1.1f;
constexpr float kPercent = 100.0f;
constexpr float kRotationUnit = 2.0f;

// A collision mesh placed in the world.
struct PlacedMesh {
    const QZCollisionHeader* header;
    const QZVertexList* vertices;
    Vec3f position;
    Vec3f rotation;
    float scale;
};

Vec3f PropPosition(const Prop* prop) {
    return { static_cast<float>(prop->x), static_cast<float>(prop->y), static_cast<float>(prop->z) };
}

bool MeshOfModel(void* model, const void* vertices, PlacedMesh* out) {
    if (model == nullptr) {
        return false;
    }
    out->header = static_cast<const QZCollisionHeader*>(model_collision_mesh_get(model));
    out->vertices = static_cast<const QZVertexList*>(vertices != nullptr ? vertices : model_vertex_block_get(model));
    return out->header != nullptr && out->vertices != nullptr;
}

// The mesh of a marker prop whose actor's model collides: segment queries load the
// model of actors that ask for it, and any missing one while the ground probe runs;
// otherwise only a cached one counts.
bool ActorMesh(const Prop* prop, bool segment, PlacedMesh* out) {
    ActorMarker* marker = prop->ref.marker;
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return false;
    }
    void* model = segment && (actor->spawnFlags & kSpawnLoadsModel) ? marker_model_get(marker)
                                                                     : marker_model_peek(marker);
    if (model == nullptr && segment && groundprobe_busy()) {
        model = marker_model_get(marker);
    }
    if (!MeshOfModel(model, actor_vertex_block_get(actor), out)) {
        return false;
    }
    out->position = PropPosition(prop);
    marker_rotation_get(marker, &out->rotation);
    out->scale = actor->scale;
    return true;
}

bool StaticModelMesh(const Prop* prop, bool segment, PlacedMesh* out) {
    const auto index = static_cast<int32_t>(prop->ref.word & 0xFFFu);
    void* model = segment && groundprobe_busy() ? propmodel_get(index) : propmodel_peek(index);
    if (!MeshOfModel(model, nullptr, out)) {
        return false;
    }
    out->position = PropPosition(prop);
    out->rotation = { 0.0f, prop->ref.bytes[2] * kRotationUnit, prop->ref.bytes[3] * kRotationUnit };
    out->scale = static_cast<float>(prop->flags & 0xFFu) / kPercent;
    return true;
}

enum class PropCollision { kNone, kActorModel, kStaticModel, kMarkerQueries };

PropCollision KindOf(const Prop* prop) {
    if (prop->flags & PROP_FLAG_MARKER) {
        if (prop->ref.marker == nullptr) {
            return PropCollision::kNone;
        }
        return (prop->flags & kModelCollision) == kModelCollision ? PropCollision::kActorModel
                                                                  : PropCollision::kMarkerQueries;
    }
    return (prop->flags & PROP_FLAG_MODEL) && (prop->flags & PROP_FLAG_VISIBLE) ? PropCollision::kStaticModel
                                                                               : PropCollision::kNone;
}

// Runs query on each prop's mesh or marker queries in order; the last hit answers.
template <typename MeshQuery, typename MarkerQuery>
const QZCollisionTri* EachProp(Cube* cube, bool segment, const Vec3f* start, const Vec3f* end,
                               MeshQuery meshQuery, MarkerQuery markerQuery) {
    const QZCollisionTri* last = nullptr;
    for (int32_t i = 0; i < cube->propCount; i++) {
        const Prop* prop = &cube->props[i];
        PlacedMesh mesh;
        const QZCollisionTri* hit = nullptr;
        switch (KindOf(prop)) {
            case PropCollision::kActorModel: {
                const ActorRecord* actor = marker_get_actor(prop->ref.marker);
                // Actors of the global cube are tested only where the segment passes them.
                if (segment && actor != nullptr && (actor->spawnFlags & ACTOR_SPAWN_GLOBAL_CUBE) &&
                    !(actor->spawnFlags & kSpawnLoadsModel) &&
                    !collision_segment_near_sphere(&actor->position, kGlobalPretestScale * actor->viewExtent, start,
                                                   end)) {
                    break;
                }
                if (ActorMesh(prop, segment, &mesh)) {
                    hit = meshQuery(mesh);
                    if (hit != nullptr && segment && groundprobe_busy() && prop->ref.marker->touchCache != nullptr) {
                        platform_marker_remember(prop->ref.marker, hit, end);
                    }
                }
                break;
            }
            case PropCollision::kStaticModel:
                if (StaticModelMesh(prop, segment, &mesh)) {
                    hit = meshQuery(mesh);
                }
                break;
            case PropCollision::kMarkerQueries:
                if (prop->ref.marker->queryOps != nullptr) {
                    hit = markerQuery(prop->ref.marker, *prop->ref.marker->queryOps);
                }
                break;
            case PropCollision::kNone:
                break;
        }
        if (hit != nullptr) {
            last = hit;
        }
    }
    return last;
}

} // namespace

const QZCollisionTri* cube_collision_segment(Cube* cube, const Vec3f* start, Vec3f* end, Vec3f* normal,
                                             uint32_t mask) {
    return EachProp(
        cube, true, start, end,
        [&](const PlacedMesh& m) {
            return collision_mesh_line_transformed(m.header, m.vertices, &m.position, &m.rotation, m.scale, start,
                                                   end, normal, mask);
        },
        [&](ActorMarker* marker, const MarkerQueryOps& ops) {
            return ops.segment != nullptr ? ops.segment(marker, start, end, normal, mask) : nullptr;
        });
}

const QZCollisionTri* cube_collision_swept(Cube* cube, const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                           int32_t steps, uint32_t mask) {
    return EachProp(
        cube, false, start, end,
        [&](const PlacedMesh& m) {
            return collision_mesh_swept_sphere_transformed(m.header, m.vertices, &m.position, &m.rotation, m.scale,
                                                           start, end, radius, normal, steps, mask);
        },
        [&](ActorMarker* marker, const MarkerQueryOps& ops) {
            return ops.swept != nullptr ? ops.swept(marker, start, end, radius, normal, steps, mask) : nullptr;
        });
}

const QZCollisionTri* cube_collision_sphere(Cube* cube, const Vec3f* centre, float radius, Vec3f* normal,
                                            uint32_t mask) {
    Vec3f at = *centre;
    return EachProp(
        cube, false, centre, centre,
        [&](const PlacedMesh& m) {
            return collision_mesh_sphere_transformed(m.header, m.vertices, &m.position, &m.rotation, m.scale, &at,
                                                     radius, normal, mask);
        },
        [&](ActorMarker* marker, const MarkerQueryOps& ops) {
            return ops.probe != nullptr ? ops.probe(marker, centre, radius, normal, mask) : nullptr;
        });
}
