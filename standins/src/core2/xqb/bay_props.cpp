#include "core2/xqb/bay.h"

void overlay8_bobbing_float_update(ActorRecord*) {}
void overlay8_raft_update(ActorRecord*) {}
void overlay8_snap_trap_update(ActorRecord*) {}
void overlay8_snap_trap_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay8_idle_prop_update(ActorRecord*) {}
void overlay8_box_boss_update(ActorRecord*) {}
void overlay8_box_boss_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay8_box_boss_spawner_update(ActorRecord*) {}
void overlay8_hopper_update(ActorRecord*) {}
void overlay8_hopper_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay8_hopper_counter_update(ActorRecord*) {}
void overlay8_far_prop_update(ActorRecord*) {}
void overlay8_far_prop_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void overlay8_bonus_flag_prop_update(ActorRecord*) {}
