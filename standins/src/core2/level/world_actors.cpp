#include "core2/level/world_actors.h"

#include "core2/actor/actor.h"

bool overlay7_check_actor232_state3(const Vec3f*) {
    return false;
}
bool cheat_entry_is_active(void) {
    return false;
}
void piece46_marker_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
int32_t overlay4_counter_get(void) {
    return 0;
}
int32_t overlay4_counter_target(void) {
    return 5;
}
void overlay4_counter_increment(void) {}
bool egg_can_hit_kind174(ActorMarker*) {
    return false;
}
void egg_hit_kind174(ActorMarker*) {}
bool egg_can_hit_kind252(ActorMarker*) {
    return false;
}
void egg_hit_kind252(ActorMarker*) {}
void overlay4_map18_init(void) {}
void overlay4_map18_update(void) {}
void overlay4_flag6_init(void) {}
void overlay4_flag6_update(void) {}
void overlay4_map19_init(void) {}
void overlay4_map19_update(void) {}
void overlay4_map19_end(void) {}
void overlay4_map21_init(void) {}
void overlay4_map21_update(void) {}
void cheat_entry_init(void) {}
void cheat_entry_update(void) {}
void cheat_entry_end(void) {}
