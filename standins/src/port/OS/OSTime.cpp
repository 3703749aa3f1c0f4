// Stand-in for the console OS clock: no time has passed.
#include "port/OS/OSTime.h"

uint64_t osGetTime(void) {
    return 0;
}
