#include "core2/actors.h"

void framebuffer_fade_frame(void) {}
void framebuffer_effect_free(void) {}
void actor_collision_default(ActorMarker*, ActorMarker*, const void*, int32_t) {}
