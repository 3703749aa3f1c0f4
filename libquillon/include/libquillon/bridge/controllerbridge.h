#pragma once
/* The console controller record the control deck fills for the game, and the game-input
 * blocks for plain code. */
#include "libquillon/bridge/export.h"

#include <stddef.h>
#include <stdint.h>

/* One port's controller state. The game keeps four of them in an array (port n at byte
 * 20 * n); the deck writes only the fields named here. */
typedef struct PadRawInput {
    uint16_t buttons; /* OR of the console button bits */
    int8_t stick_x;   /* -85..85, right positive */
    int8_t stick_y;   /* -85..85, up positive */
    uint8_t reserved4[4];
    float gyro_x;
    float gyro_y;
    int8_t stick2_x; /* the second stick, as stick_x and stick_y */
    int8_t stick2_y;
    uint8_t reserved18[2];
} PadRawInput;

#ifdef __cplusplus
static_assert(sizeof(PadRawInput) == 20, "the pad record is shared with the game");
static_assert(offsetof(PadRawInput, gyro_x) == 8 && offsetof(PadRawInput, stick2_x) == 16,
              "the pad record is shared with the game");
#endif

/* While at least one id blocks, the deck leaves the game's records as handed over.
 * Blocking an id twice needs one unblock; unblocking an id not held does nothing.
 * Both do nothing before the context has its control deck. */
QUILLON_EXPORT void ControllerBlockGameInput(uint16_t inputBlockId);
QUILLON_EXPORT void ControllerUnblockGameInput(uint16_t inputBlockId);
