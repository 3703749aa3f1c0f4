/*
 * Narrows the platform's own thread id to a signed 32-bit value.
 */
#include "OSThreadId.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

int32_t OS_CurrentThreadId(void) {
#if defined(_WIN32)
    return static_cast<int32_t>(GetCurrentThreadId());
#else
    return static_cast<int32_t>(gettid());
#endif
}
