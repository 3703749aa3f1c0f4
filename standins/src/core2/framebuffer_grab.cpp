// Stand-in for the frame grab: no grabbed frame.
#include "core2/framebuffer_grab.h"

void* framebuffer_grab_get(void) {
    return nullptr;
}

void framebuffer_grab_viewport(void) {}
void framebuffer_grab_alloc(void) {}
void framebuffer_grab_free(void) {}
void framebuffer_grab_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {}
void framebuffer_minigame_update(void) {}
void framebuffer_wait(void) {}
void framebuffer_transition_build(void*) {}
