#pragma once
/* The player's shadow: an actor kept between the player and the camera that draws a
 * flat model on the floor under the player, smaller the higher the player is. */
#include "core2/actor/actor.h"

/* The shadow's scale for the player's height above the floor: 0.43 on the floor down
 * to 0.28 at 300 and above. */
float shadow_scale_for_height(float height);
void shadow_update(ActorRecord* actor);
void shadow_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
