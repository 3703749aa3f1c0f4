#pragma once
/* The actor kinds that can be spawned on the current map by actor id: each a
 * descriptor with its creation callback and a value handed to it. Filled by the level
 * set-up, emptied when the cube grid is built and freed with it. Game thread. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"

#include <stdint.h>

/* Makes the actor of the descriptor at position with the spawn argument and the
 * value it was registered with. */
typedef ActorRecord* (*SpawnableCreateFn)(const Vec3i* position, int32_t argument, const ActorDescriptor* descriptor,
                                          uint32_t value);

typedef struct SpawnableActor {
    const ActorDescriptor* descriptor;
    SpawnableCreateFn create;
    uint32_t value;
} SpawnableActor;

/* An empty list, replacing one that exists. */
void spawnable_init(void);
void spawnable_free(void);
void spawnable_register(const ActorDescriptor* descriptor, SpawnableCreateFn create, uint32_t value);
/* As spawnable_register, except on the hub (level 6), where the kind is registered
 * only once the level that id belongs to has been entered. */
void spawnable_register_if(const ActorDescriptor* descriptor, SpawnableCreateFn create, uint32_t value, int32_t id);
int32_t spawnable_count(void);
/* Raises "OnActorSpawn"; a listener that handles it answers. Otherwise the first
 * registered kind with the actor id makes the actor; null when none is registered. */
ActorRecord* spawnable_spawn(int32_t actorId, const Vec3i* position, int32_t argument);
/* As spawnable_spawn, then puts a spawned actor on the spline path from position to
 * the linked node of pathId (or the path at position). */
ActorRecord* spawnable_spawn_ex(int32_t actorId, const Vec3i* position, int32_t argument, int32_t pathId);
