#pragma once
/* The graphics debugger for plain code: each call reaches the game window's debugger
 * and answers false while there is none. */
#include "libquillon/bridge/export.h"

#include <stdbool.h>

/* True while the debugger holds a frame. */
QUILLON_EXPORT bool GfxDebuggerIsDebugging(void);
