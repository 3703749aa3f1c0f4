#pragma once
// The port's menus and GUI windows as the engine builds and tears them down.
#include <memory>

namespace QuorvaneGui {
class QuorvaneMenu;

// The port menu; empty until SetupMenu.
extern std::shared_ptr<QuorvaneMenu> portMenu;

// Creates the port menu window and the modal window while the engine is built.
void SetupMenu();
// Creates the port's other GUI windows in the second start-up phase.
void SetupGuiElements();
// Releases the port's GUI windows at shutdown.
void DestroyGuiElements();
// The theme colour id the port's windows draw with: the menu's theme.
int GetMenuThemeIndex();
} // namespace QuorvaneGui
