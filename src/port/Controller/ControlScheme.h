#pragma once
/* The port's control schemes, applied to the game's controller input. Game thread. */
#include "OS/OSCont.h"

#ifdef __cplusplus
extern "C" {
#endif

/* In normal play, applies the control scheme of "gSettings.Controls.Scheme" to
 * controller 0's record in place: button remaps and actions of the second stick.
 * Nothing for a null record or in any other game mode. */
void port_shapeControllerInput(OSContPad* pad);

#ifdef __cplusplus
}
#endif
