// Stand-in: the hub's kinds other than its entrances, podiums and note doors do nothing
#include "core2/lair/lair.h"

void hub_cobweb_update(ActorRecord*) {}
void hub_cobweb2_update(ActorRecord*) {}
void hub_grate_update(ActorRecord*) {}
void hub_pipe_update(ActorRecord*) {}
void hub_pipe3_update(ActorRecord*) {}
void hub_advent_door_update(ActorRecord*) {}
void hub_eye_left_update(ActorRecord*) {}
void hub_eye_right_update(ActorRecord*) {}
void hub_grille_update(ActorRecord*) {}
void hub_hat_update(ActorRecord*) {}
void hub_brick_wall_update(ActorRecord*) {}
void hub_coffin_update(ActorRecord*) {}
void hub_coffin_lid_update(ActorRecord*) {}
void hub_coffin_lid_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_switch_map_flag(ActorRecord*) {}
void hub_switch_bound(ActorRecord*) {}
void hub_breakable_update(ActorRecord*) {}
void hub_cauldron_update(ActorRecord*) {}
void hub_cauldron_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_lobby_coffin_update(ActorRecord*) {}
void hub_crypt_gate_update(ActorRecord*) {}
void hub_crypt_gate_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_pellessa_update(ActorRecord*) {}
void hub_flight_pad_update(ActorRecord*) {}
void hub_jump_pad_update(ActorRecord*) {}
void hub_page_update(ActorRecord*) {}
void hub_page_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_refill_update(ActorRecord*) {}
void hub_refill_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_minion_update(ActorRecord*) {}
void hub_sound_trigger_update(ActorRecord*) {}
void hub_creature_update(ActorRecord*) {}
void hub_creature_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_guide_update(ActorRecord*) {}
void hub_host_update(ActorRecord*) {}
void hub_host_walk_update(ActorRecord*) {}
void hub_host_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_world_light_update(ActorRecord*) {}
void hub_world_light_draw(ActorMarker*, struct Gfx**, struct Mtx**, struct Vtx**) {}
void hub_breakable_break_by_flag(int32_t) {}
void hub_mechanism_start_by_flag(int32_t) {}
