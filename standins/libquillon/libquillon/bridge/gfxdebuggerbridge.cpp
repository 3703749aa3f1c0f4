// Stand-in for the graphics debugger's exports: there is no debugger.
#include "libquillon/bridge/gfxdebuggerbridge.h"

bool GfxDebuggerIsDebugging(void) {
    return false;
}
