#include "core2/actors.h"

void anim_system_init(void) {}
void texture_ref_swap(void) {}
void actor_removals_enable(void) {}
void actor_removals_disable(void) {}
void actor_removals_flush(void) {}
void framebuffer_fade_frame(void) {}
void framebuffer_effect_free(void) {}
