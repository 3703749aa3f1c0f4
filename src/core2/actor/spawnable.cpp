/*
 * Keeps the list of actor kinds the current map can spawn and makes actors from it by id.
 * Registration appends a descriptor, a creation callback and a value; on the hub it may first
 * depend on a progress flag. A spawn offers the request to event listeners and, if none handles
 * it, calls the callback of the first matching entry. The extended spawn then also looks for a
 * spline path and places the actor on it. spawnable_init has to run before registration, which
 * does nothing while there is no list.
 */
#include "core2/actor/spawnable.h"

#include "core1/heap.h"
#include "core2/world/cubegrid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/map/world_reset.h"
#include "core2/ch/shared_actors.h"
#include "core2/util/vararray.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

namespace {

constexpr int32_t kHubLevel = 6;
constexpr int32_t kSpawnLine = 1302;
constexpr int32_t kPathNumberMask = 0x3FF;
// This bit lies inside the path number mask, so a path that carries it is stored with the bit set.
constexpr int32_t kPathNoNearest = 0x200;

VarArray* sSpawnables;

// The level-entered progress flag of a hub registration id; -1 for ids without one.
int32_t HubEnteredFlag(int32_t id) {
    switch (id) {
        case 2:
            return 176;
        case 7:
            return 178;
        case 11:
            return 184;
        case 13:
            return 177;
        case 18:
            return 179;
        case 27:
            return 183;
        case 39:
            return 182;
        case 49:
            return 180;
        case 64:
            return 181;
        default:
            return -1;
    }
}

} // namespace

void spawnable_init(void) {
    // Drops an earlier list first, so building the grid again does not leak it.
    spawnable_free();
    sSpawnables = vararray_new(sizeof(SpawnableActor), 0);
}

void spawnable_free(void) {
    heap_free(sSpawnables);
    sSpawnables = nullptr;
}

void spawnable_register(const ActorDescriptor* descriptor, SpawnableCreateFn create, uint32_t value) {
    if (sSpawnables == nullptr) {
        return;
    }
    // Duplicates are not looked for: with two entries for one actor id, the earlier one is used.
    auto* entry = static_cast<SpawnableActor*>(vararray_push(&sSpawnables));
    if (entry != nullptr) {
        entry->descriptor = descriptor;
        entry->create = create;
        entry->value = value;
    }
}

void spawnable_register_if(const ActorDescriptor* descriptor, SpawnableCreateFn create, uint32_t value, int32_t id) {
    if (map_current_level() == kHubLevel) {
        const int32_t flag = HubEnteredFlag(id);
        // On the hub an id without a flag is never registered. Id 7, for example, waits for
        // progress flag 178; on other levels the id is ignored.
        if (flag < 0 || !flags_progress_get(flag)) {
            return;
        }
    }
    spawnable_register(descriptor, create, value);
}

int32_t spawnable_count(void) {
    return sSpawnables != nullptr ? vararray_count(sSpawnables) : 0;
}

ActorRecord* spawnable_spawn(int32_t actorId, const Vec3i* position, int32_t argument) {
    // Zeroed so that, unless a listener sets them, handled is false and the result null.
    ActorSpawnArgs args = {};
    args.actorKind = actorId;
    args.position[0] = position->x;
    args.position[1] = position->y;
    args.position[2] = position->z;
    args.spawnArg = argument;
    EventSystemCallEvent(PortEventIds::OnActorSpawn, &args, "cubegrid.c", kSpawnLine, "cubegrid.c:1302");
    // A listener that sets handled has the last word, even with a null result: the list is then
    // not searched.
    if (args.handled) {
        return args.result;
    }
    for (int32_t i = 0; i < spawnable_count(); i++) {
        const auto* entry = static_cast<const SpawnableActor*>(vararray_at(sSpawnables, i));
        // An entry without a callback is passed over, so a later one with the same id can still
        // serve.
        if (entry->descriptor != nullptr && entry->descriptor->actorId == actorId && entry->create != nullptr) {
            return entry->create(position, argument, entry->descriptor, entry->value);
        }
    }
    return nullptr;
}

ActorRecord* spawnable_spawn_ex(int32_t actorId, const Vec3i* position, int32_t argument, int32_t pathId) {
    ActorRecord* actor = spawnable_spawn(actorId, position, argument);
    if (actor == nullptr) {
        return nullptr;
    }
    const NodeProp* node = cubegrid_find_linked_prop(pathId);
    int32_t path = -1;
    if (node != nullptr) {
        Vec3i end;
        nodeprop_position_to_vec3i(node, &end);
        path = splinepath_find_between(position, &end);
    } else {
        path = splinepath_find_at_point(position);
    }
    // Stored even when no path was found: -1 masked with 0x3FF becomes 1023. The test below
    // therefore uses the unmasked value, where -1 is still negative.
    actor_path_index_set(actor, path & kPathNumberMask);
    if (path >= 0 && !(path & kPathNoNearest)) {
        const Vec3f at = { static_cast<float>(position->x), static_cast<float>(position->y),
                           static_cast<float>(position->z) };
        // Starts the actor at the point of the path nearest to where it was spawned, rather than
        // at the path's beginning.
        actor_path_progress_set(actor, path_spline_nearest(splinepath_get(path), &at));
        marker_on_path_set(actor_marker_get(actor));
    }
    return actor;
}
