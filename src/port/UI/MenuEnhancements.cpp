// The "Enhancements" header: its sidebar entries in display order.
#include "MenuEnhancements.h"

namespace QuorvaneGui {

// Registers the header before the builders run, since they name it when they add their sidebar
// entries; a new builder is called at the place its entry should take.
void QuorvaneMenu::AddMenuEnhancements() {
    AddHeader(kEnhancementsHeader, "gSettings.Menu.EnhancementsSidebarSection");
    AddEnhancementsCutscenes(*this);
    AddEnhancementsGraphics(*this);
    AddEnhancementsCamera(*this);
    AddEnhancementsModes(*this);
    AddEnhancementsFixes(*this);
    AddEnhancementsGameplay(*this);
    AddEnhancementsBackports(*this);
    AddEnhancementsSaving(*this);
    AddEnhancementsCheats(*this);
    AddEnhancementsWindows(*this);
}

} // namespace QuorvaneGui
