#pragma once
// Free look: an orbit camera around the player, turned by the second stick. The game's
// camera code calls these directly; the state is module-wide. Game thread.
#include <stdint.h>

// "gEnhancements.Camera.FreeLook.Enabled" is on.
bool FreeLook_IsEnabled();

// The game's camera-input check, every frame: 1 while free look holds the camera (the
// game then skips its own camera buttons), else 0. Enters free look on a stick push of
// strength 0.3 or more while the camera follows the player (controller 10, 11 or 1);
// leaves it when switched off, when a C-button camera control is used or when the
// game changed controller on its own.
int32_t FreeLook_CheckActive();

// The update of the dynamic camera's free-look controller (kind 20).
void FreeLook_Update();

// The second stick with its radial dead zone: out receives the scaled stick; answers
// the strength, 0 inside the dead zone, 1 at full push.
float FreeLook_StickStrength(const float stick[2], float out[2]);

// The free-look pitch in degrees, within [-85, 40].
float FreeLook_Pitch();
