/*
 * Passes display list debugging requests and queries to the graphics debugger of the current
 * window, found anew on each call. Without one, requests are dropped and queries answer false.
 */
#include "libquillon/bridge/gfxdebuggerbridge.h"

#include "corran/Context.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/debug/GfxDebugger.h"

namespace {

std::shared_ptr<Yarro::GfxDebugger> Debugger() {
    Corran::Context* context = Corran::Context::GetInstance();
    // The cast yields null for a window of another kind as well as for no window, so one test
    // covers both.
    const auto window =
        context != nullptr ? std::dynamic_pointer_cast<Yarro::Yarro3dWindow>(context->GetWindow()) : nullptr;
    return window != nullptr ? window->GetGfxDebugger() : nullptr;
}

} // namespace

void GfxDebuggerRequestDebugging(void) {
    if (const auto debugger = Debugger()) {
        debugger->RequestDebugging();
    }
}

bool GfxDebuggerIsDebuggingRequested(void) {
    const auto debugger = Debugger();
    return debugger != nullptr && debugger->IsDebuggingRequested();
}

void GfxDebuggerDebugDisplayList(Gfx* list) {
    if (const auto debugger = Debugger()) {
        debugger->DebugDisplayList(list);
    }
}

bool GfxDebuggerIsDebugging(void) {
    const auto debugger = Debugger();
    return debugger != nullptr && debugger->IsDebugging();
}
