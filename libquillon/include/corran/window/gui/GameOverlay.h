#pragma once
// Text drawn over the game picture: notifications and status lines.

namespace Corran {

class GameOverlay {
  public:
    GameOverlay();
    virtual ~GameOverlay();

    // Formats the text (at most 1023 characters) and shows it as a notification
    // for the given number of seconds.
    virtual void TextDrawNotification(float duration, bool flag, const char* fmt, ...);
};

} // namespace Corran
