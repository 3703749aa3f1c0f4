// Stand-in for the port's menus: no GUI window is made.
#include "port/UI/QuorvaneGui.h"

namespace QuorvaneGui {
void SetupMenu() {}
void SetupGuiElements() {}
void DestroyGuiElements() {}
} // namespace QuorvaneGui
