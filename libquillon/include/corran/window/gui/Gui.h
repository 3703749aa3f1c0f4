#pragma once
// The GUI shell that the window holds: the GUI library's context, the registry of
// named windows, the port's menu and the overlay drawn over the game. Everything
// that touches a GUI library back-end is a virtual slot the back-end binding fills.
#include "corran/window/gui/ImGuiCompat.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corran {

class GameOverlay;
class GuiLayoutFile;
class GuiWindow;

// What a window back-end hands the GUI to bind it to its window.
struct GuiWindowInitData {
    // The SDL window or the native window handle.
    void* Window;
    // The OpenGL context or the device context.
    void* Context;
    // The rendering device, where the back-end has one.
    void* Device;
    // 1 DXGI, 2 SDL.
    uintptr_t Backend;
};

// One native window event offered to the GUI.
union WindowEvent {
    struct {
        // An SDL_Event.
        void* Event;
    } Sdl;
    struct {
        void* Handle;
        uint32_t Msg;
        uint64_t Param1;
        int64_t Param2;
    } Win32;
};

class Gui {
  public:
    // Registers the given windows, then the built-in ones the list does not replace.
    explicit Gui(std::vector<std::shared_ptr<GuiWindow>> guiWindows = {});
    virtual ~Gui();

    // Creates and configures the GUI library context, fonts and back-ends.
    void Init();
    // Begin and end one GUI frame; the end draws the GUI over the game view.
    virtual void StartFrame();
    virtual void EndFrame();

    void AddGuiWindow(std::shared_ptr<GuiWindow> guiWindow);
    // The registered window, or null.
    std::shared_ptr<GuiWindow> GetGuiWindow(const std::string& name);
    void ClearGuiWindows();
    void SetMenu(std::shared_ptr<GuiWindow> menu);
    std::shared_ptr<GuiWindow> GetMenu();

    // True when the menu window or the menu bar window exists and is visible.
    virtual bool IsMenuOrMenuBarVisible();
    // The GUI library's id of the "Main Game" window that shows the game picture; 0
    // while that window does not exist.
    virtual uint32_t GetGameWindowId();
    // The overlay that shows notifications over the game.
    virtual std::shared_ptr<GameOverlay> GetGameOverlay();
    // The end of the current (or next) GUI frame saves every console variable to the
    // configuration, once however often this was called.
    void SaveConsoleVariablesOnNextTick();

    void DisableGamepadNavigation();
    bool IsGamepadNavigationEnabled();
    // Turns gamepad navigation on when "gSettings.ControlNav" is set and a menu shows;
    // never turns it off.
    void UpdateGamepadNavigation();
    // A popup is open and the mouse is over the innermost one.
    bool IsPopupHovered();
    // The mouse is over some GUI item this frame or the last.
    bool IsAnyItemHovered();

    // GUI textures: images uploaded through the game's renderer and filed by name;
    // loading a name again replaces its entry. This shell has no renderer: it loads
    // nothing and knows no name. Failures are logged and leave the names unchanged.
    // Loads the texture resource at path, coloured through the palette resource and
    // multiplied by tint, and registers it as the GUI texture name.
    virtual void LoadTextureFromResource(const std::string& name, const std::string& path,
                                         const std::string& palettePath, const std::array<float, 4>& tint);
    // Decodes the image file at path in the archives (PNG and the like) and registers
    // it as the GUI texture name.
    virtual void LoadTextureFromRawImage(const std::string& name, const std::string& path);
    virtual bool HasTexture(const std::string& name);
    // The id the GUI library's image calls take; null for an unknown name.
    virtual ImTextureID GetTextureId(const std::string& name);
    // Width and height in pixels; (0, 0) for an unknown name.
    virtual ImVec2 GetTextureSize(const std::string& name);
    // Shuts the GUI library's platform and renderer bindings down, saves the layout
    // and destroys the context; the window calls it before it closes.
    void ShutdownBackends();

    virtual bool SupportsViewports();
    virtual void UseAllGamepadsForNavigation();
    virtual void UpdatePlatformWindows();

  protected:
    virtual void Draw();
    virtual void DrawGame();
    virtual void DrawGameWindowSetup();
    virtual void RendererNewFrame();
    virtual void PlatformNewFrame();
    virtual void PlatformInit();
    virtual void PlatformShutdown();
    virtual void RendererInit();
    virtual void RendererShutdown();
    virtual void RenderDrawData(ImDrawData* data);

    // Screen position of the full-screen dock window this frame.
    ImVec2 mMainDockWindowPosition = { 0.0f, 0.0f };
    // Where the game view goes: the dock window's content area this frame.
    ImGuiCompat::DockArea mGameDockArea;
    ImGuiIO* mImGuiIo = nullptr;
    ImGuiContext* mContext = nullptr;

  private:
    void AddBuiltInWindow(std::shared_ptr<GuiWindow> guiWindow);
    void HandleGameWindowInput();
    void HandleMenuKeys();
    void RunResetShortcut();
    void DrawWindows();
    void SetGamepadNavigation(bool enabled);
    bool IsMenuBarVisible();

    std::map<std::string, std::shared_ptr<GuiWindow>> mGuiWindows;
    bool mNeedsConsoleVariableSave = false;
    std::unique_ptr<GuiLayoutFile> mLayoutFile;
    std::string mImGuiLogPath;
    std::shared_ptr<GameOverlay> mGameOverlay;
    std::shared_ptr<GuiWindow> mMenuBar;
    std::shared_ptr<GuiWindow> mMenu;
};

} // namespace Corran
