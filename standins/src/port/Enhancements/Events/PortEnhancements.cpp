// Stand-in for the behaviour hook: no listener, so the default answer holds.
#include "port/Enhancements/Events/PortEnhancements.h"

bool PortEnhancements_VanillaBehavior(int32_t, int32_t defaultAnswer, ...) {
    return defaultAnswer != 0;
}

void PortEnhancements_RegisterEvents(void) {}
