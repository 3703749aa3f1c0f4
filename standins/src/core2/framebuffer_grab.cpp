// Stand-in for the frame grab: no grabbed frame.
#include "core2/framebuffer_grab.h"

void* framebuffer_grab_get(void) {
    return nullptr;
}

void framebuffer_grab_viewport(void) {}
