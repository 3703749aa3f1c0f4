#pragma once
/* A noise meter for a stealth zone: while the player is in the zone of the
 * configured map (a range of x), movement raises the meter; a loud moment inside the
 * inner range catches the player, who is then sent back (a dialog, then a warp, or a
 * restart of the map once the zone's token is held). The meter draws on the HUD.
 *
 * Switched on once by a hack's registration, on the main thread, before the game
 * thread runs; the listeners run on the game thread. The configuration belongs to
 * the caller's static data. */
#include "yarro/Gfx.h"

#include <stdbool.h>
#include <stdint.h>

typedef struct StealthNoiseConfig {
    int32_t map;
    float outerMinX, outerMaxX;
    float innerMinX, innerMaxX;
    int32_t dialogTextId;
    /* The romhack configuration's warp number the player is sent to; when it has none,
     * the fallback runs (with 0, 0). */
    int32_t warpNumber;
    void (*fallback)(int32_t, int32_t);
    int32_t token;
} StealthNoiseConfig;

/* Stores the configuration, resets the meter and listens for the frame, the HUD
 * draw and the map load. */
void StealthNoise_Register(const StealthNoiseConfig* config);
/* For seconds, every moment counts amount of noise more. */
void StealthNoise_AddNoise(float amount, float seconds);
/* Whether the player was caught since the last map load. */
bool StealthNoise_WasCaught(void);
/* The meter's level, 0 to 1. */
float StealthNoise_Level(void);

/* One frame of the meter (the frame listener's body). */
void StealthNoise_Update(void);
/* Appends the meter to the HUD's display list (the HUD listener's body). */
void StealthNoise_DrawMeter(Gfx** gfx);
/* A filled rectangle of the colour at alpha; nothing with a zero width, height or
 * alpha. */
void StealthNoise_FillRect(Gfx** gfx, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b,
                           uint8_t a);
/* The map-load reset. */
void StealthNoise_Reset(void);

/* The bar's red and green at a noise level: green at 0, turning yellow by 0.6 and
 * red by 1 (integer steps of the level in hundredths, truncated). */
void StealthNoise_BarColour(float noise, uint8_t* red, uint8_t* green);

/* Forgets the configuration and the meter (the tests'; HackListen_ForgetAll drops
 * the listeners). */
void StealthNoise_Forget(void);
