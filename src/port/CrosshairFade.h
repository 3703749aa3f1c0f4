#pragma once
/* The crosshair's fade over five game frames. Game thread. */
#include <stdint.h>

/* Asks for the crosshair in the current game frame. */
void Crosshair_ShowThisFrame(void);
/* Once per game frame: one step toward 5 when the crosshair was asked for, else
 * toward 0; clears the request and answers the level (opacity is level / 5). */
int32_t Crosshair_StepFade(void);
/* The level of the last step, 0 to 5; read by the GUI thread without a lock. */
int32_t Crosshair_GetFadeLevel(void);
