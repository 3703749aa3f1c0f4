#include "DevTools/ThreadWatchdog.h"

void ThreadWatchdog_Heartbeat(int32_t) {}
