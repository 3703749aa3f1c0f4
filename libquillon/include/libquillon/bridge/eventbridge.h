#pragma once
/* Events for plain code: each call forwards to the context's event system.
 * Called before the context has its event system, registrations answer
 * EVENT_ID_NONE or LISTENER_ID_NONE and the other calls do nothing. */
#include "corran/events/EventTypes.h"
#include "libquillon/bridge/export.h"

#include <stdint.h>

/* name may be null ("Unknown"); the text is not copied and must stay valid. */
QUILLON_EXPORT EventID EventSystemRegisterEvent(const char* name);
/* file is not copied and must stay valid. Throws for EVENT_ID_NONE (the event was
 * never registered) and changes nothing. */
QUILLON_EXPORT ListenerID EventSystemRegisterListener(EventID eventId, EventCallback function, int32_t priority,
                                                      const char* file, int32_t line);
QUILLON_EXPORT void EventSystemUnregisterListener(EventID eventId, ListenerID listenerId);
/* Calls the event's listeners with event, in priority order; location is file and
 * line joined by a colon. Allocates nothing. */
QUILLON_EXPORT void EventSystemCallEvent(EventID eventId, void* event, const char* file, int32_t line,
                                         const char* location);
