#pragma once
/* Actors as the game core reaches them through their markers. */
#include "core1/vec3.h"

#include <stdint.h>

typedef struct ActorMarker ActorMarker;
typedef struct ActorRecord ActorRecord;

/* Bit of an actor's flag word: the carry code places the actor at the player's
 * carry point. */
#define ACTOR_FLAG_CARRIED 0x200u

/* The actor record that an actor's marker belongs to; null when there is none. */
ActorRecord* marker_get_actor(ActorMarker* marker);
/* The actor's flag word. */
uint32_t actor_flag_word_get(const ActorRecord* actor);
void actor_position_get(const ActorRecord* actor, Vec3f* out);
void actor_position_set(ActorRecord* actor, const Vec3f* position);
/* The actor's yaw in degrees. */
void actor_yaw_set(ActorRecord* actor, float yaw);
