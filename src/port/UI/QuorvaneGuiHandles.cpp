// The port's window handles, empty until the GUI set-up fills them.
#include "QuorvaneGui.h"
#include "QuorvaneMenu.h"
#include "QuorvaneModalWindow.h"

#include "Controller/Mapper/MapperWindow.h"
#include "Crosshair.h"
#include "Notification.h"
#include "corran/window/gui/ConsoleWindow.h"
#include "corran/window/gui/StatsWindow.h"

namespace QuorvaneGui {
// Gives the handles that the header declares extern their single definition. A default-built
// shared_ptr is null and is set up before any dynamic initialiser runs, so early code reads an
// empty handle and never an undefined one. A handle still filled at exit would release its window
// only while globals are being destroyed, which Destroy avoids by emptying them earlier.
std::shared_ptr<QuorvaneMenu> portMenu;
std::shared_ptr<QuorvaneModalWindow> modalWindow;
std::shared_ptr<Corran::StatsWindow> statsWindow;
std::shared_ptr<Corran::ConsoleWindow> consoleWindow;
// The plain window type must match the header's declaration and the list in Destroy, which gathers
// pointers to handles of this one type.
std::shared_ptr<Corran::GuiWindow> inputEditorWindow;
std::shared_ptr<Mapper::MapperWindow> gamepadMapperWindow;
std::shared_ptr<Corran::GuiWindow> modMenuWindow;
std::shared_ptr<Corran::GuiWindow> romhackMenuWindow;
std::shared_ptr<Corran::GuiWindow> saveEditorWindow;
std::shared_ptr<Corran::GuiWindow> gameplayToolsWindow;
std::shared_ptr<Corran::GuiWindow> cosmeticsEditorWindow;
std::shared_ptr<Corran::GuiWindow> displayOverlayWindow;
std::shared_ptr<Notification::Window> notificationWindow;
std::shared_ptr<Corran::GuiWindow> checkTrackerWindow;
std::shared_ptr<Corran::GuiWindow> checkTrackerSettingsWindow;
std::shared_ptr<Corran::GuiWindow> worldTrackerWindow;
std::shared_ptr<Corran::GuiWindow> worldTrackerSettingsWindow;
std::shared_ptr<Crosshair::Window> crosshairWindow;
std::shared_ptr<Corran::GuiWindow> inputViewerWindow;
std::shared_ptr<Corran::GuiWindow> inputViewerSettingsWindow;
std::shared_ptr<Corran::GuiWindow> eventDebuggerWindow;
std::shared_ptr<Corran::GuiWindow> occlusionDebugWindow;
std::shared_ptr<Corran::GuiWindow> kelstoRoomWindow;
} // namespace QuorvaneGui
