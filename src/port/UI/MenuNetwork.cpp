// The "Network" header: one empty sidebar entry that the co-op menu code fills.
#include "QuorvaneMenu.h"

namespace QuorvaneGui {

void QuorvaneMenu::AddMenuNetwork() {
    AddHeader("Network", "gSettings.Menu.NetworkSidebarSection");
    AddSidebarEntry("Network", "Kelsto", 2);
}

} // namespace QuorvaneGui
