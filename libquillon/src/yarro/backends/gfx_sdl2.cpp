/*
 * Runs an SDL2 window with an OpenGL context and turns SDL events into key and mouse callbacks,
 * wheel values, file drops and stop requests. Init comes first: it fits the requested geometry to
 * the displays, creates the window and context and hands both to the GUI, while FailInit undoes a
 * partial start. Per frame, HandleEvents drains the queue and SwapBuffersBegin applies vsync,
 * waits on the pacer and presents. FailInit and Destroy set mWnd to null, which several methods
 * test before touching the window. Settings come from the global Corran context.
 */
#include "yarro/backends/gfx_sdl2.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/utils/ErrorBox.h"
#include "corran/utils/StopRequest.h"
#include "corran/window/FileDropMgr.h"
#include "corran/window/Window.h"
#include "yarro/backends/gfx_sdl2_native.h"
#include "yarro/backends/gfx_window_placement.h"
#include "gfx_sdl2_display_loss.h"
#include "yarro/gui/Yarro3dGui.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <atomic>
#include <cstdio>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>
#include <vector>

namespace Yarro {

namespace {

// Gives the default when there is no context or no console variable store, so callers need no
// check of their own. ReadConfigInt does the same for the config.
int32_t ReadCVarInteger(const char* name, int32_t defaultValue) {
    auto* context = Corran::Context::GetInstance();
    auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    return cvars != nullptr ? cvars->GetInteger(name, defaultValue) : defaultValue;
}

int32_t ReadConfigInt(const char* key, int32_t defaultValue) {
    auto* context = Corran::Context::GetInstance();
    auto config = context != nullptr ? context->GetConfig() : nullptr;
    return config != nullptr ? config->GetInt(key, defaultValue) : defaultValue;
}

std::shared_ptr<Corran::Gui> WindowGui() {
    auto* context = Corran::Context::GetInstance();
    auto window = context != nullptr ? context->GetWindow() : nullptr;
    return window != nullptr ? window->GetGui() : nullptr;
}

// The saved geometry brought onto the usable areas of the connected displays.
WindowRect FitToDisplays(WindowRect saved) {
    std::vector<WindowRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; i++) {
        SDL_Rect bounds {};
        // A display that cannot be queried or has an empty usable area is left out, so the list
        // can end up shorter than count, or even empty.
        if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
            displays.push_back({ bounds.x, bounds.y, bounds.w, bounds.h });
        }
    }
    return FitWindowToDisplays(saved, displays);
}

void* NativeWindowHandle(SDL_Window* window) {
#ifdef _WIN32
    SDL_SysWMinfo info;
    // SDL checks this version to know which layout of the structure the caller was built with, so
    // it must be filled in before the query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info)) {
        return info.info.win.window;
    }
#endif
    return nullptr;
}

// Every event goes to the GUI first, whatever the back-end does with it.
void OfferToGui(SDL_Event& event) {
    static std::atomic<bool> sReportedWrongGui = false;
    if (auto gui = std::dynamic_pointer_cast<Yarro3dGui>(WindowGui()); gui != nullptr) {
        Corran::WindowEvent windowEvent {};
        windowEvent.Sdl.Event = &event;
        gui->HandleWindowEvent(windowEvent);
    } else if (!sReportedWrongGui.exchange(true)) {
        // exchange returns the old value, so the error is logged once and not for each later
        // event.
        SPDLOG_ERROR("gfx_sdl2: Gui is not a Yarro3dGui; cannot dispatch window event");
    }
}

} // namespace

// Tells whether SDL ended up on a driver that shows nothing without having been asked to. With
// driver "dummy" and the request "x11,dummy", the loop compares "x11", then "dummy", finds the
// match and returns false; with the request "x11" or none it returns true. Case is ignored, and a
// null driver counts as not headless.
bool GfxWindowBackendSDL2::IsUnrequestedHeadlessDriver(const char* driver, const char* requestedDrivers) {
    if (driver == nullptr || (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0)) {
        return false;
    }
    std::string_view requested = requestedDrivers != nullptr ? requestedDrivers : "";
    while (!requested.empty()) {
        const size_t comma = requested.find(',');
        // The copy gives SDL_strcasecmp the terminating zero that a string_view lacks. For the
        // last name comma is npos, and substr then takes the whole rest.
        const std::string name(requested.substr(0, comma));
        if (SDL_strcasecmp(name.c_str(), driver) == 0) {
            return false;
        }
        requested = comma == std::string_view::npos ? std::string_view() : requested.substr(comma + 1);
    }
    return true;
}

GfxWindowBackendSDL2::GfxWindowBackendSDL2(std::shared_ptr<PacingClock> clock)
    : mPacer(clock != nullptr ? std::move(clock) : CreateSystemPacingClock()) {}

GfxWindowBackendSDL2::~GfxWindowBackendSDL2() = default;

void GfxWindowBackendSDL2::Init(const char* title, const char* apiName, bool startFullscreen, uint32_t width,
                                uint32_t height, int32_t posX, int32_t posY) {
    // Both strings are formatted into the window title, and FailInit reads title[0], so null must
    // be replaced first.
    title = title != nullptr ? title : "";
    apiName = apiName != nullptr ? apiName : "";
    mWidth = static_cast<int32_t>(width);
    mHeight = static_cast<int32_t>(height);

    // SDL reads this hint while its video subsystem starts, so it has to be set before SDL_Init.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        FailInit(title, "No display is available");
        return;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        IsUnrequestedHeadlessDriver(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        // No SDL call has failed at this point, so an error text is set by hand for FailInit to
        // pick up through SDL_GetError.
        SDL_SetError("SDL found no display and fell back to its \"%s\" video driver", driver);
        FailInit(title, "No display is available");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // The GL attributes take effect when the window is created and must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const WindowRect placed = FitToDisplays({ posX, posY, mWidth, mHeight });
    mWidth = placed.width;
    mHeight = placed.height;

    char fullTitle[512];
    std::snprintf(fullTitle, sizeof(fullTitle), "%s (%s)", title, apiName);
    mWnd = SDL_CreateWindow(fullTitle, placed.x, placed.y, mWidth, mHeight,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (mWnd == nullptr) {
        FailInit(title, "The window could not be created");
        return;
    }
    gfx_sdl2_watch_display(mWnd);
    mNativeWindow = NativeWindowHandle(mWnd);
    // The hook is given this object, so it has to be removed before the object goes away; Destroy
    // and FailInit both do that first.
    gfx_sdl2_install_native_hook(mNativeWindow, this);
    // From here on the members hold drawable pixels, which can exceed the window size on a
    // high-DPI display: a 1280x720 window at scale 2 gives 2560x1440.
    ReadDrawableSize();

    if (startFullscreen) {
        // The caller chose this state itself, so the changed callback is not called.
        SetFullscreenImpl(true, false);
    }

    mGlContext = SDL_GL_CreateContext(mWnd);
    if (mGlContext == nullptr) {
        FailInit(title, "The OpenGL context could not be created");
        return;
    }
    // The swap interval belongs to the current context, so the context is made current first.
    SDL_GL_MakeCurrent(mWnd, mGlContext);
    SDL_GL_SetSwapInterval(mVsyncEnabled ? 1 : 0);

    if (auto gui = std::dynamic_pointer_cast<Yarro3dGui>(WindowGui()); gui != nullptr) {
        gui->Init({ mWnd, mGlContext, nullptr, 2 });
    }
}

// Reports a failed start and releases whatever Init had already made. The null tests let it be
// called from any stage of Init; title must not be null.
void GfxWindowBackendSDL2::FailInit(const char* title, const char* what) {
    // The SDL error is read first, because the calls below may replace it.
    const std::string reason = fmt::format("{} ({})", what, SDL_GetError());
    SPDLOG_ERROR("gfx_sdl2: {}", reason);
    const std::string text = fmt::format("The game window could not be opened.\n\n{}", reason);
    Corran::ShowErrorBox(title[0] != '\0' ? title : "Error", text.c_str());

    gfx_sdl2_remove_native_hook(mNativeWindow);
    mNativeWindow = nullptr;
    if (mGlContext != nullptr) {
        SDL_GL_DeleteContext(mGlContext);
        mGlContext = nullptr;
    }
    if (mWnd != nullptr) {
        SDL_DestroyWindow(mWnd);
        mWnd = nullptr;
    }
    mIsRunning = false;
}

void GfxWindowBackendSDL2::SetKeyboardCallbacks(KeyCallback onKeyDown, KeyCallback onKeyUp,
                                                AllKeysUpCallback onAllKeysUp) {
    mOnKeyDown = std::move(onKeyDown);
    mOnKeyUp = std::move(onKeyUp);
    mOnAllKeysUp = std::move(onAllKeysUp);
}

void GfxWindowBackendSDL2::SetFullscreenChangedCallback(FullscreenChangedCallback onFullscreenChanged) {
    mOnFullscreenChanged = std::move(onFullscreenChanged);
}

void GfxWindowBackendSDL2::SetFullscreen(bool fullscreen) {
    SetFullscreenImpl(fullscreen, true);
}

// Does nothing without a window or when the state is already the wanted one. If the display is
// unknown, entering full screen goes on without a display mode set here, and leaving it ignores
// the saved position.
void GfxWindowBackendSDL2::SetFullscreenImpl(bool on, bool notify) {
    if (on == mFullscreen || mWnd == nullptr) {
        return;
    }
    const int displayIndex = SDL_GetWindowDisplayIndex(mWnd);
    if (displayIndex < 0) {
        SPDLOG_WARN("Can't detect on which monitor we are. Probably out of display area?");
        SPDLOG_WARN("{}", SDL_GetError());
    }

    Uint32 flags = 0;
    if (on) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0) {
            SPDLOG_ERROR("{}", SDL_GetError());
        } else {
            SDL_SetWindowDisplayMode(mWnd, &mode);
        }
        flags = ReadCVarInteger("gSettings.SdlWindowedFullscreen", 0) != 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                                           : SDL_WINDOW_FULLSCREEN;
    }

    if (SDL_SetWindowFullscreen(mWnd, flags) != 0) {
        SPDLOG_ERROR("Failed to switch from or to fullscreen mode.");
        SPDLOG_ERROR("{}", SDL_GetError());
    } else {
        // Changed on success only, so that after a failed switch the same request is not taken for
        // a repeat and can be tried again.
        mFullscreen = on;
    }

    // With nothing saved the window becomes 640x480 at 100, 100, before it is fitted to the
    // displays.
    if (!on) {
        // Leaving full screen always puts back the saved windowed geometry.
        const WindowRect placed =
            FitToDisplays({ displayIndex < 0 ? 100 : ReadConfigInt("Window.PositionX", 100),
                            displayIndex < 0 ? 100 : ReadConfigInt("Window.PositionY", 100),
                            ReadConfigInt("Window.Width", 640), ReadConfigInt("Window.Height", 480) });
        mWidth = placed.width;
        mHeight = placed.height;
        SDL_SetWindowPosition(mWnd, placed.x, placed.y);
        SDL_SetWindowSize(mWnd, mWidth, mHeight);
    }

    if (notify && mOnFullscreenChanged) {
        mOnFullscreenChanged(on);
    }
}

void GfxWindowBackendSDL2::GetActiveWindowRefreshRate(uint32_t& refreshRate) {
    SDL_DisplayMode mode {};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(mWnd), &mode) != 0) {
        mode.refresh_rate = 0;
    }
    // SDL reports 0 for an unspecified rate; that and a failed query both become 60.
    refreshRate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 60;
}

void GfxWindowBackendSDL2::SetCursorVisibility(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void GfxWindowBackendSDL2::SetMousePos(int32_t x, int32_t y) {
    if (mWnd != nullptr) {
        SDL_WarpMouseInWindow(mWnd, x, y);
    }
}

void GfxWindowBackendSDL2::GetMousePos(int32_t& x, int32_t& y) {
    int mouseX = 0;
    int mouseY = 0;
    SDL_GetMouseState(&mouseX, &mouseY);
    x = mouseX;
    y = mouseY;
}

void GfxWindowBackendSDL2::GetMouseDelta(int32_t& x, int32_t& y) {
    int deltaX = 0;
    int deltaY = 0;
    // SDL returns the motion since the previous call, so each read uses it up, and a second reader
    // would get only what came after the first.
    SDL_GetRelativeMouseState(&deltaX, &deltaY);
    x = deltaX;
    y = deltaY;
}

// Reading also resets the values, so one wheel event is not seen twice.
void GfxWindowBackendSDL2::GetMouseWheel(float& x, float& y) {
    x = mMouseWheelX;
    y = mMouseWheelY;
    mMouseWheelX = 0.0f;
    mMouseWheelY = 0.0f;
}

// Buttons count from 0, as in the mouse callbacks: with left and right held the mask is 5, so 0
// and 2 are true and 1 is false. The range test keeps the shift below the width of the 32-bit
// mask.
bool GfxWindowBackendSDL2::GetMouseState(uint32_t button) {
    if (button >= 32) {
        return false;
    }
    return ((SDL_GetMouseState(nullptr, nullptr) >> button) & 1) != 0;
}

void GfxWindowBackendSDL2::SetMouseCapture(bool capture) {
    SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    if (mWnd == nullptr) {
        return;
    }
    if (capture) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(mWnd, &width, &height);
        // A 2 by 2 area at the centre holds the pointer in place: a 1280x720 window gives { 639,
        // 359, 2, 2 }. Passing null below lifts the limit again.
        mMouseRect = { width / 2 - 1, height / 2 - 1, 2, 2 };
    }
    SDL_SetWindowMouseRect(mWnd, capture ? &mMouseRect : nullptr);
}

bool GfxWindowBackendSDL2::IsMouseCaptured() {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}

// The size is in drawable pixels while the position is in screen coordinates. All four are 0
// without a window.
void GfxWindowBackendSDL2::GetDimensions(uint32_t& width, uint32_t& height, int32_t& posX, int32_t& posY) {
    int drawableWidth = 0;
    int drawableHeight = 0;
    int x = 0;
    int y = 0;
    if (mWnd != nullptr) {
        SDL_GL_GetDrawableSize(mWnd, &drawableWidth, &drawableHeight);
        SDL_GetWindowPosition(mWnd, &x, &y);
    }
    width = static_cast<uint32_t>(drawableWidth);
    height = static_cast<uint32_t>(drawableHeight);
    posX = x;
    posY = y;
}

void GfxWindowBackendSDL2::SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) {
    mWidth = static_cast<int32_t>(width);
    mHeight = static_cast<int32_t>(height);
    if (mWnd != nullptr) {
        SDL_SetWindowPosition(mWnd, posX, posY);
        SDL_SetWindowSize(mWnd, mWidth, mHeight);
    }
}

// Gives the desktop size of the display that holds the window, or of display 0 if there is no
// window or its display is unknown. The origin is always 0, 0, and a failed query gives an empty
// rectangle.
Corran::WindowRect GfxWindowBackendSDL2::GetPrimaryMonitorRect() {
    int displayIndex = 0;
    if (mWnd != nullptr) {
        displayIndex = SDL_GetWindowDisplayIndex(mWnd);
        if (displayIndex < 0) {
            SPDLOG_WARN("Can't detect on which monitor we are. Probably out of display area? ({})", SDL_GetError());
            displayIndex = 0;
        }
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0) {
        SPDLOG_ERROR("Failed to get SDL Desktop Display Mode: ({})", SDL_GetError());
        return { 0, 0, 0, 0 };
    }
    return { 0, 0, mode.w, mode.h };
}

void GfxWindowBackendSDL2::HandleEvents() {
    // SDL_PeepEvents only takes what is already queued, so new input has to be pumped in
    // beforehand.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_CONTROLLERBUTTONUP) > 0) {
        HandleSingleEvent(event);
    }
    // The controller added and removed events between the two ranges stay queued.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERDEVICEREMAPPED, SDL_LASTEVENT) > 0) {
        HandleSingleEvent(event);
    }
}

void GfxWindowBackendSDL2::HandleSingleEvent(SDL_Event& event) {
    // This must stay ahead of the switch, which frees the text of drop events that the GUI may
    // still read.
    OfferToGui(event);

    switch (event.type) {
        case SDL_QUIT:
            // The user's close is a stop of the whole program, as a termination signal is.
            mIsRunning = false;
            Corran::RequestStop();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // SDL sends this event for resizes by the user and by the program alike, so the
                // stored size follows both.
                ReadDrawableSize();
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE && mWnd != nullptr &&
                       event.window.windowID == SDL_GetWindowID(mWnd)) {
                mIsRunning = false;
                Corran::RequestStop();
            }
            break;
        case SDL_KEYDOWN:
            if (mOnKeyDown) {
                mOnKeyDown(TranslateScancode(event.key.keysym.scancode));
            }
            break;
        case SDL_KEYUP:
            if (mOnKeyUp) {
                mOnKeyUp(TranslateScancode(event.key.keysym.scancode));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL counts buttons from 1: left, middle, right, then the two side buttons.
            const int32_t button = event.button.button - 1;
            if (button < 0 || button > 4) {
                break;
            }
            const auto& callback = event.type == SDL_MOUSEBUTTONDOWN ? mOnMouseButtonDown : mOnMouseButtonUp;
            if (callback) {
                callback(button);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            mMouseWheelX = static_cast<float>(event.wheel.x);
            mMouseWheelY = static_cast<float>(event.wheel.y);
            break;
        case SDL_DROPFILE: {
            auto* context = Corran::Context::GetInstance();
            auto fileDropMgr = context != nullptr ? context->GetFileDropMgr() : nullptr;
            if (fileDropMgr != nullptr) {
                fileDropMgr->SetDroppedFile(event.drop.file);
            }
            // The event owns its text; the drop manager keeps a copy.
            SDL_free(event.drop.file);
            break;
        }
        case SDL_DROPTEXT:
            // Dropped text is not used, but its buffer belongs to the receiver of the event and
            // must still be freed.
            SDL_free(event.drop.file);
            break;
        default:
            break;
    }
}

void GfxWindowBackendSDL2::ReadDrawableSize() {
    if (mWnd != nullptr) {
        SDL_GL_GetDrawableSize(mWnd, &mWidth, &mHeight);
    }
}

bool GfxWindowBackendSDL2::StartFrame() {
    return true;
}

void GfxWindowBackendSDL2::SwapBuffersBegin() {
    // The setting is read on each frame, so a change takes effect without a restart, while the
    // driver is called only when the value differs.
    const bool vsync = ReadCVarInteger("gSettings.VsyncEnabled", 1) != 0;
    if (vsync != mVsyncEnabled) {
        mVsyncEnabled = vsync;
        SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    }
    // The wait comes before the swap so that the frame is presented at the paced time. With vsync
    // on, the swap itself may block further.
    mPacer.WaitForNextFrame(mTargetFps);
    if (mWnd != nullptr) {
        SDL_GL_SwapWindow(mWnd);
    }
}

void GfxWindowBackendSDL2::SwapBuffersEnd() {}

double GfxWindowBackendSDL2::GetTime() {
    return 0.0;
}

void GfxWindowBackendSDL2::SetTargetFps(int32_t fps) {
    // A target of 0 turns the wait off. A negative value wraps to a huge rate whose period divides
    // down to 0, so it does not wait either.
    mTargetFps = static_cast<uint32_t>(fps);
}

void GfxWindowBackendSDL2::SetMaxFrameLatency(int32_t) {}

bool GfxWindowBackendSDL2::CanDisableVsync() {
    return true;
}

// Releases in reverse order of creation, with SDL_Quit last because the calls before it need SDL
// running. The null tests make it usable after a failed Init too.
void GfxWindowBackendSDL2::Destroy() {
    gfx_sdl2_remove_native_hook(mNativeWindow);
    mNativeWindow = nullptr;
    if (mGlContext != nullptr) {
        SDL_GL_DeleteContext(mGlContext);
        mGlContext = nullptr;
    }
    if (mWnd != nullptr) {
        SDL_DestroyWindow(mWnd);
        mWnd = nullptr;
    }
    SDL_Quit();
}

} // namespace Yarro
