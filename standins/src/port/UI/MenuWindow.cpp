// Stand-in for the menu window: nothing is drawn and no back-end is listed.
#include "port/UI/Menu.h"

namespace Corran {
void Menu::DrawElement() {}
void Menu::InitElement() {}
bool Menu::DrawHeaderButton(std::string) { return false; }
bool Menu::DrawSidebarButton(std::string) { return false; }
bool Menu::MenuDrawItem(WidgetInfo&, int32_t, int32_t) { return false; }
int Menu::DrawSearchResults(std::string) { return 0; }
void Menu::AddSearchSidebar() {}
void Menu::RemoveSearchSidebar() {}
void Menu::RefreshWindowBackends() {}
void Menu::RefreshAudioBackends() {}
} // namespace Corran
