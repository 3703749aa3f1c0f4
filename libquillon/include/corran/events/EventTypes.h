#pragma once
/* The values the event system trades with plain code: event and listener ids,
 * the listener function and the usual priorities. */
#include <stdint.h>

/* Handed out from 0 in registration order; EVENT_ID_NONE is no event. */
typedef int32_t EventID;
/* Counted from 0 per event; LISTENER_ID_NONE (all bits set) is no listener. */
typedef uint64_t ListenerID;
/* Called with the argument record of the raise; answers by writing into it. */
typedef void (*EventCallback)(void* event);

#define EVENT_ID_NONE ((EventID)-1)
#define LISTENER_ID_NONE ((ListenerID)-1)

/* Listeners run in ascending priority, so high-priority listeners have the last word. */
typedef enum EventPriority {
    EVENT_PRIORITY_LOW = 0,
    EVENT_PRIORITY_NORMAL = 1,
    EVENT_PRIORITY_HIGH = 2,
} EventPriority;
