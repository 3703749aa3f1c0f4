#pragma once
/* What the sound-slot modules share: where sounds are heard from. */
#include "core1/vec3.h"

/* The player's position when the player exists, else the origin. */
void sfx_listener_get(Vec3f* out);
