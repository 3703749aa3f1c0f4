#pragma once
/* The graphics debugger for plain code: each call reaches the debugger of the game
 * window. Without a game window or debugger the queries answer false and the other
 * calls do nothing. Any thread. */
#include "libquillon/bridge/export.h"
#include "yarro/Gfx.h"

#include <stdbool.h>

/* Asks for debugging; it starts with GfxDebuggerDebugDisplayList. */
QUILLON_EXPORT void GfxDebuggerRequestDebugging(void);
QUILLON_EXPORT bool GfxDebuggerIsDebuggingRequested(void);
/* Holds every following frame at the first command of list. */
QUILLON_EXPORT void GfxDebuggerDebugDisplayList(Gfx* list);
/* True while the debugger holds a frame. */
QUILLON_EXPORT bool GfxDebuggerIsDebugging(void);
