/*
 * Connects the GUI to one of two back-end pairs: Win32 with Direct3D 11, or SDL with OpenGL.
 * Init() stores the choice in mInitData, and the platform and renderer hooks branch on it; a value
 * matching neither makes them skip their back-end work. The game picture takes two steps:
 * DrawGameWindowSetup() turns the window's free area into the interpreter's render size, and
 * DrawGame() later places the finished texture in the same window. The interpreter is held weakly
 * and looked up again when needed.
 */
#include "yarro/gui/Yarro3dGui.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/window/Window.h"
#include "corran/window/gui/GameOverlay.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/gui/GameView.h"
#include "yarro/gui/GuiDirect3D11.h"
#include "yarro/gui/GuiGamepadNavigation.h"
#include "yarro/gui/GuiWin32.h"
#include "yarro/interpreter.h"

#include <SDL2/SDL.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>

namespace Yarro {

namespace {

constexpr uintptr_t kBackendDxgi = 1;
constexpr uintptr_t kBackendSdl = 2;
// GLSL 1.20 is the shader language of OpenGL 2.1.
constexpr const char* kGlslVersion = "#version 120";

// The default covers both a missing context and a context without console variables.
int32_t CVarInteger(const char* name, int32_t defaultValue) {
    auto* context = Corran::Context::GetInstance();
    const auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    return cvars != nullptr ? cvars->GetInteger(name, defaultValue) : defaultValue;
}

// This release's SDL back-end reads no Back button for navigation; the shell's menu
// toggle reads it from the first open game controller.
bool IsAnyGamepadBackDown() {
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        // The loop goes past an open controller whose Back is up, so the button counts on a second
        // pad too.
        if (controller != nullptr && SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK) != 0) {
            return true;
        }
    }
    return false;
}

// The GUI library's key table has room for the scancodes SDL defines; a key event
// beyond it (a device's own code) is not offered to it.
bool IsKeyInTable(const SDL_Event& event) {
    // Only key events carry a scancode; in others the same bytes of the union mean something else,
    // so they pass unchecked.
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return true;
    }
    const int scancode = event.key.keysym.scancode;
    return scancode >= 0 && scancode < IM_ARRAYSIZE(ImGuiIO::KeysDown);
}

} // namespace

Yarro3dGui::Yarro3dGui(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows) : Gui(std::move(guiWindows)) {}

Yarro3dGui::~Yarro3dGui() {
    // Has to happen here: once the base destructor runs, this class's part of the object is gone
    // and its shutdown methods can no longer be reached.
    ShutdownBackends();
}

void Yarro3dGui::Init(Corran::GuiWindowInitData windowImpl) {
    // Stored before the base Init(), so a hook reached from there already knows the back-end.
    mInitData = windowImpl;
    Gui::Init();
}

void Yarro3dGui::HandleWindowEvent(Corran::WindowEvent event) {
    // Events can come in while no ImGui context exists, and the back-ends need one.
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    if (mInitData.Backend == kBackendDxgi) {
        // The claim this returns is dropped, so the GUI capturing a message does not hold it back
        // here.
        GuiWin32HandleMessage(event.Win32.Handle, event.Win32.Msg, event.Win32.Param1, event.Win32.Param2);
        return;
    }
    if (mInitData.Backend != kBackendSdl || event.Sdl.Event == nullptr) {
        return;
    }
    const auto* sdlEvent = static_cast<const SDL_Event*>(event.Sdl.Event);
    if (IsKeyInTable(*sdlEvent)) {
        ImGui_ImplSDL2_ProcessEvent(sdlEvent);
    }
}

bool Yarro3dGui::SupportsViewports() {
    return true;
}

// This release's SDL back-end already reads the first connected game controller
// every frame; there is no gamepad list to refresh.
void Yarro3dGui::UseAllGamepadsForNavigation() {}

// This release has no multi-viewport mode: there are no platform windows to update.
void Yarro3dGui::UpdatePlatformWindows() {}

void Yarro3dGui::PlatformInit() {
    if (mInitData.Backend == kBackendDxgi) {
        GuiWin32Init(mInitData.Window);
    } else if (mInitData.Backend == kBackendSdl) {
        // Lets touches arrive as mouse events, which the GUI understands.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        // Read only during platform setup, so changing the variable later has no effect until this
        // runs again. A value of 0 leaves SDL's own setting alone.
        if (CVarInteger("gAllowBackgroundInputs", 1) != 0) {
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        }
        ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(mInitData.Window), mInitData.Context);
    }
    UseAllGamepadsForNavigation();
}

void Yarro3dGui::RendererInit() {
    // Called for its side effect of filling mInterpreter. If there is no window yet, later calls
    // try again.
    GameInterpreter();
    if (mInitData.Backend == kBackendDxgi) {
        GuiDirect3D11Init(mInitData.Device, mInitData.Context);
    } else if (mInitData.Backend == kBackendSdl) {
        ImGui_ImplOpenGL3_Init(kGlslVersion);
    }
}

void Yarro3dGui::RendererNewFrame() {
    if (mInitData.Backend == kBackendDxgi) {
        GuiDirect3D11NewFrame();
    } else if (mInitData.Backend == kBackendSdl) {
        ImGui_ImplOpenGL3_NewFrame();
    }
}

void Yarro3dGui::PlatformNewFrame() {
    if (mInitData.Backend == kBackendDxgi) {
        // Runs before the feed below; it sets size and time and leaves the navigation inputs
        // alone.
        GuiWin32NewFrame();
        // The Win32 layer reads no gamepad: navigation comes from SDL's controllers.
        FeedGamepadNavigation(ImGui::GetIO(), ReadFirstGameController());
        ImGuiCompat::SetGamepadBackDown(IsAnyGamepadBackDown());
    } else if (mInitData.Backend == kBackendSdl) {
        ImGui_ImplSDL2_NewFrame();
        // The SDL back-end reads sticks and buttons itself, so just the Back button is added.
        ImGuiCompat::SetGamepadBackDown(IsAnyGamepadBackDown());
    }
}

void Yarro3dGui::RenderDrawData(ImDrawData* data) {
    if (mInitData.Backend == kBackendDxgi) {
        const auto interpreter = GameInterpreter();
        // Without an interpreter the renderer is still called, with a null rendering API.
        GuiDirect3D11RenderDrawData(data, interpreter != nullptr ? interpreter->GetCurrentRenderingAPI() : nullptr);
    } else if (mInitData.Backend == kBackendSdl) {
        ImGui_ImplOpenGL3_RenderDrawData(data);
    }
}

// Taken from the context's window once it has one.
std::shared_ptr<Interpreter> Yarro3dGui::GameInterpreter() {
    // Holding a weak pointer keeps the GUI from extending the interpreter's life. The caller's
    // shared pointer keeps it alive while in use, and an expired one leads to a new lookup.
    if (auto interpreter = mInterpreter.lock(); interpreter != nullptr) {
        return interpreter;
    }
    auto* context = Corran::Context::GetInstance();
    // The cast gives null for a missing window as well as for one of another type.
    const auto window = std::dynamic_pointer_cast<Yarro3dWindow>(context != nullptr ? context->GetWindow() : nullptr);
    if (window == nullptr) {
        return nullptr;
    }
    mInterpreter = window->GetInterpreterWeak();
    return mInterpreter.lock();
}

// The game's window neither takes focus nor comes to the front, so the tool windows
// stay over it and keep their focus.
void Yarro3dGui::BeginGameWindow() {
    // Applies to the next window begun, so it must precede Begin().
    ImGuiCompat::SetNextWindowDocked(mGameDockArea);
    // With no padding or border the content area fills the whole window, which
    // DrawGameWindowSetup() relies on when it pairs the window's position with the content size.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::Begin("Main Game", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings);
    ImGuiCompat::KeepCurrentWindowBehind();
    // Undone right after Begin(), which has already taken the values, so whatever is drawn inside
    // gets the normal style. The count must match the pushes above.
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
}

// Must run before the game renders its frame, since it sets the size to render at.
void Yarro3dGui::DrawGameWindowSetup() {
    BeginGameWindow();
    const auto interpreter = GameInterpreter();
    if (interpreter != nullptr) {
        const ImVec2 windowPosition = ImGui::GetWindowPos();
        const ImVec2 area = ImGui::GetContentRegionAvail();
        GfxRenderingAPI* api = interpreter->GetCurrentRenderingAPI();
        // 0 stands for an unknown limit and selects the default edge length below.
        const int maxTexture = api != nullptr ? api->GetMaxTextureSize() : 0;
        const GameRenderSize size =
            CalculateGameRenderSize(area, interpreter->CurDimensions.InternalMultiplier, ReadGameViewSettings(),
                                    maxTexture > 0 ? static_cast<uint32_t>(maxTexture) : kDefaultMaxRenderEdge);
        interpreter->CurDimensions.Width = size.width;
        interpreter->CurDimensions.Height = size.height;
        // The position is relative to the main dock window: a window at x 300 in a dock at x 100
        // gives 200. The casts drop fractions, so a width of 1280.7 becomes 1280.
        interpreter->GameViewport = { static_cast<int16_t>(windowPosition.x - mMainDockWindowPosition.x),
                                      static_cast<int16_t>(windowPosition.y - mMainDockWindowPosition.y),
                                      static_cast<uint32_t>(static_cast<int16_t>(area.x)),
                                      static_cast<uint32_t>(static_cast<int16_t>(area.y)) };
    }
    ImGui::End();
}

void Yarro3dGui::DrawGame() {
    // Begins the same "Main Game" window as the setup step; ImGui appends to a window begun twice
    // in a frame.
    BeginGameWindow();
    GetGameOverlay()->Draw();
    const auto interpreter = GameInterpreter();
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const uintptr_t texture = window != nullptr ? window->GetGameFramebufferTexture() : 0;
    // Without a texture the window stays empty, but End() still has to match Begin().
    if (interpreter != nullptr && texture != 0) {
        // Works from the render size stored by DrawGameWindowSetup() and reads the view settings
        // afresh.
        const GameImagePlacement placement =
            PlaceGameImage(ImGui::GetContentRegionAvail(),
                           { interpreter->CurDimensions.Width, interpreter->CurDimensions.Height },
                           ReadGameViewSettings());
        ImGui::SetCursorPos(placement.position);
        // The corners (0, 0) and (1, 1) show the whole texture, unflipped.
        ImGui::Image(reinterpret_cast<ImTextureID>(texture), placement.size, ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f));
    }
    ImGui::End();
}

void Yarro3dGui::PlatformShutdown() {
    if (mInitData.Backend == kBackendDxgi) {
        GuiWin32Shutdown();
    } else if (mInitData.Backend == kBackendSdl) {
        ImGui_ImplSDL2_Shutdown();
    }
}

void Yarro3dGui::RendererShutdown() {
    if (mInitData.Backend == kBackendDxgi) {
        GuiDirect3D11Shutdown();
    } else if (mInitData.Backend == kBackendSdl) {
        ImGui_ImplOpenGL3_Shutdown();
    }
}

} // namespace Yarro
