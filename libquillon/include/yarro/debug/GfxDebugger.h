#pragma once
// The graphics debugger: holds a frame's display list at a break point. A caller asks
// for debugging, then names the display list to inspect; from then on the
// interpreter stops each frame's command loop when its path of calling commands
// reaches the break point. The window and its interpreter share one. The flags may
// be read and written from any thread; the break point is guarded by a lock.
#include "yarro/Gfx.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Yarro {

class GfxDebugger {
  public:
    void RequestDebugging();
    bool IsDebuggingRequested() const;
    // Starts debugging list: the break point is its first command.
    void DebugDisplayList(Gfx* list);
    bool IsDebugging() const;
    // True when path equals the break point entry for entry.
    bool HasBreakPoint(const std::vector<Gfx*>& path) const;
    // The list under inspection, or null.
    Gfx* GetDebugList() const;

  private:
    std::atomic<bool> mDebugging = false;
    std::atomic<bool> mDebuggingRequested = false;
    mutable std::mutex mMutex;
    Gfx* mDebugList = nullptr;
    std::vector<Gfx*> mBreakPoint;
};

} // namespace Yarro
