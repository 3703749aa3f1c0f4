#pragma once
/* Yorewick64's replaced updates of three kinds. Game thread. */
#include "core2/actor/actor.h"

#include <stdbool.h>

/* The hub minion (actor 960): the game's set-up once and its critter update; at its
 * end (state 5) a refill is pending, and crossing phase 0.18 plays two sounds. */
void Yorewick64_MinionUpdate(ActorRecord* actor);
/* Actor 267: the kind's set-up and the minion's touch word; a pending refill empties
 * item counter 20 and puts the player in movement state 65. */
void Yorewick64_RefillUpdate(ActorRecord* actor);
/* Actor 745: the kind's set-up and the common touch word of marker kind 154. */
void Yorewick64_GivenUpdate(ActorRecord* actor);
bool Yorewick64_RefillPending(void);
/* Forgets a pending refill (the tests'). */
void Yorewick64_Forget(void);
