// Stand-in for the event exports: no event has listeners.
#include "libquillon/bridge/eventbridge.h"

QUILLON_EXPORT void EventSystemCallEvent(int32_t, void*, const char*, int32_t, const char*) {}
