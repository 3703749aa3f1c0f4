#pragma once
/* The event system for plain code. Call only while the context holds its event
 * system. */
#include "libquillon/bridge/export.h"

#include <stdint.h>

/* Calls every listener of eventId with args, whose first byte is the handled flag
 * (clear it before the call); listeners may write the record. location is file and
 * line joined by a colon. An id without listeners (or -1) does nothing. */
QUILLON_EXPORT void EventSystemCallEvent(int32_t eventId, void* args, const char* file, int32_t line,
                                         const char* location);
