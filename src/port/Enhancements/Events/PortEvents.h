#pragma once
/* The port's named events: their ids and the argument records their raisers build.
 *
 * Every id holds EVENT_ID_NONE until start-up registers the event by its name
 * (EventSystemRegisterEvent) and stores the returned id here; an event raised with
 * EVENT_ID_NONE reaches no listener. Raisers and listeners always read the id from
 * its global. Every record begins with the handled flag, false when raised. */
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
extern EventID ViewportFrustumUpdate;
extern EventID GameFrameUpdate;
extern EventID OnControllerUpdate;
extern EventID OnSnJItemState;
extern EventID OnIsHoneycombScoreCollected;
extern EventID OnIsPlinketScoreCollected;
extern EventID OnIsPlinketScoreSpawned;
extern EventID FrameDrawEnd;
extern EventID OnMapLoad;
extern EventID OnReset;
} // namespace PortEventIds

/* Raised when the frustum planes are recomputed: the two half-angle values the side
 * planes are built from; listeners may change both. */
typedef struct ViewportFrustumUpdateArgs {
    bool handled;
    float* horizontal;
    float* vertical;
} ViewportFrustumUpdateArgs;

/* Raised after each presented frame. */
typedef struct FrameDrawEndArgs {
    bool handled;
} FrameDrawEndArgs;

/* Raised at the end of every game frame while a game core state other than idle runs,
 * and after every controller read: the handled flag alone. */
typedef struct GameFrameUpdateArgs {
    bool handled;
} GameFrameUpdateArgs;

typedef struct ControllerUpdateArgs {
    bool handled;
} ControllerUpdateArgs;

/* Raised by the port's "reset" command: the handled flag alone. */
typedef struct ResetArgs {
    bool handled;
} ResetArgs;
