#pragma once
// The port's GUI windows: created once at start-up, registered with the GUI shell,
// held through these handles, and released at shutdown. Main thread.
#include <functional>
#include <memory>
#include <string>

class QuorvaneModalWindow;

namespace Corran {
class ConsoleWindow;
class GuiWindow;
class StatsWindow;
} // namespace Corran

namespace Crosshair {
class Window;
}

namespace Mapper {
class MapperWindow;
}

namespace Notification {
class Window;
}

namespace QuorvaneGui {
class QuorvaneMenu;

// Each handle is empty until set-up and after Destroy. The windows of features not
// built yet are plain windows that draw nothing.
extern std::shared_ptr<QuorvaneMenu> portMenu;
extern std::shared_ptr<QuorvaneModalWindow> modalWindow;
extern std::shared_ptr<Corran::StatsWindow> statsWindow;
extern std::shared_ptr<Corran::ConsoleWindow> consoleWindow;
extern std::shared_ptr<Corran::GuiWindow> inputEditorWindow;
extern std::shared_ptr<Mapper::MapperWindow> gamepadMapperWindow;
extern std::shared_ptr<Corran::GuiWindow> modMenuWindow;
extern std::shared_ptr<Corran::GuiWindow> romhackMenuWindow;
extern std::shared_ptr<Corran::GuiWindow> saveEditorWindow;
extern std::shared_ptr<Corran::GuiWindow> gameplayToolsWindow;
extern std::shared_ptr<Corran::GuiWindow> cosmeticsEditorWindow;
extern std::shared_ptr<Corran::GuiWindow> displayOverlayWindow;
extern std::shared_ptr<Notification::Window> notificationWindow;
extern std::shared_ptr<Corran::GuiWindow> checkTrackerWindow;
extern std::shared_ptr<Corran::GuiWindow> checkTrackerSettingsWindow;
extern std::shared_ptr<Corran::GuiWindow> worldTrackerWindow;
extern std::shared_ptr<Corran::GuiWindow> worldTrackerSettingsWindow;
extern std::shared_ptr<Crosshair::Window> crosshairWindow;
extern std::shared_ptr<Corran::GuiWindow> inputViewerWindow;
extern std::shared_ptr<Corran::GuiWindow> inputViewerSettingsWindow;
extern std::shared_ptr<Corran::GuiWindow> eventDebuggerWindow;
extern std::shared_ptr<Corran::GuiWindow> occlusionDebugWindow;
extern std::shared_ptr<Corran::GuiWindow> kelstoRoomWindow;

// Creates the port menu (installed as the shell's menu) and the modal window (shown)
// and styles the GUI while the engine is built.
void SetupMenu();
// Looks up the framework's stats and console windows, and creates and registers the
// port's other windows; the notification and crosshair windows are shown.
void SetupGuiElements();
// Clears the shell's window registry and empties every handle.
void Destroy();
// Queues a popup behind the waiting ones; an empty second label shows one button.
void ShowModal(std::string title, std::string message, std::string button1, std::string button2,
               std::function<void()> button1Callback, std::function<void()> button2Callback);
// The menu's current theme colour id, for windows whose controls follow the menu.
int GetMenuThemeIndex();
// The popups waiting in the modal window's queue.
size_t GetModalPopupCount();
} // namespace QuorvaneGui
