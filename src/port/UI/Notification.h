#pragma once
// Short messages shown in a corner of the screen; any thread may queue one.
#include "corran/window/gui/GuiWindow.h"

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Notification {

struct Options {
    int32_t id = 0;
    const char* itemIcon = nullptr;
    std::string prefix;
    ImVec4 prefixColor;
    std::string message;
    ImVec4 messageColor;
    std::string suffix;
    ImVec4 suffixColor;
    // Seconds left; 0 when emitted means the configured duration.
    float remainingTime = 0.0f;
};

// Queues the notification behind the others. Any thread.
void Emit(Options notification);
// A copy of the queue, oldest first. Any thread.
std::vector<Options> GetQueued();
// The opacity of a notification with that many seconds left: it fades out from four
// seconds to one second before it expires.
float FadeAlpha(float remainingTime);

// Draws every queued notification, stacked from the chosen corner, whatever the
// window's own visibility; ages the queue every frame.
class Window : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

    void Draw() override;

  protected:
    void DrawElement() override {}
    void InitElement() override {}
    void UpdateElement() override;
};

} // namespace Notification
