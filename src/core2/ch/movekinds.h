#pragma once
/* Actor movement kinds: twenty fixed rows of up to six movement callbacks that move
 * an actor by its speed, keep it on the ground or under a limit height, push it out of
 * props, slide it along walls and keep it inside its region (actor_movement_step in
 * core2/ch/shared_actors.h runs one). Game thread. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"

#include <stdbool.h>
#include <stdint.h>

#define MOVEMENT_KIND_COUNT 20
#define MOVEMENT_SLOT_COUNT 6

/* The result bit of each slot: slot n reports bit 1 << n. */
#define MOVE_RESULT_ADVANCE 0x01u
#define MOVE_RESULT_VERTICAL 0x02u
#define MOVE_RESULT_PROP 0x04u
#define MOVE_RESULT_WALL 0x08u
#define MOVE_RESULT_WALL_UNDO 0x10u
#define MOVE_RESULT_REGION 0x20u

/* One movement callback: the actor, the position it held before the step (a wall
 * slide may push it out of collision for the later slots), the kind and the bits of
 * the slots before it; true sets the slot's bit. */
typedef bool (*MovementFn)(ActorRecord* actor, Vec3f* start, int32_t kind, uint32_t bits);

typedef struct MovementKindTable {
    MovementFn slots[MOVEMENT_KIND_COUNT][MOVEMENT_SLOT_COUNT];
} MovementKindTable;

extern const MovementKindTable gMovementKinds;

/* The position of the prop the last prop-contact callback took; out is left alone
 * when there is none. */
void critter_target_get(Vec3f* out);
