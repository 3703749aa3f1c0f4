/*
 * Hands a display list over for debugging: a request raises a flag, and DebugDisplayList answers
 * it by storing the list, setting the break point to it alone and clearing the request. The mutex
 * guards list and break point together.
 */
#include "yarro/debug/GfxDebugger.h"

namespace Yarro {

void GfxDebugger::RequestDebugging() {
    mDebuggingRequested = true;
}

bool GfxDebugger::IsDebuggingRequested() const {
    return mDebuggingRequested;
}

void GfxDebugger::DebugDisplayList(Gfx* list) {
    {
        std::lock_guard lock(mMutex);
        mDebugList = list;
        mBreakPoint = { list };
    }
    mDebugging = true;
    mDebuggingRequested = false;
}

bool GfxDebugger::IsDebugging() const {
    return mDebugging;
}

bool GfxDebugger::HasBreakPoint(const std::vector<Gfx*>& path) const {
    std::lock_guard lock(mMutex);
    return path == mBreakPoint;
}

Gfx* GfxDebugger::GetDebugList() const {
    std::lock_guard lock(mMutex);
    return mDebugList;
}

} // namespace Yarro
