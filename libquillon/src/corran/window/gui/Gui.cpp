/*
 * Runs the ImGui shell around the game: it holds the ImGui context, a map of named windows, a menu
 * and a menu bar. Init creates the context and loads the fonts and the layout. Each frame then
 * takes a StartFrame, which handles input and draws the windows, followed by an EndFrame, which
 * renders and writes pending saves. ShutdownBackends ends the cycle; the destructor saves and
 * frees the context if that call was left out. StartFrame, EndFrame and the gamepad switches
 * return early when no context is current.
 */
#include "corran/window/gui/Gui.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/debug/Console.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/factory/GuiTextureFactory.h"
#include "corran/resource/ResourceManager.h"
#include "corran/window/MouseStateManager.h"
#include "corran/window/Window.h"
#include "corran/window/gui/ConsoleWindow.h"
#include "corran/window/gui/FileBrowserWindow.h"
#include "corran/window/gui/GameOverlay.h"
#include "corran/window/gui/GuiLayoutFile.h"
#include "corran/window/gui/GuiWindow.h"
#include "corran/window/gui/IconFont.h"
#include "corran/window/gui/SDLAddRemoveDeviceEventHandler.h"
#include "corran/window/gui/StatsWindow.h"

#include <spdlog/spdlog.h>

namespace Corran {

namespace {

constexpr const char* kMainGameWindow = "Main Game";
constexpr const char* kDeckWindow = "Main - Deck";
constexpr float kDefaultFontSize = 13.0f;
// Two thirds of the text size: 13 * 2 / 3 is about 8.67 pixels. AddFonts also uses it as the least
// advance, so narrow icons still line up.
constexpr float kIconFontSize = kDefaultFontSize * 2.0f / 3.0f;
// Pairs of first and last code point, ended by a 0. The atlas keeps the pointer and not a copy, so
// the array has to outlive the font build.
constexpr ImWchar kIconGlyphs[] = { 0xF000, 0xF2E0, 0 };

// Cached by GetGameWindowId; 0 means not found yet.
ImGuiID sMainGameWindowId = 0;

std::shared_ptr<Window> ContextWindow() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetWindow() : nullptr;
}

std::shared_ptr<ConsoleVariable> ContextConsoleVariables() {
    auto* context = Context::GetInstance();
    return context != nullptr ? context->GetConsoleVariables() : nullptr;
}

// The default also answers while there is no Context or it has no console variables, so callers
// need no null test.
int32_t CVarInteger(const char* name, int32_t defaultValue) {
    const auto cvars = ContextConsoleVariables();
    return cvars != nullptr ? cvars->GetInteger(name, defaultValue) : defaultValue;
}

bool IsControlNavOn() {
    return CVarInteger("gSettings.ControlNav", 0) != 0;
}

// MergeMode adds the icons to the font added just before, so the default font has to come first.
// The atlas must not free the icon bytes, which belong to gIconFontData.
void AddFonts(ImGuiIO& io) {
    io.Fonts->AddFontDefault();
    ImFontConfig icons;
    icons.FontDataOwnedByAtlas = false;
    icons.MergeMode = true;
    icons.PixelSnapH = true;
    icons.GlyphMinAdvanceX = kIconFontSize;
    io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(gIconFontData), static_cast<int>(gIconFontDataSize),
                                   kIconFontSize, &icons, kIconGlyphs);
}

// Plain image files load as GUI textures through this factory.
void RegisterGuiTextureFactory() {
    auto* context = Context::GetInstance();
    const auto resources = context != nullptr ? context->GetResourceManager() : nullptr;
    const auto loader = resources != nullptr ? resources->GetResourceLoader() : nullptr;
    // Once the name has a type, a later Init does not register the factory again.
    if (loader != nullptr && loader->GetResourceType("GuiTexture") == 0) {
        loader->RegisterResourceFactory(std::make_shared<ResourceFactoryBinaryGuiTextureV0>(), ResourceFormat::Binary,
                                        "GuiTexture", kGuiTextureType, 0);
    }
}

} // namespace

Gui::Gui(std::vector<std::shared_ptr<GuiWindow>> guiWindows) : mGameOverlay(std::make_shared<GameOverlay>()) {
    // The caller's windows go in first, and a built-in one gives way when its name is taken: a
    // window passed in as "Console" replaces the standard console.
    for (auto& guiWindow : guiWindows) {
        AddGuiWindow(std::move(guiWindow));
    }
    AddBuiltInWindow(std::make_shared<StatsWindow>("gOpenWindows.Stats", "Stats"));
    AddBuiltInWindow(std::make_shared<ConsoleWindow>("gOpenWindows.Console", "Console"));
    AddBuiltInWindow(std::make_shared<FileBrowserWindow>());
    AddBuiltInWindow(std::make_shared<SDLAddRemoveDeviceEventHandler>("gOpenWindows.SDLAddRemoveDeviceEventHandler",
                                                                      "SDLAddRemoveDeviceEventHandler"));
}

// A shell whose back-ends were not shut down still releases its context.
Gui::~Gui() {
    SPDLOG_TRACE("destruct gui");
    // Null means that Init never ran or that ShutdownBackends has already saved and destroyed the
    // context. Save reads the layout of the current context, so this one is made current for it.
    if (mContext != nullptr) {
        ImGuiContext* current = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(mContext);
        mLayoutFile->Save();
        ImGui::SetCurrentContext(current);
        ImGui::DestroyContext(mContext);
    }
}

void Gui::AddBuiltInWindow(std::shared_ptr<GuiWindow> guiWindow) {
    // Tested here because AddGuiWindow would log an error for a taken name, which is an expected
    // case for a built-in window.
    if (GetGuiWindow(guiWindow->GetName()) == nullptr) {
        AddGuiWindow(std::move(guiWindow));
    }
}

void Gui::Init() {
    mContext = ImGui::CreateContext();
    ImGui::SetCurrentContext(mContext);
    mImGuiIo = &ImGui::GetIO();
    mImGuiIo->ConfigFlags |= ImGuiCompat::ConfigFlags_DockingEnable | ImGuiConfigFlags_NoMouseCursorChange;
    AddFonts(*mImGuiIo);

    // The layout goes through the framework's own file code, not the library's.
    mImGuiIo->IniFilename = nullptr;
    mLayoutFile = std::make_unique<GuiLayoutFile>(Context::MakePathInAppDirectory("imgui.ini"));
    // Loaded before the first frame, since a window takes its saved position and size when it is
    // first begun.
    mLayoutFile->Load();
    mImGuiLogPath = Context::MakePathInAppDirectory("imgui_log.txt");
    // ImGui stores only the pointer, so the path is kept in a member.
    mImGuiIo->LogFilename = mImGuiLogPath.c_str();

    SetGamepadNavigation(IsControlNavOn() && IsMenuOrMenuBarVisible());

    // AddGuiWindow has already called Init on these, so their Init has to bear a second call. A
    // name that is not in the map is skipped.
    for (const char* name : { "Stats", "Console", "FileBrowser" }) {
        if (const auto guiWindow = GetGuiWindow(name); guiWindow != nullptr) {
            guiWindow->Init();
        }
    }
    mGameOverlay->Init();
    RegisterGuiTextureFactory();
    PlatformInit();
    RendererInit();
}

// Without a context (the window never opened) there is no GUI frame to draw.
void Gui::StartFrame() {
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    HandleGameWindowInput();
    // The renderer and platform steps come before NewFrame, which relies on the display size and
    // input set by then.
    RendererNewFrame();
    PlatformNewFrame();
    ImGui::NewFrame();
    Draw();
    DrawGameWindowSetup();
}

void Gui::EndFrame() {
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    DrawGame();
    // Render ends the frame itself if needed, so the EndFrame call below finds it ended and
    // returns at once.
    ImGui::Render();
    RenderDrawData(ImGui::GetDrawData());
    ImGui::EndFrame();
    UpdatePlatformWindows();
    mLayoutFile->SaveIfWanted();
    // Requests are merged: ten calls to SaveConsoleVariablesOnNextTick in one frame lead to a
    // single Save. Without console variables the request is dropped.
    if (mNeedsConsoleVariableSave) {
        if (const auto cvars = ContextConsoleVariables(); cvars != nullptr) {
            cvars->Save();
        }
        mNeedsConsoleVariableSave = false;
    }
}

// While the game holds the mouse, no GUI window but the game's own and the overlay
// reacts to it. The flags set here decide the hovered window when the frame starts;
// each window's begin call then sets its own again. The dock window keeps refusing
// the mouse, which belongs to the game's window behind it.
void Gui::HandleGameWindowInput() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const auto window = ContextWindow();
    const bool captured = window != nullptr && window->IsMouseCaptured();
    const ImGuiID overlayId = mGameOverlay->GetOverlayWindowId();
    // A top-level window's ID is the plain hash of its name, so the deck is recognised without a
    // lookup.
    const ImGuiID deckId = ImHashStr(kDeckWindow);
    for (ImGuiWindow* guiWindow : context->Windows) {
        const ImGuiID id = guiWindow->ID;
        if (id == GetGameWindowId() || (overlayId != 0 && id == overlayId) || id == deckId) {
            continue;
        }
        if (captured) {
            guiWindow->Flags |= ImGuiWindowFlags_NoMouseInputs;
        } else {
            guiWindow->Flags &= ~ImGuiWindowFlags_NoMouseInputs;
        }
    }
}

void Gui::Draw() {
    // With both flags the ID is ignored and a popup at any depth counts, so gamepad navigation can
    // stay on in a popup while the menus are closed.
    const bool anyPopupOpen = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    SetGamepadNavigation(IsControlNavOn() && (IsMenuOrMenuBarVisible() || anyPopupOpen));

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const auto window = ContextWindow();
    const ImVec2 size = window != nullptr ? ImVec2(static_cast<float>(window->GetWidth()),
                                                   static_cast<float>(window->GetHeight()))
                                          : viewport->WorkSize;
    ImGui::SetNextWindowPos(viewport->WorkPos, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    // These three values are meant for the deck alone. They are popped right after its Begin, so
    // the windows drawn later keep their own padding and borders.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    // Without a dock node to host the game's window, the dock window takes no mouse
    // input of its own: the game's window behind it does.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus |
                             ImGuiWindowFlags_NoMouseInputs | ImGuiCompat::WindowFlags_NoDocking;
    // Begin reserves the bar's space, so a bar toggled by HandleMenuKeys below gains or loses it
    // in the next frame.
    if (IsMenuBarVisible()) {
        flags |= ImGuiWindowFlags_MenuBar;
    }
    ImGui::Begin(kDeckWindow, nullptr, flags);
    ImGui::PopStyleVar(3);
    mMainDockWindowPosition = ImGui::GetWindowPos();
    mGameDockArea = ImGuiCompat::DockSpace();

    // Keys are handled before DrawWindows, so a menu toggled now is drawn in its new state in this
    // frame. Whatever a window draws without a Begin of its own lands in the deck, which is open
    // until End.
    HandleMenuKeys();
    RunResetShortcut();
    DrawWindows();
    ImGui::End();
}

// Escape toggles the menu, F1 the menu bar, and the gamepad's back button the menu or, without
// one, the menu bar. At most one is toggled per call: with a menu set, Escape and F1 together
// toggle only the menu.
void Gui::HandleMenuKeys() {
    // Key repeat is off, so holding Escape toggles once.
    const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    const bool f1 = ImGuiCompat::IsKeyPressed(ImGuiCompat::Key::F1);
    const bool back = IsControlNavOn() && ImGuiCompat::IsGamepadBackPressed();
    if (!escape && !f1 && !back) {
        return;
    }
    if ((escape || back) && mMenu != nullptr) {
        mMenu->ToggleVisibility();
    } else if ((f1 || back) && mMenuBar != nullptr) {
        mMenuBar->ToggleVisibility();
    }
    if (const auto window = ContextWindow(); window != nullptr) {
        if (const auto mouse = window->GetMouseStateManager(); mouse != nullptr) {
            mouse->UpdateMouseCapture();
        }
    }
    SetGamepadNavigation(IsControlNavOn() && IsMenuOrMenuBarVisible());
}

void Gui::RunResetShortcut() {
    const ImGuiIO& io = ImGui::GetIO();
    if (!io.KeyCtrl || !ImGuiCompat::IsKeyPressed(ImGuiCompat::Key::R)) {
        return;
    }
    // Through the console window, so the reset's echo and result show there.
    if (const auto consoleWindow = std::dynamic_pointer_cast<ConsoleWindow>(GetGuiWindow("Console"));
        consoleWindow != nullptr) {
        consoleWindow->Dispatch("reset");
        return;
    }
    auto* context = Context::GetInstance();
    if (const auto console = context != nullptr ? context->GetConsole() : nullptr; console != nullptr) {
        console->Run("reset", nullptr);
    }
}

void Gui::DrawWindows() {
    // The list holds copies of the pointers, so a menu replaced through SetMenu during its own
    // Update or Draw stays alive until the loop ends.
    for (const auto& special : { mMenuBar, mMenu }) {
        if (special != nullptr) {
            special->Update();
            special->Draw();
        }
    }
    // Hidden windows are called too and decide themselves what to draw. Neither call may reach
    // ClearGuiWindows, which would invalidate the iterator in use.
    for (const auto& [name, guiWindow] : mGuiWindows) {
        guiWindow->Update();
        guiWindow->Draw();
    }
}

// The first window of a name wins; a later one is logged and dropped without Init. The constructor
// comes through here before Init has created the context, so a window's Init cannot count on
// having one.
void Gui::AddGuiWindow(std::shared_ptr<GuiWindow> guiWindow) {
    const std::string name = guiWindow->GetName();
    if (mGuiWindows.contains(name)) {
        SPDLOG_ERROR("ImGui::AddGuiWindow: Attempting to add duplicate window name {}", name);
        return;
    }
    mGuiWindows[name] = guiWindow;
    guiWindow->Init();
}

std::shared_ptr<GuiWindow> Gui::GetGuiWindow(const std::string& name) {
    const auto found = mGuiWindows.find(name);
    return found != mGuiWindows.end() ? found->second : nullptr;
}

void Gui::ClearGuiWindows() {
    mGuiWindows.clear();
}

// Null removes the menu, and the gamepad's back button then toggles the menu bar instead.
void Gui::SetMenu(std::shared_ptr<GuiWindow> menu) {
    mMenu = std::move(menu);
    if (mMenu != nullptr) {
        mMenu->Init();
    }
}

std::shared_ptr<GuiWindow> Gui::GetMenu() {
    return mMenu;
}

bool Gui::IsMenuBarVisible() {
    return mMenuBar != nullptr && mMenuBar->IsVisible();
}

bool Gui::IsMenuOrMenuBarVisible() {
    return IsMenuBarVisible() || (mMenu != nullptr && mMenu->IsVisible());
}

// The window cannot be found until it has been begun once. Until then this returns 0 and looks
// again on each call.
uint32_t Gui::GetGameWindowId() {
    if (sMainGameWindowId == 0 && ImGui::GetCurrentContext() != nullptr) {
        if (const ImGuiWindow* found = ImGui::FindWindowByName(kMainGameWindow); found != nullptr) {
            sMainGameWindowId = found->ID;
        }
    }
    return sMainGameWindowId;
}

std::shared_ptr<GameOverlay> Gui::GetGameOverlay() {
    return mGameOverlay;
}

void Gui::SaveConsoleVariablesOnNextTick() {
    mNeedsConsoleVariableSave = true;
}

// Draw sets this again in each frame from the setting and the open menus, so a change made
// elsewhere lasts until the next Draw at most.
void Gui::SetGamepadNavigation(bool enabled) {
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    if (enabled) {
        ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    } else {
        ImGui::GetIO().ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    }
}

void Gui::DisableGamepadNavigation() {
    SetGamepadNavigation(false);
}

bool Gui::IsGamepadNavigationEnabled() {
    return ImGui::GetCurrentContext() != nullptr &&
           (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableGamepad) != 0;
}

// Only switches navigation on; when the condition fails, the flag stays as it was.
void Gui::UpdateGamepadNavigation() {
    if (IsControlNavOn() && IsMenuOrMenuBarVisible()) {
        SetGamepadNavigation(true);
    }
}

// Looks at the topmost popup alone. Its Window is null until the popup is first begun, and a child
// window hovered inside it does not count.
bool Gui::IsPopupHovered() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || context->OpenPopupStack.empty()) {
        return false;
    }
    const ImGuiWindow* popup = context->OpenPopupStack.back().Window;
    return popup != nullptr && context->HoveredWindow == popup;
}

// HoveredId is cleared when a frame starts and filled as items are laid out, so the previous
// frame's ID answers for calls made before that.
bool Gui::IsAnyItemHovered() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && (context->HoveredId != 0 || context->HoveredIdPreviousFrame != 0);
}

// No textures are kept here: loading does nothing, and the queries below answer false, null and a
// zero size.
void Gui::LoadTextureFromResource(const std::string&, const std::string&, const std::string&,
                                  const std::array<float, 4>&) {}
void Gui::LoadTextureFromRawImage(const std::string&, const std::string&) {}

bool Gui::HasTexture(const std::string&) {
    return false;
}

ImTextureID Gui::GetTextureId(const std::string&) {
    return nullptr;
}

ImVec2 Gui::GetTextureSize(const std::string&) {
    return ImVec2(0.0f, 0.0f);
}

// The platform and renderer are shut down while their context is still alive and current, and the
// layout is saved before the destroy. Clearing mContext makes a second call, and the destructor's
// cleanup, do nothing.
void Gui::ShutdownBackends() {
    if (mContext == nullptr) {
        return;
    }
    ImGui::SetCurrentContext(mContext);
    PlatformShutdown();
    RendererShutdown();
    mLayoutFile->Save();
    ImGui::DestroyContext(mContext);
    mContext = nullptr;
    mImGuiIo = nullptr;
    sMainGameWindowId = 0;
}

bool Gui::SupportsViewports() {
    return false;
}

// These steps are empty here. A working frame needs a platform and a renderer to fill them in,
// since NewFrame depends on a display size and a built font atlas.
void Gui::UseAllGamepadsForNavigation() {}
void Gui::UpdatePlatformWindows() {}
void Gui::DrawGame() {}
void Gui::DrawGameWindowSetup() {}
void Gui::RendererNewFrame() {}
void Gui::PlatformNewFrame() {}
void Gui::PlatformInit() {}
void Gui::PlatformShutdown() {}
void Gui::RendererInit() {}
void Gui::RendererShutdown() {}
void Gui::RenderDrawData(ImDrawData*) {}

} // namespace Corran
