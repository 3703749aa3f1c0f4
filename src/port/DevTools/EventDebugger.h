#pragma once
// The event debugger: a window listing every event of the framework's event system
// with, per event, the places that raise it and every listener in call order (source,
// line, priority). It only reads: each frame it works on a copy of the event table.
// Registered by the port's GUI set-up as "Event Debugger". Main thread.
#include "corran/window/gui/GuiWindow.h"

#include <cstdint>
#include <string>

namespace EventDebugger {

// "%s (ID: %d) [%d]" of an event (an unnamed one shows "Unknown").
std::string EventHeader(const char* name, int32_t id, size_t listeners);
// "Low", "Normal" or "High" for priorities 0 to 2; empty for any other.
const char* PriorityLabel(int32_t priority);

class EventDebuggerWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

  protected:
    void DrawElement() override;
    // Clears both expand and collapse requests.
    void InitElement() override;
    void UpdateElement() override {}
};

} // namespace EventDebugger
