#pragma once
/* The calling thread's id as the platform reports it (the id the thread watchdog shows);
 * never 0. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t OS_CurrentThreadId(void);

#ifdef __cplusplus
}
#endif
