#pragma once
// The co-op room window: a small window without a title that lists the players of the
// room, by team, with the owner's mark, their maps, teleport buttons and version and
// seed warnings; in the public room only the number of players online. It draws
// nothing while the client is not connected. Main thread: it reads the copies the game
// thread publishes.
#include "corran/window/gui/GuiWindow.h"

#include <string>
#include <vector>

class KelstoRoomWindow : public Corran::GuiWindow {
  public:
    using Corran::GuiWindow::GuiWindow;

    void Draw() override;
    // The player list, also drawn inside the connection panel while the window is shut.
    void DrawElement() override;

  protected:
    void InitElement() override {}
    void UpdateElement() override {}
};

// The tooltip lines of the warning a client of that build version gets; none for this
// build's own version.
std::vector<std::string> KelstoRoom_VersionWarning(const std::string& theirs);

// The icon font's glyphs the co-op menus show.
namespace KelstoIcons {
inline constexpr const char* kCheck = "\xef\x80\x8c";
inline constexpr const char* kGavel = "\xef\x83\xa3";
inline constexpr const char* kLocationArrow = "\xef\x84\xa4";
inline constexpr const char* kWarning = "\xef\x81\xb1";
} // namespace KelstoIcons
