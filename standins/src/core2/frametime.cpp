#include "core2/frametime.h"

float frametime_delta(void) {
    return 0.0f;
}
