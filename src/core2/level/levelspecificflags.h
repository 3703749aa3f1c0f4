#pragma once
/* The 64 flags of the current level (LevelFlags), cleared when a new level is
 * entered. Reads ask "OnGetLevelSpecificFlag" first, so the port may answer for the
 * stored bit; writes that change a stored bit raise "OnGameFlagSet" (flag kind 2).
 * Flag numbers outside 0..63 are logged and ignored. Game thread only. */
#include <stdint.h>

#define LEVEL_FLAG_COUNT 64

/* The record of "OnGetLevelSpecificFlag": a listener that sets handled answers
 * with result. */
typedef struct LevelFlagQueryEvent {
    bool handled;
    int32_t index;
    int32_t result;
} LevelFlagQueryEvent;

/* The listener's answer when one handled the query, else the stored bit. */
int32_t flags_level_get(int32_t n);
/* Writes the bit and answers the old value, taken as flags_level_get takes it. */
int32_t flags_level_set_old(int32_t n, int32_t value);
void flags_level_set(int32_t n, int32_t value);
/* Raises only when raise is not 0 and the bit changed. */
void flags_level_write(int32_t n, int32_t value, int32_t raise);
/* Writes count bits and raises one event, whether or not a bit changed. */
void flags_level_write_bits(int32_t first, uint32_t value, int32_t count);
/* Bit i (modulo 32) of the answer is the stored flag first + i. */
uint32_t flags_level_read_bits(int32_t first, int32_t count);
/* Clears every level flag without raising. */
void flags_level_clear(void);
/* *size receives 8 and *data the live array. */
void flags_level_save_section(int32_t* size, uint8_t** data);
