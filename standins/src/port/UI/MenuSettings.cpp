// Stand-in for the Settings header: nothing is added.
#include "port/UI/QuorvaneMenu.h"

namespace QuorvaneGui {
void QuorvaneMenu::AddMenuSettings() {}
} // namespace QuorvaneGui
