#pragma once
/* Rimewhistle's own pieces that tests reach directly: the per-level item counters,
 * the honeycomb count and the palette transform. Game thread, except the
 * coefficients, which are set at start-up. */
#include <stdint.h>

/* Behaviour 87's body: on a level change outside the file select the level left
 * keeps its counters and the level entered gets its own back; at the file select
 * every level starts from the current counters (the first time only). */
void Rimewhistle_LevelSnapshots(int32_t levelLeft);
/* The collected honeycombs that count for level n. */
int32_t Rimewhistle_HoneycombCount(int32_t level);

#define RIMEWHISTLE_PALETTE_COEFFICIENTS 42

/* The 42 coefficients of the palette transform: for each of the two recoloured
 * textures, seven for red, then green, then blue. Until they are given the
 * transform does nothing. */
void Rimewhistle_SetPaletteCoefficients(const float* coefficients);
/* Recolours one 256-entry palette (16-bit big-endian RGBA 5-5-5-1) with 21
 * coefficients: every opaque entry's channel becomes c0 r + c1 g + c2 b + c3 r² +
 * c4 g² + c5 r g + c6 (rounded, 0 to 31). */
void Rimewhistle_RecolourPalette(uint8_t* palette, const float* coefficients);
/* Recolours textures 4 and 5 of the model, once the coefficients are known. */
void Rimewhistle_RecolourPalettes(uint8_t* model);

/* Forgets the snapshots and the coefficients (the tests'). */
void Rimewhistle_Forget(void);
