// The port's window handles, empty until the GUI set-up fills them.
#include "QuorvaneGui.h"
#include "QuorvaneMenu.h"

namespace QuorvaneGui {
std::shared_ptr<QuorvaneMenu> portMenu;
} // namespace QuorvaneGui
