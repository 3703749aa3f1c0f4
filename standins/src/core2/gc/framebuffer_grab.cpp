// Stand-in for the frame grab's wait: nothing waited for.
#include "core2/gc/framebuffer_grab.h"

void framebuffer_wait(void) {}
