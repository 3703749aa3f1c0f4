// The port's GUI set-up: the menu and the modal window while the engine is built,
// the GUI style and every other port window in the second start-up phase, and
// their release at shutdown.
#include "QuorvaneGui.h"
#include "KelstoRoomWindow.h"
#include "QuorvaneInputEditorWindow.h"
#include "QuorvaneMenu.h"
#include "QuorvaneModalWindow.h"

#include "Controller/Mapper/MapperWindow.h"
#include "Crosshair.h"
#include "DevTools/EventDebugger.h"
#include "DevTools/GameplayTools.h"
#include "DevTools/OcclusionDebugWindow.h"
#include "DevTools/SaveEditor.h"
#include "DisplayOverlay.h"
#include "Enhancements/Cosmetics/CosmeticsEditorWindow.h"
#include "InputViewer.h"
#include "ModMenuWindow.h"
#include "Notification.h"
#include "Rando/CheckTracker.h"
#include "WorldTracker.h"
#include "corran/Context.h"
#include "corran/window/Window.h"
#include "corran/window/gui/ConsoleWindow.h"
#include "corran/window/gui/Gui.h"
#include "corran/window/gui/StatsWindow.h"

#include <spdlog/spdlog.h>

namespace QuorvaneGui {

namespace {

// Fetches the shell's GUI through the context and its window, and gives null when a link of that
// chain is missing, so callers can stop early. SetupMenu fills the menu and modal handles even
// without a GUI, while SetupGuiElements then leaves its handles as they are. A window created here
// is shared by its global handle and the GUI it is registered with, so Destroy has to let go on
// both sides. The popup functions go through static functions of the modal window class and don't
// touch its handle.
std::shared_ptr<Corran::Gui> ContextGui() {
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    return window != nullptr ? window->GetGui() : nullptr;
}

// Creates the window, keeps it in its handle and registers it with the shell.
template <typename Handle, typename... Args>
void AddWindow(Corran::Gui& gui, std::shared_ptr<Handle>& handle, Args&&... args) {
    // The handle is filled before the registration and the GUI is passed that same pointer, so a
    // caller can go on through the handle at once, as SetupGuiElements does to show the
    // notification window.
    handle = std::make_shared<Handle>(std::forward<Args>(args)...);
    gui.AddGuiWindow(handle);
}

// A window of the given class kept in a plain window handle.
template <typename Window, typename... Args>
void AddTypedWindow(Corran::Gui& gui, std::shared_ptr<Corran::GuiWindow>& handle, Args&&... args) {
    // The concrete class is known only at this point; later users of the handle see a plain window
    // and need a cast for anything more. Because make_shared builds the concrete type, resetting
    // the base handle still destroys the whole object.
    handle = std::make_shared<Window>(std::forward<Args>(args)...);
    gui.AddGuiWindow(handle);
}

// The GUI library's context exists once the window has opened its GUI. The menu scale
// is applied to this style afterwards.
void ApplyStyle() {
    // ImGui::GetStyle needs a current context, so without one the style is left alone.
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    // A reference to the live style: the writes below hold for the frames that follow until
    // something else overwrites them.
    ImGuiStyle& style = ImGui::GetStyle();
    style.FramePadding = ImVec2(4.0f, 6.0f);
    style.ItemSpacing = ImVec2(8.0f, 6.0f);
    style.Colors[ImGuiCol_MenuBarBg] = UIWidgets::ThemeColors().at(ThemeColorId::DarkGray);
}

} // namespace

void SetupMenu() {
    const auto gui = ContextGui();
    // Both objects are created before the GUI is tested, so GetMenuThemeIndex can read the menu
    // even where there is no GUI to install it in.
    portMenu = std::make_shared<QuorvaneMenu>("gOpenWindows.Menu", "Port Menu");
    modalWindow = std::make_shared<QuorvaneModalWindow>("gOpenWindows.ModalWindow", "Modal Window");
    if (gui == nullptr) {
        return;
    }
    gui->SetMenu(portMenu);
    gui->AddGuiWindow(modalWindow);
    modalWindow->Show();
    ApplyStyle();
}

void SetupGuiElements() {
    const auto gui = ContextGui();
    if (gui == nullptr) {
        return;
    }

    // The cast gives null both when the lookup finds no window and when the window found has
    // another class, so the one error message covers both. Set-up carries on either way with an
    // empty handle, which users of the handle have to expect.
    statsWindow = std::dynamic_pointer_cast<Corran::StatsWindow>(gui->GetGuiWindow("Stats"));
    if (statsWindow == nullptr) {
        SPDLOG_ERROR("Could not find stats window");
    }
    consoleWindow = std::dynamic_pointer_cast<Corran::ConsoleWindow>(gui->GetGuiWindow("Console"));
    if (consoleWindow == nullptr) {
        SPDLOG_ERROR("Could not find console window");
    }

    AddTypedWindow<QuorvaneInputEditorWindow>(*gui, inputEditorWindow, "gOpenWindows.ControllerConfiguration",
                                              "Configure Controller");
    // Uses AddWindow because this handle has the window's own type; AddTypedWindow takes only
    // plain window handles. The constructor gets no arguments from here.
    AddWindow(*gui, gamepadMapperWindow);
    AddTypedWindow<QuorvaneModMenuWindow>(*gui, modMenuWindow, "gOpenWindows.ModMenu", "Mod Menu");
    AddTypedWindow<QuorvaneRomhackMenuWindow>(*gui, romhackMenuWindow, "gOpenWindows.RomhackMenu", "Romhack Menu");
    AddTypedWindow<SaveEditorWindow>(*gui, saveEditorWindow, "gOpenWindows.SaveEditor", "Save Editor", ImVec2(480, 600));
    AddTypedWindow<GameplayToolsWindow>(*gui, gameplayToolsWindow, "gOpenWindows.GameplayTools", "Gameplay Tools",
                                         ImVec2(480, 600));
    AddTypedWindow<CosmeticsEditorWindow>(*gui, cosmeticsEditorWindow, "gOpenWindows.CosmeticsEditor",
                                          "Cosmetics Editor", ImVec2(550, 520));
    AddTypedWindow<DisplayOverlay::DisplayOverlayWindow>(*gui, displayOverlayWindow, "gOpenWindows.DisplayOverlay",
                                                         "Display Overlay");
    AddWindow(*gui, notificationWindow, "gOpenWindows.Notifications", "Notifications Window");
    // Needs the handle that the line above fills, so the two must stay in this order.
    notificationWindow->Show();
    AddTypedWindow<Rando::CheckTracker::CheckTrackerWindow>(*gui, checkTrackerWindow, "gOpenWindows.CheckTracker",
                                                            "Check Tracker", ImVec2(375, 460));
    AddTypedWindow<Rando::CheckTracker::SettingsWindow>(*gui, checkTrackerSettingsWindow,
                                                        "gOpenWindows.CheckTrackerSettings", "Check Tracker Settings");
    // Called once both check tracker windows exist and are registered; keep it behind them when
    // reordering this block.
    Rando::CheckTracker::RefreshWindow();
    AddTypedWindow<WorldTracker::WorldTrackerWindow>(*gui, worldTrackerWindow, "gOpenWindows.WorldTracker",
                                                     "World Tracker", ImVec2(375, 460));
    AddTypedWindow<WorldTracker::SettingsWindow>(*gui, worldTrackerSettingsWindow,
                                                 "gOpenWindows.WorldTrackerSettings", "World Tracker Settings");
    AddWindow(*gui, crosshairWindow, "gOpenWindows.Crosshair", "Crosshair");
    crosshairWindow->Show();
    AddTypedWindow<InputViewer::InputViewerWindow>(*gui, inputViewerWindow, "gOpenWindows.InputViewer",
                                                   "Input Viewer");
    AddTypedWindow<InputViewer::SettingsWindow>(*gui, inputViewerSettingsWindow, "gOpenWindows.InputViewerSettings",
                                                "Input Viewer Settings", ImVec2(500, 525));
    AddTypedWindow<EventDebugger::EventDebuggerWindow>(*gui, eventDebuggerWindow, "gOpenWindows.EventDebugger",
                                                       "Event Debugger");
    AddTypedWindow<OcclusionDebugWindow>(*gui, occlusionDebugWindow, "gOpenWindows.OcclusionDebug",
                                        "Occlusion Debugger");
    AddTypedWindow<KelstoRoomWindow>(*gui, kelstoRoomWindow, "gOpenWindows.KelstoRoom", "Kelsto Room");
}

void Destroy() {
    // The GUI's references go first and the handles after it, and a window is destroyed when its
    // last reference goes. Without a GUI the handles are still emptied.
    if (const auto gui = ContextGui(); gui != nullptr) {
        gui->ClearGuiWindows();
    }
    portMenu.reset();
    modalWindow.reset();
    statsWindow.reset();
    consoleWindow.reset();
    // The list holds pointers to the handles because a list of the handles themselves would hold
    // copies, and resetting those would leave the globals filled. It can take only handles of the
    // plain window type, so the others are reset one by one around it. A new plain handle must be
    // added here, or its window outlives Destroy.
    for (auto* handle :
         { &inputEditorWindow, &modMenuWindow, &romhackMenuWindow, &saveEditorWindow, &gameplayToolsWindow,
           &cosmeticsEditorWindow, &displayOverlayWindow, &checkTrackerWindow, &checkTrackerSettingsWindow,
           &worldTrackerWindow, &worldTrackerSettingsWindow, &inputViewerWindow, &inputViewerSettingsWindow,
           &eventDebuggerWindow, &occlusionDebugWindow, &kelstoRoomWindow }) {
        handle->reset();
    }
    gamepadMapperWindow.reset();
    notificationWindow.reset();
    crosshairWindow.reset();
}

void ShowModal(std::string title, std::string message, std::string button1, std::string button2,
               std::function<void()> button1Callback, std::function<void()> button2Callback) {
    // The arguments were taken by value, so they are moved on rather than copied a second time.
    QuorvaneModalWindow::RegisterPopup(std::move(title), std::move(message), std::move(button1), std::move(button2),
                                       std::move(button1Callback), std::move(button2Callback));
}

int GetMenuThemeIndex() {
    // Before SetupMenu and after Destroy there is no menu to ask, and callers get the light blue
    // id instead of a null access.
    return portMenu != nullptr ? portMenu->menuThemeIndex : ThemeColorId::LightBlue;
}

size_t GetModalPopupCount() {
    return QuorvaneModalWindow::GetPopupCount();
}

} // namespace QuorvaneGui
