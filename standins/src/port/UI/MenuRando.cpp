// Stand-in for the Rando header: nothing is added.
#include "port/UI/QuorvaneMenu.h"

namespace QuorvaneGui {
void QuorvaneMenu::AddMenuRando() {}
} // namespace QuorvaneGui
