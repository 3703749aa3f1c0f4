// Stand-in for the frame grab's wait: nothing waited for.
#include "core2/framebuffer_grab.h"

void framebuffer_wait(void) {}
