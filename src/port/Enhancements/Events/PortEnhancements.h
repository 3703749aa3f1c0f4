#pragma once
/* The port's named events and the game's behaviour hook.
 *
 * Every id below holds EVENT_ID_NONE until start-up registers the event by its
 * name (EventSystemRegisterEvent) and stores the returned id here; an event raised
 * with EVENT_ID_NONE reaches no listener. Raisers and listeners always read the id
 * from its global. */
#include "corran/events/EventTypes.h"

#include <stdint.h>

namespace PortEventIds {
extern EventID VanillaBehavior;
extern EventID OnGameFlagSet;
extern EventID OnItemCountChanged;
extern EventID OnSaveFileLoad;
extern EventID OnSaveClear;
extern EventID OnSaveLoad;
extern EventID OnGetLevelSpecificFlag;
} // namespace PortEventIds

/* Asks the port whether the game may run its own behaviour behaviourId: raises
 * "VanillaBehavior" with the answer starting as defaultAnswer (non-zero is true)
 * and the further arguments, and returns the answer the listeners leave. Pointer
 * arguments may be rewritten by listeners. */
bool PortEnhancements_VanillaBehavior(int32_t behaviourId, int32_t defaultAnswer, ...);
