#pragma once
/* The delayed-call queue: runs a callback a number of seconds of game time later.
 * Game thread. */
#include <stdint.h>

typedef struct DelayedCall DelayedCall;
typedef void (*DelayedCallFn3)(uint64_t a, uint64_t b, uint64_t c);

/* Adds a call of callback(a, b, c) due delay seconds from now and answers its entry;
 * null when it cannot be added. */
DelayedCall* delay_call_3(float delay, DelayedCallFn3 callback, uint64_t a, uint64_t b, uint64_t c);
