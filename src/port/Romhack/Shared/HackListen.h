#pragma once
/* Helpers the hack behaviours share for their listeners: switching a listener on
 * (replacing the one its slot held), forgetting every one of them, and reading a
 * behaviour question's record. Switches on the main thread at start-up; the reads on
 * the game thread. */
#include "port/Enhancements/Events/PortEnhancements.h"

#include <stdint.h>

/* The hack behaviours' listeners run at this priority unless they say otherwise. */
#define HACK_LISTENER_PRIORITY EVENT_PRIORITY_NORMAL

/* Removes the slot's listener and registers callback on event at priority; the slot
 * is remembered for HackListen_ForgetAll. */
void HackListen_On(ListenerID* slot, EventID event, EventCallback callback, int32_t priority);
/* Removes every listener HackListen_On registered (the tests'). */
void HackListen_ForgetAll(void);

/* The behaviour record when the raised question is id; null for any other. */
static inline VanillaBehaviorArgs* HackListen_Behaviour(void* event, int32_t id) {
    VanillaBehaviorArgs* args = (VanillaBehaviorArgs*)event;
    return args->behaviourId == id ? args : NULL;
}

#ifdef __cplusplus
#include <algorithm>
#include <iterator>

/* Whether value is one of the list's. */
template <typename T, size_t N> bool HackListen_In(const T (&list)[N], T value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}
#endif
