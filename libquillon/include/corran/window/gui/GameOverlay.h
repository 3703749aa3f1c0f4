#pragma once
// Text drawn over the game picture: notifications stacked in the lower right corner,
// white with a black shadow, fading out.
#include <imgui.h>
#include <string>
#include <unordered_map>

namespace Corran {

class GameOverlay {
  public:
    GameOverlay();
    virtual ~GameOverlay();

    // Registers the font resource factory.
    void Init();
    // Formats the text (cut to 1023 characters) and shows it as a notification that
    // fades out over duration / 0.05 drawn frames. The flag is not used.
    virtual void TextDrawNotification(float duration, bool flag, const char* fmt, ...);
    // Draws the overlay window; once per frame.
    void Draw();
    // The GUI library's id of the overlay window; 0 while it does not exist.
    ImGuiID GetOverlayWindowId();

  private:
    struct Overlay {
        int type;
        std::string value;
        float duration;
        float fadeTime;
    };

    void TextDraw(float x, float y, const ImVec4& colour, const std::string& text);
    ImFont* CurrentFont();

    std::unordered_map<std::string, ImFont*> mFonts;
    std::unordered_map<std::string, Overlay> mOverlays;
    std::string mCurrentFont = "Default";
    bool mNeedsCleanup = false;
};

} // namespace Corran
