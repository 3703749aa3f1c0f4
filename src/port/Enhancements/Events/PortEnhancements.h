#pragma once
/* The game's behaviour hook: asks the port's listeners whether to keep a piece of
 * the game's own behaviour. Game thread. */
#include <stdint.h>

/* Raises "VanillaBehavior" with the id, the default answer (non-zero: true) and the
 * extra arguments; returns the answer the listeners leave. */
bool PortEnhancements_VanillaBehavior(int32_t behaviourId, int32_t defaultAnswer, ...);
