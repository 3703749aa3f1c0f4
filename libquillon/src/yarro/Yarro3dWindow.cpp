/*
 * Joins the game window to the renderer and to the input devices. Init chooses a back-end kind,
 * creates a window back-end together with its rendering API, hands both to the interpreter and
 * then installs the input callbacks. Frame and drawing calls go on to the interpreter, window and
 * mouse calls to the window back-end, and key and button events from there to the control deck. If
 * the pair cannot be created, both pointers stay null and the window queries answer neutral values
 * such as zero or false.
 */
#include "yarro/Yarro3dWindow.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/utils/StopRequest.h"
#include "corran/window/MouseStateManager.h"
#include "yarro/YarroMouseStateManager.h"
#include "yarro/backends/gfx_backend_pairs.h"
#include "yarro/debug/GfxDebugger.h"
#include "yarro/gui/Yarro3dGui.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

// The callbacks reach the window and the deck through the framework context at each
// event, so they hold no pointer that could outlive them.
std::shared_ptr<Yarro3dWindow> ContextWindow() {
    Corran::Context* context = Corran::Context::GetInstance();
    // The cast gives null when the context's window is of another class, so callers treat that
    // case like having no window.
    return context != nullptr ? std::dynamic_pointer_cast<Yarro3dWindow>(context->GetWindow()) : nullptr;
}

std::shared_ptr<Corran::ControlDeck> ContextDeck() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetControlDeck() : nullptr;
}

std::shared_ptr<Corran::Config> ContextConfig() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetConfig() : nullptr;
}

// The result tells the back-end whether the deck used the key; without a context or deck it is
// false.
bool OfferKey(Corran::KbEventType type, int32_t scancode) {
    const auto deck = ContextDeck();
    return deck != nullptr && deck->ProcessKeyboardEvent(type, scancode);
}

bool KeyDown(int32_t scancode) {
    const bool used = OfferKey(Corran::KEY_DOWN, scancode);
    if (const auto window = ContextWindow()) {
        // Recorded even when the deck used the key, so whoever reads the last scancode sees that
        // press too.
        window->SetLastScancode(scancode);
    }
    return used;
}

// The shortcuts act on release; the key still reaches the deck.
bool KeyUp(int32_t scancode) {
    if (const auto window = ContextWindow()) {
        // The two shortcuts are tested independently: if both are set to the same scancode, one
        // release triggers both.
        if (scancode == window->GetFullscreenScancode()) {
            window->ToggleFullscreen();
        }
        if (scancode == window->GetMouseCaptureScancode()) {
            if (const auto mouse = window->GetMouseStateManager()) {
                mouse->ToggleMouseCapture();
            }
        }
        // A release of one key resets the value to -1, even while another key is still held down.
        window->SetLastScancode(-1);
    }
    return OfferKey(Corran::KEY_UP, scancode);
}

void AllKeysUp() {
    OfferKey(Corran::ALL_KEYS_UP, 0);
}

bool MouseButton(bool pressed, int32_t button) {
    const auto deck = ContextDeck();
    // The button number is cast without translation, so the back-end's numbering has to match
    // Corran::MouseBtn.
    return deck != nullptr && deck->ProcessMouseButtonEvent(pressed, static_cast<Corran::MouseBtn>(button));
}

void OnFullscreenChanged(bool fullscreen) {
    if (const auto config = ContextConfig()) {
        // Init reads this same key, so the mode last reported by the back-end is the one used at
        // the next start.
        config->SetBool("Window.Fullscreen.Enabled", fullscreen);
    }
}

int32_t ReadConfig(const std::shared_ptr<Corran::Config>& config, const char* key, int32_t defaultValue) {
    return config != nullptr ? config->GetInt(key, defaultValue) : defaultValue;
}

// One GetDimensions call fills the four members together; the size and position getters each take
// one of them.
struct WindowDimensions {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t posX = 0;
    int32_t posY = 0;
};

// The window back-end's size and position; zeros without a back-end.
WindowDimensions ReadDimensions(GfxWindowBackend* backend) {
    WindowDimensions dimensions;
    if (backend != nullptr) {
        backend->GetDimensions(dimensions.width, dimensions.height, dimensions.posX, dimensions.posY);
    }
    return dimensions;
}

} // namespace

Yarro3dWindow::Yarro3dWindow(std::shared_ptr<Corran::Gui> gui,
                             std::shared_ptr<Corran::MouseStateManager> mouseStateManager)
    : Corran::Window(std::move(gui), std::move(mouseStateManager)), mInterpreter(std::make_shared<Interpreter>()) {
    // Registered before a back-end exists: the instance can be found from here on, but it has
    // nothing to draw with until Init has run.
    Interpreter::SetInstance(mInterpreter);
#ifdef _WIN32
    // These calls list what can be chosen; the choice itself is made in InitWindowManager from the
    // saved setting.
    AddAvailableWindowBackend(Corran::WindowBackend::DX11_DXGI);
#endif
    AddAvailableWindowBackend(Corran::WindowBackend::OPENGL_SDL);
}

// The order matters. The GUI back-ends go first, then the interpreter, which was given plain
// pointers to the rendering API and the window back-end in Init and must be finished while both
// still exist.
Yarro3dWindow::~Yarro3dWindow() {
    SPDLOG_DEBUG("destruct yarro3dwindow");
    if (mGui != nullptr) {
        mGui->ShutdownBackends();
    }
    mInterpreter->Destroy();
    mRenderingApi.reset();
    mWindowBackend.reset();
    mGfxDebugger.reset();
    mInterpreter.reset();
}

std::shared_ptr<Yarro3dWindow> Yarro3dWindow::Create(std::vector<std::shared_ptr<Corran::GuiWindow>> guiWindows) {
    auto gui = std::make_shared<Yarro3dGui>(std::move(guiWindows));
    auto mouse = std::make_shared<YarroMouseStateManager>();
    return std::make_shared<Yarro3dWindow>(std::move(gui), std::move(mouse));
}

// Reads the settings first, then creates the back-ends, starts the interpreter, installs the
// callbacks and applies the texture filter. Later steps use what the earlier ones made, so they
// cannot be swapped freely.
void Yarro3dWindow::Init() {
    const auto config = ContextConfig();
    const bool fullscreen = config != nullptr && config->GetBool("Window.Fullscreen.Enabled", false);
    const int32_t posX = ReadConfig(config, "Window.PositionX", 100);
    const int32_t posY = ReadConfig(config, "Window.PositionY", 100);
    // The mode decides which pair of keys gives the size. Without a config the window is 640 by
    // 480 at position 100, 100; in fullscreen with no size stored it is 1920 by 1080.
    const uint32_t width = static_cast<uint32_t>(fullscreen ? ReadConfig(config, "Window.Fullscreen.Width", 1920)
                                                            : ReadConfig(config, "Window.Width", 640));
    const uint32_t height = static_cast<uint32_t>(fullscreen ? ReadConfig(config, "Window.Fullscreen.Height", 1080)
                                                             : ReadConfig(config, "Window.Height", 480));
    // Set before the back-ends are created, so the shortcuts hold their configured values even if
    // no window opens.
    SetFullscreenScancode(ReadConfig(config, "Shortcuts.Fullscreen", 87));
    SetMouseCaptureScancode(ReadConfig(config, "Shortcuts.MouseCapture", 60));

    InitWindowManager();
    if (mWindowBackend == nullptr || mRenderingApi == nullptr) {
        // Nothing to open: the window reports itself closed and every frame is skipped.
        return;
    }

    mGfxDebugger = std::make_shared<GfxDebugger>();
    mInterpreter->SetGfxDebugger(mGfxDebugger);
    Corran::Context* context = Corran::Context::GetInstance();
    // Kept in a local because Init receives a pointer into its text, which has to live through
    // that call.
    const std::string title = context != nullptr ? context->GetName() : "";
    mInterpreter->Init(mWindowBackend.get(), mRenderingApi.get(), title.c_str(), fullscreen, width, height, posX, posY);
    // Installed once the interpreter's Init has returned, so a mode change during start-up is not
    // written to the config by OnFullscreenChanged.
    InstallCallbacks();

    const auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    // Goes through the member function because it also replaces a stored number that names no
    // filter.
    SetTextureFilter(cvars != nullptr ? cvars->GetInteger("gSettings.TextureFilter", FILTER_THREE_POINT)
                                      : FILTER_THREE_POINT);
}

void Yarro3dWindow::InitWindowManager() {
    SetWindowBackend(GetSavedWindowBackend());
    CreateBackends(GetWindowBackend());
    // A half-made pair is dropped whole. The other methods can therefore test mWindowBackend alone
    // and rely on the rendering API being there as well.
    if (mWindowBackend == nullptr || mRenderingApi == nullptr) {
        SPDLOG_ERROR("Could not load the correct rendering backend");
        mRenderingApi.reset();
        mWindowBackend.reset();
    }
}

void Yarro3dWindow::CreateBackends(Corran::WindowBackend backend) {
    // A kind that matches neither branch leaves the pair empty, which InitWindowManager then
    // treats as a failed load.
    GfxBackendPair pair;
    if (backend == Corran::WindowBackend::DX11_DXGI) {
        pair = gfx_create_dx11_dxgi_pair();
    } else if (backend == Corran::WindowBackend::OPENGL_SDL) {
        pair = gfx_create_opengl_sdl2_pair();
    }
    mRenderingApi = std::move(pair.renderingApi);
    mWindowBackend = std::move(pair.windowBackend);
}

// Needs a window back-end; Init calls it after having checked for one.
void Yarro3dWindow::InstallCallbacks() {
    mWindowBackend->SetFullscreenChangedCallback(OnFullscreenChanged);
    mWindowBackend->SetKeyboardCallbacks(KeyDown, KeyUp, AllKeysUp);
    // The two lambdas capture nothing and just add the pressed state that MouseButton expects.
    mWindowBackend->SetMouseCallbacks([](int32_t button) { return MouseButton(true, button); },
                                      [](int32_t button) { return MouseButton(false, button); });
}

bool Yarro3dWindow::IsRunning() {
    return mWindowBackend != nullptr && mWindowBackend->IsRunning();
}

void Yarro3dWindow::Close() {
    if (mWindowBackend != nullptr) {
        mWindowBackend->Close();
    }
}

// The frame operations need a window that opened: without one the renderer never
// started, so there is nothing to draw into.
void Yarro3dWindow::RenderClearedFrame() {
    // IsRunning covers both cases in which a frame is skipped: no back-end was created, or the
    // window has been closed.
    if (IsRunning()) {
        mInterpreter->RenderClearedFrame();
    }
}

void Yarro3dWindow::SetupFrame() {
    if (IsRunning()) {
        mInterpreter->StartFrame();
    }
}

void Yarro3dWindow::EndFrame() {
    if (IsRunning()) {
        mInterpreter->EndFrame();
    }
}

bool Yarro3dWindow::StartFrame() {
    // This asks the window back-end whether a frame may start; the interpreter's own StartFrame is
    // run by SetupFrame.
    return IsRunning() && mWindowBackend->StartFrame();
}

void Yarro3dWindow::HandleEvents() {
    if (mWindowBackend == nullptr) {
        return;
    }
    mWindowBackend->HandleEvents();
    // A termination signal ends the window as its close button does.
    if (Corran::IsStopRequested()) {
        // Checked after the events and nowhere else in this class, so a stop request takes effect
        // at the next HandleEvents call. IsRunning is then what tells the main loop.
        mWindowBackend->Close();
    }
}

void Yarro3dWindow::SetCursorVisibility(bool visible) {
    if (mWindowBackend != nullptr) {
        mWindowBackend->SetCursorVisibility(visible);
    }
}

uint32_t Yarro3dWindow::GetWidth() {
    // Nothing is cached here: the getters ask the back-end anew, so they follow a window the user
    // has moved or resized.
    return ReadDimensions(mWindowBackend.get()).width;
}

uint32_t Yarro3dWindow::GetHeight() {
    return ReadDimensions(mWindowBackend.get()).height;
}

int32_t Yarro3dWindow::GetPosX() {
    return ReadDimensions(mWindowBackend.get()).posX;
}

int32_t Yarro3dWindow::GetPosY() {
    return ReadDimensions(mWindowBackend.get()).posY;
}

float Yarro3dWindow::GetCurrentAspectRatio() {
    // Comes from the interpreter's current dimensions and not from the window size, so it can be
    // read without a back-end.
    return mInterpreter->CurDimensions.AspectRatio;
}

void Yarro3dWindow::SetMousePos(Corran::Coords pos) {
    if (mWindowBackend != nullptr) {
        mWindowBackend->SetMousePos(pos.x, pos.y);
    }
}

Corran::Coords Yarro3dWindow::GetMousePos() {
    // Like the delta and the wheel below, this starts at zero and keeps that value if there is no
    // back-end to fill it in.
    Corran::Coords pos = { 0, 0 };
    if (mWindowBackend != nullptr) {
        mWindowBackend->GetMousePos(pos.x, pos.y);
    }
    return pos;
}

Corran::Coords Yarro3dWindow::GetMouseDelta() {
    Corran::Coords delta = { 0, 0 };
    if (mWindowBackend != nullptr) {
        mWindowBackend->GetMouseDelta(delta.x, delta.y);
    }
    return delta;
}

Corran::CoordsF Yarro3dWindow::GetMouseWheel() {
    Corran::CoordsF wheel = { 0.0f, 0.0f };
    if (mWindowBackend != nullptr) {
        mWindowBackend->GetMouseWheel(wheel.x, wheel.y);
    }
    return wheel;
}

bool Yarro3dWindow::GetMouseState(uint32_t button) {
    return mWindowBackend != nullptr && mWindowBackend->GetMouseState(button);
}

void Yarro3dWindow::SetMouseCapture(bool capture) {
    if (mWindowBackend != nullptr) {
        mWindowBackend->SetMouseCapture(capture);
    }
}

bool Yarro3dWindow::IsMouseCaptured() {
    return mWindowBackend != nullptr && mWindowBackend->IsMouseCaptured();
}

uint32_t Yarro3dWindow::GetCurrentRefreshRate() {
    // Stays 0 without a back-end, so a caller that divides by the rate has to check it first.
    uint32_t refreshRate = 0;
    if (mWindowBackend != nullptr) {
        mWindowBackend->GetActiveWindowRefreshRate(refreshRate);
    }
    return refreshRate;
}

bool Yarro3dWindow::IsBackendSdlOpenGl() {
    // Answers from the chosen kind and not from a live back-end, so it can be true although no
    // window was opened.
    return GetWindowBackend() == Corran::WindowBackend::OPENGL_SDL;
}

bool Yarro3dWindow::CanDisableVerticalSync() {
    return mWindowBackend != nullptr && mWindowBackend->CanDisableVsync();
}

void Yarro3dWindow::SetResolutionMultiplier(float multiplier) {
    // The interpreter needs no null check: the constructor creates it and the destructor is the
    // one place that lets it go.
    mInterpreter->SetResolutionMultiplier(multiplier);
}

void Yarro3dWindow::SetMsaaLevel(uint32_t value) {
    mInterpreter->SetMsaaLevel(value);
}

void Yarro3dWindow::SetFullscreen(bool isFullscreen) {
    // Saved before the switch, while the back-end still reports the geometry of the mode being
    // left.
    SaveWindowToConfig();
    if (mWindowBackend != nullptr) {
        mWindowBackend->SetFullscreen(isFullscreen);
    }
}

bool Yarro3dWindow::IsFullscreen() {
    return mWindowBackend != nullptr && mWindowBackend->IsFullscreen();
}

const char* Yarro3dWindow::GetKeyName(int32_t scancode) {
    // Without a back-end the caller still gets a C string and not a null pointer.
    return mWindowBackend != nullptr ? mWindowBackend->GetKeyName(scancode) : "";
}

uintptr_t Yarro3dWindow::GetGameFramebufferTexture() {
    return mInterpreter->GameFramebufferTexture;
}

// Stores the wanted geometry, applies it, then saves the window state. In fullscreen just the two
// fullscreen size keys are written, so the windowed size and position survive for the way back.
void Yarro3dWindow::SetWindowGeometry(bool fullscreen, uint32_t width, uint32_t height, int32_t posX, int32_t posY) {
    if (mConfig != nullptr) {
        if (fullscreen) {
            mConfig->SetInt("Window.Fullscreen.Width", static_cast<int32_t>(width));
            mConfig->SetInt("Window.Fullscreen.Height", static_cast<int32_t>(height));
        } else {
            mConfig->SetInt("Window.Width", static_cast<int32_t>(width));
            mConfig->SetInt("Window.Height", static_cast<int32_t>(height));
            mConfig->SetInt("Window.PositionX", posX);
            mConfig->SetInt("Window.PositionY", posY);
        }
    }
    if (mWindowBackend != nullptr) {
        // The mode is switched before the size is set, so the size applies to the window in its
        // new mode.
        mWindowBackend->SetFullscreen(fullscreen);
        mWindowBackend->SetDimensions(width, height, posX, posY);
    }
    SaveWindowToConfig();
}

void Yarro3dWindow::SetFullscreenKeepPosition(bool fullscreen, uint32_t width, uint32_t height) {
    // The position is read while the arguments are evaluated, before SetWindowGeometry changes the
    // mode or the size.
    SetWindowGeometry(fullscreen, width, height, GetPosX(), GetPosY());
}

void Yarro3dWindow::SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) {
    if (mWindowBackend != nullptr) {
        mWindowBackend->SetDimensions(width, height, posX, posY);
    }
    SaveWindowToConfig();
}

void Yarro3dWindow::SetSizeKeepPosition(uint32_t width, uint32_t height) {
    SetDimensions(width, height, GetPosX(), GetPosY());
}

Corran::WindowRect Yarro3dWindow::GetPrimaryMonitorRect() {
    return mWindowBackend != nullptr ? mWindowBackend->GetPrimaryMonitorRect() : Corran::WindowRect { 0, 0, 0, 0 };
}

std::string Yarro3dWindow::GetWindowBackendName() {
    return Corran::WindowBackendName(GetWindowBackend());
}

int32_t Yarro3dWindow::GetTargetFps() {
    return mInterpreter->GetTargetFps();
}

void Yarro3dWindow::SetTargetFps(int32_t fps) {
    mInterpreter->SetTargetFps(fps);
}

void Yarro3dWindow::SetMaxFrameLatency(int32_t frames) {
    mInterpreter->SetMaxFrameLatency(frames);
}

void Yarro3dWindow::SetUcodeIndex(int32_t index) {
    gfx_set_ucode(index);
}

std::weak_ptr<Interpreter> Yarro3dWindow::GetInterpreterWeak() {
    // A weak handle: the holder has to lock it before use and does not extend the interpreter's
    // life.
    return mInterpreter;
}

std::shared_ptr<GfxDebugger> Yarro3dWindow::GetGfxDebugger() {
    // Null until Init has obtained a working back-end pair.
    return mGfxDebugger;
}

uint16_t Yarro3dWindow::GetPixelDepth(float x, float y) {
    // The depth is read from a rendered frame, so without a running window the answer is 0.
    return IsRunning() ? mInterpreter->GetPixelDepth(x, y) : 0;
}

void Yarro3dWindow::GetPixelDepthPrepare(float x, float y) {
    mInterpreter->GetPixelDepthPrepare(x, y);
}

void Yarro3dWindow::SetTextureFilter(int32_t filter) {
    if (mRenderingApi == nullptr) {
        return;
    }
    // A value that names no filter is taken as the default.
    const bool known = filter >= FILTER_THREE_POINT && filter <= FILTER_NONE;
    mRenderingApi->SetTextureFilter(known ? static_cast<FilteringMode>(filter) : FILTER_THREE_POINT);
    // Follows the change of filter, so shaders made after the reset are built under the new one.
    mInterpreter->ResetShaders();
}

} // namespace Yarro
