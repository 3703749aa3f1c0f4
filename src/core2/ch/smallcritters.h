#pragma once
/* Small shared kinds beside the collectibles: the trail rider (shared kind 231), the
 * stirring creature (650), the climbable pole (38) and the pop-up attacker (671). */
#include "core2/actor/actor.h"

#include <stdbool.h>

void trailrider_update(ActorRecord* actor);
/* The trail set's step for the rider: follows the point; true once the rider is gone. */
bool trailrider_step(ActorMarker* marker, const Vec3f* point, float size);
void stirring_update(ActorRecord* actor);
/* Stirring kinds switch their skeletal animation (blend 0.5 s, 1 s a cycle) with their
 * state, and watch it pass a time of the cycle. */
void stirring_anim_play(ActorRecord* actor, int32_t animId, int32_t state);
bool stirring_anim_passed(const ActorRecord* actor, float time);
void climbpole_update(ActorRecord* actor);
void popup_update(ActorRecord* actor);
void popup_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
