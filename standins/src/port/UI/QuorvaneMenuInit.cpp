// Stand-in for the port menu's initialisation: no header is built.
#include "port/UI/QuorvaneMenu.h"

namespace QuorvaneGui {
void QuorvaneMenu::InitElement() {}
} // namespace QuorvaneGui
