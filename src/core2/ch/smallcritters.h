#pragma once
/* Small shared kinds beside the collectibles: the trail rider (shared kind 231), the
 * stirring creature (650), the climbable pole (38) and the pop-up attacker (671). */
#include "core2/actor.h"

#include <stdbool.h>

void trailrider_update(ActorRecord* actor);
/* The trail set's step for the rider: follows the point; true once the rider is gone. */
bool trailrider_step(ActorMarker* marker, const Vec3f* point, float size);
void stirring_update(ActorRecord* actor);
void climbpole_update(ActorRecord* actor);
void popup_update(ActorRecord* actor);
void popup_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
