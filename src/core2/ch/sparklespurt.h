#pragma once
/* The sparkle spurts that player moves throw off (shared kinds 511 gold and 512
 * silver): a short hop sideways that sheds particles and fades out. */
#include "core2/actor/actor.h"

void spurt_update(ActorRecord* actor);
/* The queued spawn of fxactor_spawn_near_player: actor id 511 or 512 at the player. */
void spurt_spawn(uintptr_t actorId);
