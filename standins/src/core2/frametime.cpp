// Stand-in for the frame timer: no time passes.
#include "core2/frametime.h"

float frametime_delta(void) {
    return 0.0f;
}

void frametime_set_retraces(int32_t) {}
