#pragma once
/* The game's behaviour hook: asks the port's listeners whether to keep a piece of
 * the game's own behaviour. Game thread. */
#include "port/Enhancements/Events/PortEvents.h"

#include <stdint.h>

/* Raises "VanillaBehavior" with behaviourId, the answer starting as defaultAnswer
 * (non-zero is true) and the further arguments, and returns the answer the
 * listeners leave. Pointer arguments may be rewritten by listeners. */
bool PortEnhancements_VanillaBehavior(int32_t behaviourId, int32_t defaultAnswer, ...);

/* Registers the port's named events in their fixed order and fills PortEventIds.
 * Main thread, once at start-up. */
void PortEnhancements_RegisterEvents(void);
