#pragma once
/* Small port answers for the game about its launch and settings. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Whether an app mode was chosen on the command line instead of the game. */
bool Game_HasAppMode(void);
/* 2 (straight to the file select) while a romhack is active, else the setting
 * "gSettings.BootSequence" (default 0). */
int32_t port_getBootSequence(void);
/* The strength factor of the game's rumble pulses, from the rumble mapping of the
 * controller on port 0; 0.5 without one. */
float port_getRumbleStrength(void);
/* Loads the GUI's item icon textures; called once at start-up. */
void port_loadItemIconTextures(void);

#ifdef __cplusplus
}
#endif
