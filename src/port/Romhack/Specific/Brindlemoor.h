#pragma once
/* Brindlemoor's update of its collectible kind (actor 267): the boost, the raised
 * floor of map 28 and the push boxes. Game thread. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"

#include <stdint.h>

/* The push of the first box of map that holds position (bounds inclusive) added to
 * velocity, each component kept within -600..600; false, with no change, outside
 * every box. */
bool Brindlemoor_Push(int32_t map, const Vec3f* position, Vec3f* velocity);
/* The kind's set-up, then with the turbos on and A held the player keeps rising
 * (vertical speed about 440), map 28's floor follows item counter 38, and the push
 * boxes act on the player. */
void Brindlemoor_ActorUpdate(ActorRecord* actor);
/* Forgets the remembered model and its vertices (the tests'). */
void Brindlemoor_Forget(void);
