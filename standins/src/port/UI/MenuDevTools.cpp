// Stand-in for the Network and Dev Tools headers: nothing is added.
#include "port/UI/QuorvaneMenu.h"

namespace QuorvaneGui {
void QuorvaneMenu::AddMenuNetwork() {}
void QuorvaneMenu::AddMenuDevTools() {}
} // namespace QuorvaneGui
