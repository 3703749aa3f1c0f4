/*
 * The frame buffer fade and the effect's release return at once, touching no memory.
 */
#include "core2/actors.h"

void framebuffer_fade_frame(void) {}
void framebuffer_effect_free(void) {}
