/*
 * Runs per-mesh vertex effects kept in two kinds of list: one for the environment, and one that
 * each caller of the actorfx functions owns. A build function walks a mesh list, appends an
 * element for each mesh with an effect and starts it; after that the stored kind picks the handler
 * for every update and for the final release. The effect's state lies inside the element, so the
 * pointers the find functions return stay good only until the list grows or is freed.
 */
#include "core2/world/envobj.h"

#include "core1/heap.h"
#include "core2/world/envobj_effects.h"
#include "core2/state/gameloop.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int32_t kInitialRoom = 16;
// The first byte after kind: owner takes bytes 0 to 7, meshId 8 and 9, kind 10. The fields before
// it are assigned one by one after each push.
constexpr size_t kEnvZeroFrom = 11;
constexpr size_t kActorZeroFrom = 1;

constexpr int32_t kKinds = 9;
constexpr int32_t kEnvMover = 2;
constexpr int32_t kEnvAnimated = 3;
constexpr int32_t kEnvLightFlash = 8;
constexpr int32_t kActorMover = 3;

// envobj_owner_effects and envobj_owner_group step back 16 bytes from a state. This also fits an
// ActorVertexFx: 24 - 16 = 8 is its owner, and its meshId at 16 lies 8 further on, as in
// EnvObject. Moving any of these fields breaks that.
static_assert(offsetof(EnvObject, state) == 16);
static_assert(offsetof(ActorVertexFx, state) == 24);

VarArray* sObjects;
bool sEnabled;

const VertexEffectHandler* EnvHandler(int32_t kind) {
    return vertexfx_handler(vertexfx_env_effect(kind));
}

// Actor kinds have their own numbering: a mover is 3 here but 2 in the environment list, so the
// two handler lookups must not be mixed.
const VertexEffectHandler* ActorHandler(int32_t kind) {
    return vertexfx_handler(vertexfx_actor_effect(kind));
}

EnvObject* EnvAt(int32_t i) {
    return static_cast<EnvObject*>(vararray_at(sObjects, i));
}

EnvObject* FindEnv(int32_t kind, int32_t meshId) {
    for (int32_t i = 0; sObjects != nullptr && i < vararray_count(sObjects); i++) {
        EnvObject* object = EnvAt(i);
        if (object->kind == kind && object->meshId == meshId) {
            return object;
        }
    }
    return nullptr;
}

// Walks the entries of a mesh list; fn returns true to stop. A list whose counts are
// negative ends there.
template <typename Fn> const int16_t* ForEachGroup(const int16_t* list, Fn&& fn) {
    if (list == nullptr) {
        return nullptr;
    }
    int32_t count = list[0];
    const int16_t* entry = list + 1;
    for (int32_t i = 0; i < count; i++) {
        if (entry[1] < 0) {
            return nullptr;
        }
        if (fn(entry)) {
            return entry;
        }
        // An entry is its mesh id, its vertex count and then that many indices, so a count of 3
        // steps 5 values on.
        entry += 2 + entry[1];
    }
    return nullptr;
}

} // namespace

// Overwrites the pointer, so an earlier list has to go through envobj_free_all first.
void envobj_init(void) {
    sObjects = vararray_new(sizeof(EnvObject), kInitialRoom);
    sEnabled = true;
}

void envobj_enable(bool flag) {
    sEnabled = flag;
}

bool envobj_enabled(void) {
    return sEnabled;
}

VarArray* envobj_list_get(void) {
    return sObjects;
}

void envobj_build_from_model(ModelMeshInstance* instance) {
    if (sObjects == nullptr) {
        return;
    }
    ForEachGroup(model_mesh_instance_list_get(instance), [&](const int16_t* entry) {
        int32_t parameter;
        int32_t kind = vertexfx_env_kind(vertexfx_choose(entry[0], &parameter));
        // A mesh without an effect is skipped and the walk goes on; a failed push below returns
        // true and ends it.
        if (kind < 0) {
            return false;
        }
        auto* object = static_cast<EnvObject*>(vararray_push(&sObjects));
        if (object == nullptr) {
            return true;
        }
        std::memset(reinterpret_cast<uint8_t*>(object) + kEnvZeroFrom, 0, sizeof(EnvObject) - kEnvZeroFrom);
        object->owner = instance;
        object->meshId = entry[0];
        object->kind = static_cast<uint8_t>(kind);
        // owner and meshId are set by now, so an init that calls envobj_owner_effects on its state
        // finds them.
        EnvHandler(kind)->init(object->state, parameter, instance, object->meshId);
        return false;
    });
}

void envobj_update_all(void) {
    for (int32_t i = 0; sObjects != nullptr && i < vararray_count(sObjects); i++) {
        EnvObject* object = EnvAt(i);
        EnvHandler(object->kind)->update(object->state, object->owner, object->meshId);
    }
}

void envobj_free_all(void) {
    for (int32_t i = 0; sObjects != nullptr && i < vararray_count(sObjects); i++) {
        // Release needs the state, which lies in the array, so it comes before heap_free.
        EnvHandler(EnvAt(i)->kind)->release(EnvAt(i)->state);
    }
    heap_free(sObjects);
    sObjects = nullptr;
}

EnvMover* envobj_find_mover(int32_t meshId) {
    EnvObject* object = FindEnv(kEnvMover, meshId);
    return object != nullptr ? reinterpret_cast<EnvMover*>(object->state) : nullptr;
}

EnvAnimated* envobj_find_animated(int32_t meshId) {
    EnvObject* object = FindEnv(kEnvAnimated, meshId);
    return object != nullptr ? reinterpret_cast<EnvAnimated*>(object->state) : nullptr;
}

EnvLightFlash* envobj_find_light(int32_t meshId) {
    EnvObject* object = FindEnv(kEnvLightFlash, meshId);
    return object != nullptr ? reinterpret_cast<EnvLightFlash*>(object->state) : nullptr;
}

EnvObject* envobj_find_by_triangle(const QZCollisionTri* tri) {
    for (int32_t i = 0; sObjects != nullptr && i < vararray_count(sObjects); i++) {
        EnvObject* object = EnvAt(i);
        if (object->kind == kEnvAnimated &&
            collision_group_has_triangle(model_mesh_instance_list_get(object->owner), object->meshId, tri)) {
            return object;
        }
    }
    return nullptr;
}

ModelMeshInstance* envobj_owner_effects(const void* state) {
    return reinterpret_cast<const EnvObject*>(static_cast<const uint8_t*>(state) - offsetof(EnvObject, state))->owner;
}

int32_t envobj_owner_group(const void* state) {
    return reinterpret_cast<const EnvObject*>(static_cast<const uint8_t*>(state) - offsetof(EnvObject, state))->meshId;
}

// Reads the state as EnvAnimated without testing kind, so the object must be of kind 3, as those
// from envobj_find_by_triangle are.
int32_t envobj_height_get(const EnvObject* object) {
    return reinterpret_cast<const EnvAnimated*>(object->state)->currentHeight;
}

void actorfx_build(VarArray** list, ModelMeshInstance* owner) {
    *list = vararray_new(sizeof(ActorVertexFx), 0);
    // Read once, so all meshes of the actor are mapped by the same mode.
    bool special = gameloop_mode_is_special();
    ForEachGroup(model_mesh_instance_list_get(owner), [&](const int16_t* entry) {
        int32_t parameter;
        int32_t kind = vertexfx_actor_kind(vertexfx_choose(entry[0], &parameter), special);
        if (kind >= 0) {
            actorfx_add(list, owner, entry[0], kind, parameter);
        }
        return false;
    });
}

// Takes the list by address because a push can replace the array. A null list, or a kind outside 0
// to 8, leaves everything unchanged.
void actorfx_add(VarArray** list, ModelMeshInstance* owner, int32_t meshId, int32_t kind, int32_t parameter) {
    if (*list == nullptr || kind < 0 || kind >= kKinds) {
        return;
    }
    auto* fx = static_cast<ActorVertexFx*>(vararray_push(list));
    if (fx == nullptr) {
        return;
    }
    std::memset(reinterpret_cast<uint8_t*>(fx) + kActorZeroFrom, 0, sizeof(ActorVertexFx) - kActorZeroFrom);
    fx->kind = static_cast<uint8_t>(kind);
    fx->owner = owner;
    fx->meshId = static_cast<int16_t>(meshId);
    ActorHandler(kind)->init(fx->state, parameter, owner, meshId);
}

void actorfx_update_all(VarArray* list) {
    for (int32_t i = 0; list != nullptr && i < vararray_count(list); i++) {
        auto* fx = static_cast<ActorVertexFx*>(vararray_at(list, i));
        ActorHandler(fx->kind)->update(fx->state, fx->owner, fx->meshId);
    }
}

void actorfx_free_all(VarArray** list) {
    for (int32_t i = 0; *list != nullptr && i < vararray_count(*list); i++) {
        auto* fx = static_cast<ActorVertexFx*>(vararray_at(*list, i));
        ActorHandler(fx->kind)->release(fx->state);
    }
    heap_free(*list);
    *list = nullptr;
}

EnvMover* actorfx_find_kind3(VarArray* list, int32_t meshId) {
    for (int32_t i = 0; list != nullptr && i < vararray_count(list); i++) {
        auto* fx = static_cast<ActorVertexFx*>(vararray_at(list, i));
        if (fx->kind == kActorMover && fx->meshId == meshId) {
            return reinterpret_cast<EnvMover*>(fx->state);
        }
    }
    return nullptr;
}

const int16_t* collision_group_find(const int16_t* list, int32_t meshId) {
    return ForEachGroup(list, [&](const int16_t* entry) { return entry[0] == meshId; });
}

// A negative count ends the walk, leaving the sum of the entries before it; a null list gives 0.
int32_t collision_groups_size(const int16_t* list) {
    int32_t total = 0;
    ForEachGroup(list, [&](const int16_t* entry) {
        total += entry[1];
        return false;
    });
    return total;
}

bool collision_group_has_triangle(const int16_t* list, int32_t meshId, const QZCollisionTri* tri) {
    const int16_t* entry = collision_group_find(list, meshId);
    if (entry == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < entry[1]; i++) {
        // Indices start at entry[2]. Only the triangle's first vertex is compared, so a mesh that
        // shares just that vertex also answers true.
        if (entry[2 + i] == tri->index[0]) {
            return true;
        }
    }
    return false;
}
