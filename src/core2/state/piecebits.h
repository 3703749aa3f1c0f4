#pragma once
/* Bit arrays of collected pieces, numbered from 1: piece n is bit n mod 8 of byte
 * (n - 1) / 8, so byte 0 holds pieces 1 to 7 in bits 1 to 7 and piece 8 in bit 0,
 * byte 1 pieces 9 to 15 and then 16 in bit 0, and so on. The save file keeps the
 * bytes in this order. Game thread. */
#include "corran/events/EventTypes.h"

#include <stdint.h>

/* The record of "OnIsPlinketScoreCollected", "OnIsPlinketScoreSpawned" and
 * "OnIsHoneycombScoreCollected": a listener that sets handled answers with result
 * (not 0 = yes). */
typedef struct PieceQueryEvent {
    bool handled;
    int32_t piece;
    int32_t result;
} PieceQueryEvent;

/* The caller keeps n within the array. */
bool piecebits_test(const uint8_t* array, int32_t n);
/* Sets piece n when value is not 0, else clears it. */
void piecebits_write(uint8_t* array, int32_t n, int32_t value);
/* Raises eventId for piece n from the given source line. True, with *answer set,
 * when a listener handled it. */
bool piecebits_query(EventID eventId, int32_t n, const char* file, int32_t line, const char* location, bool* answer);
