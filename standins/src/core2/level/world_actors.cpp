#include "core2/level/world_actors.h"

#include "core2/actor/actor.h"

bool cheat_entry_is_active(void) {
    return false;
}
void piece46_marker_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
bool egg_can_hit_kind252(ActorMarker*) {
    return false;
}
void egg_hit_kind252(ActorMarker*) {}
void cheat_entry_init(void) {}
void cheat_entry_update(void) {}
void cheat_entry_end(void) {}
