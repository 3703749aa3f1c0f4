// Stand-in for the port's menus: no GUI window is made.
#include "port/UI/QuorvaneGui.h"
#include "port/UI/UIWidgets.h"

namespace QuorvaneGui {
void SetupMenu() {}
void SetupGuiElements() {}
void DestroyGuiElements() {}
int GetMenuThemeIndex() { return ThemeColorId::LightBlue; }
} // namespace QuorvaneGui
