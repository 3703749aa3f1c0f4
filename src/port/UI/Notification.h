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

// Notifications queued at once. A notification emitted while that many are queued makes
// the oldest give way: it is folded into one line, "+N more", which lasts as long as a
// notification emitted then and counts every notification folded until it expires.
inline constexpr size_t kMaxShown = 8;

// Queues the notification behind the others, folding the oldest when kMaxShown are
// queued (the first fold of a burst logs one line). Any thread.
void Emit(Options notification);
// A copy of the queue, oldest first: at most kMaxShown. Any thread.
std::vector<Options> GetQueued();
// The N of the "+N more" line; 0 while it is not shown. Any thread.
size_t GetFolded();
// The opacity of a notification with that many seconds left: it fades out from four
// seconds to one second before it expires.
float FadeAlpha(float remainingTime);

// Draws the queued notifications and the "+N more" line, stacked from the chosen
// corner one past another, whatever the window's own visibility; those that would pass
// the screen's far edge wait, not ageing, until the shown ones make room. Ages the
// shown ones every frame (all of them while the position is "hidden").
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
