#pragma once
/* The console's OS clock as the game reads it. */
#include <stdint.h>

/* Console ticks since the OS services started. */
uint64_t osGetTime(void);
