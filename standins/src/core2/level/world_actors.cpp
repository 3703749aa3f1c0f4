#include "core2/level/world_actors.h"

#include "core2/actor/actor.h"

bool egg_can_hit_kind252(ActorMarker*) {
    return false;
}
void egg_hit_kind252(ActorMarker*) {}
