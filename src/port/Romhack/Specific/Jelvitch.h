#pragma once
/* Jelvitch's watcher (actor 246), which turns toward the player it sees and bobs
 * above its rest position. Game thread. */
#include "core2/actor/actor.h"

#include <stdbool.h>

/* Moves angle a toward t (degrees) by fraction f of half the shorter way round,
 * wrapped into 0..360; within a degree it stays. */
float Jelvitch_ApproachAngle(float a, float t, float f);
/* The watcher's own draw, then a halo (model 959, translucent) above it at height
 * 733. */
void Jelvitch_WatcherDraw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Whether the watcher saw the player in its last update. */
bool Jelvitch_WatcherSees(void);
/* Forgets the watcher's state (the tests'). */
void Jelvitch_Forget(void);
