#include "core2/actors.h"

void framebuffer_fade_frame(void) {}
void framebuffer_effect_free(void) {}
void actor_array_pool_reset(void) {}
void actor_array_defrag_step(void) {}
void actor_collision_default(ActorMarker*, ActorMarker*, const void*, int32_t) {}
void actor_array_trim_unused(void) {}
