// Stand-in for the Enhancements header: nothing is added.
#include "port/UI/QuorvaneMenu.h"

namespace QuorvaneGui {
void QuorvaneMenu::AddMenuEnhancements() {}
} // namespace QuorvaneGui
