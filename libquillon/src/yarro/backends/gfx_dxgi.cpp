/*
 * Runs a Win32 window and its DXGI swap chain for the Direct3D renderers. Init creates the window
 * and passes the object along, so that gfx_dxgi_wnd_proc can find it again and store position,
 * size, focus and mouse state in it; HandleEvents pumps the messages that drive this.
 * CreateFactoryAndDevice must run before CreateSwapChain, which uses the factory and the flip and
 * tearing flags found there. Each frame, SwapBuffersBegin paces and presents, then SwapBuffersEnd
 * brings the frame latency in line and waits for the swap chain. Monitor matching, message
 * decoding and latency planning are left to the Dxgi functions.
 */
#include "yarro/backends/gfx_dxgi.h"

#include "corran/Context.h"
#include "corran/audio/HResultException.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/window/FileDropMgr.h"
#include "gfx_framework_access.h"
#include "yarro/backends/gfx_window_placement.h"
#include "yarro/gui/Yarro3dGui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

constexpr wchar_t kWindowClass[] = L"Q64GAME";
// Game input is held back under this id while the window is in the background.
constexpr int32_t kBackgroundInputBlock = 14122;
// The buffered raw-input reader grows its buffer by this much at a time.
constexpr size_t kRawInputGrowth = 192;
// ShowCursor is called at most this often to make the cursor visible.
constexpr int kMaxShowCursorCalls = 15;
// Resource ids of the icon-group type and of the standard arrow cursor.
constexpr uint16_t kGroupIconResource = 14;
constexpr uint16_t kArrowCursor = 32512;
// Win32 error 127 (0x7F) in HRESULT form, raised when neither factory function could be found.
constexpr HRESULT kProcNotFound = static_cast<HRESULT>(0x8007007Fu);

using CreateFactory1Function = HRESULT(WINAPI*)(REFIID riid, void** factory);
using CreateFactory2Function = HRESULT(WINAPI*)(UINT flags, REFIID riid, void** factory);

// The caller must name the exact signature and calling convention of the exported function, since
// nothing checks the cast.
template <typename Function> Function ProcAs(FARPROC proc) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

// The buffered raw-input records, shared by the process: 8-byte aligned words.
std::vector<uint64_t>& RawInputBuffer() {
    static std::vector<uint64_t> buffer;
    return buffer;
}

// Adds 192 / 8 = 24 words. When memory runs out the buffer keeps its old size and contents, and
// the caller gives up on the read.
bool GrowRawInputBuffer() {
    try {
        auto& buffer = RawInputBuffer();
        buffer.resize(buffer.size() + kRawInputGrowth / sizeof(uint64_t));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

BOOL CALLBACK TakeFirstIconGroup(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param) {
    *reinterpret_cast<HICON*>(param) = LoadIconW(module, name);
    // FALSE ends the enumeration, so the first icon group wins. With no icon group at all the
    // callback never runs and the caller's icon stays null.
    return FALSE;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
    MONITORINFO info {};
    info.cbSize = sizeof(info);
    // A monitor whose details cannot be read is left out, and the enumeration goes on with the
    // next one.
    if (GetMonitorInfoA(monitor, &info)) {
        reinterpret_cast<std::vector<DxgiMonitor>*>(param)->push_back(
            { (info.dwFlags & MONITORINFOF_PRIMARY) != 0, info.rcMonitor, monitor });
    }
    return TRUE;
}

// Blocking and unblocking must use the same id. Without a context or a control deck there is no
// input to hold back, so the call does nothing.
void SetGameInputBlocked(bool blocked) {
    auto* context = Corran::Context::GetInstance();
    auto deck = context != nullptr ? context->GetControlDeck() : nullptr;
    if (deck == nullptr) {
        return;
    }
    if (blocked) {
        deck->BlockGameInput(kBackgroundInputBlock);
    } else {
        deck->UnblockGameInput(kBackgroundInputBlock);
    }
}

void OfferDroppedFile(HDROP drop) {
    char path[256] = {};
    DragQueryFileA(drop, 0, path, sizeof(path));
    // Frees the drop handle, so the path has to be copied out first. Only the file at index 0 is
    // taken, even when several are dropped together.
    DragFinish(drop);
    auto* context = Corran::Context::GetInstance();
    if (auto dropMgr = context != nullptr ? context->GetFileDropMgr() : nullptr) {
        dropMgr->SetDroppedFile(path);
    }
}

// A saved client area on the monitor it lies on; one that lies on none opens at
// (100, 100) on the primary monitor. The configuration may hold any size: it is
// brought within the monitor.
WindowRect PlaceOnMonitor(const std::vector<DxgiMonitor>& monitors, WindowRect saved) {
    const auto match = DxgiFindMonitor(monitors, saved.x, saved.y, saved.width, saved.height);
    if (!match.found) {
        saved.x = 100;
        saved.y = 100;
    }
    std::vector<WindowRect> area;
    // For a rectangle on no monitor the match carries the primary one, so the window is fitted to
    // that. The list stays empty only when there is no primary monitor either.
    if (match.monitor.handle != nullptr) {
        const RECT& rect = match.monitor.rect;
        area.push_back({ rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top });
    }
    return FitWindowToDisplays(saved, area);
}

} // namespace

// A caller can pass its own clock to control frame pacing and GetTime; null selects the system
// clock.
GfxWindowBackendDXGI::GfxWindowBackendDXGI(std::shared_ptr<PacingClock> clock)
    : mClock(clock != nullptr ? std::move(clock) : CreateSystemPacingClock()) {}

GfxWindowBackendDXGI::~GfxWindowBackendDXGI() {
    // The handle obtained from the swap chain belongs to this object, and releasing the swap chain
    // does not close it.
    if (mWaitableObject != nullptr) {
        CloseHandle(mWaitableObject);
    }
}

void GfxWindowBackendDXGI::ThrowIfFailed(HRESULT result) {
    if (FAILED(result)) {
        std::fprintf(stderr, "Error: 0x%08X\n", static_cast<unsigned>(result));
        throw Corran::HResultException(static_cast<int32_t>(result));
    }
}

void GfxWindowBackendDXGI::ThrowIfFailedWithMessage(HRESULT result, HWND owner, const char* text) {
    if (FAILED(result)) {
        char message[256];
        std::snprintf(message, sizeof(message), "%s\n\nHRESULT: 0x%08X", text, static_cast<unsigned>(result));
        MessageBoxA(owner, message, "Error", MB_OK | MB_ICONERROR);
        throw Corran::HResultException(static_cast<int32_t>(result), text);
    }
}

void GfxWindowBackendDXGI::Init(const char* title, const char* apiName, bool startFullscreen, uint32_t width,
                                uint32_t height, int32_t posX, int32_t posY) {
    // GetTime counts from this moment.
    mInitTime = mClock->Now();
    mTargetFps = 60;
    mRequestedLatency = 2;

    char narrowTitle[512];
    std::snprintf(narrowTitle, sizeof(narrowTitle), "%s (%s)", title != nullptr ? title : "",
                  apiName != nullptr ? apiName : "");
    wchar_t wideTitle[512] = {};
    // At most 511 characters are written into a zeroed array of 512, so the title stays terminated
    // even when it is full. A failed conversion may leave part of the text behind, hence the reset
    // to an empty title.
    if (std::mbstowcs(wideTitle, narrowTitle, 511) == static_cast<size_t>(-1)) {
        wideTitle[0] = 0;
    }

    HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icon = nullptr;
    EnumResourceNamesW(instance, MAKEINTRESOURCEW(kGroupIconResource), TakeFirstIconGroup, reinterpret_cast<LONG_PTR>(&icon));
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = gfx_dxgi_wnd_proc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(kArrowCursor));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    // The list must be filled before PlaceOnMonitor and DxgiFindMonitor search it.
    EnumerateMonitors();
    const WindowRect placed =
        PlaceOnMonitor(mMonitors, { posX, posY, static_cast<int32_t>(width), static_cast<int32_t>(height) });
    RECT frame = { 0, 0, static_cast<LONG>(placed.width), static_cast<LONG>(placed.height) };
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    mWidth = frame.right - frame.left;
    mHeight = frame.bottom - frame.top;

    mCurrentMonitor = DxgiFindMonitor(mMonitors, placed.x, placed.y, placed.width, placed.height).monitor;
    // AdjustWindowRect moves the left and top edges to negative values, the thickness of the
    // frame. With a border of 8, a client area wanted at x = 100 gives frame.left = -8 and a
    // window at 92, which puts the client area back at 100.
    const int32_t x = placed.x + frame.left;
    const int32_t y = placed.y + frame.top;
    // The last argument reaches the window procedure in WM_CREATE. Messages are handled from this
    // call on, which is why the monitor fields are filled in beforehand.
    mHWnd = CreateWindowExW(0, kWindowClass, wideTitle, WS_OVERLAPPEDWINDOW, x, y, mWidth, mHeight, nullptr, nullptr,
                            instance, this);

    // The factory functions are looked up at run time because older Windows versions lack
    // CreateDXGIFactory2. One that is not found stays null, and CreateFactoryAndDevice chooses by
    // that.
    mDxgiModule = LoadLibraryW(L"dxgi.dll");
    if (mDxgiModule != nullptr) {
        mCreateFactory1 = GetProcAddress(mDxgiModule, "CreateDXGIFactory1");
        mCreateFactory2 = GetProcAddress(mDxgiModule, "CreateDXGIFactory2");
    }

    ShowWindow(mHWnd, SW_SHOW);
    UpdateWindow(mHWnd);
    ReadRefreshRate();
    // Comes after the window is shown and the monitor is known, as fullscreen takes its size from
    // mCurrentMonitor. The callback is not notified of this initial switch.
    if (startFullscreen) {
        SetFullscreenImpl(true, false);
    }
    DragAcceptFiles(mHWnd, TRUE);

    mRawInputDevice.usUsagePage = 1;
    mRawInputDevice.usUsage = 2;
    // With this flag raw input arrives even while another window has the focus, so the readers
    // check mFocused themselves. The flag requires a target window.
    mRawInputDevice.dwFlags = RIDEV_INPUTSINK;
    mRawInputDevice.hwndTarget = mHWnd;
    RegisterRawInputDevices(&mRawInputDevice, 1, sizeof(RAWINPUTDEVICE));
}

void GfxWindowBackendDXGI::EnumerateMonitors() {
    // AddMonitor only appends, so without this a second enumeration would list the monitors twice.
    mMonitors.clear();
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&mMonitors));
}

// Runs for every move and size message, so the display settings are queried only when the window
// has changed monitors. A window that lies on none counts as being on the primary one.
void GfxWindowBackendDXGI::UpdateCurrentMonitor() {
    const auto match = DxgiFindMonitor(mMonitors, mPosX, mPosY, mWidth, mHeight);
    if (match.monitor.handle != mCurrentMonitor.handle) {
        mCurrentMonitor = match.monitor;
        ReadRefreshRate();
    }
}

// If there is no monitor or a query fails, the last known rate is kept.
void GfxWindowBackendDXGI::ReadRefreshRate() {
    if (mCurrentMonitor.handle == nullptr) {
        return;
    }
    MONITORINFOEXA info {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(mCurrentMonitor.handle, &info)) {
        return;
    }
    DEVMODEA mode {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsA(info.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
        return;
    }
    mRefreshRate = mode.dmDisplayFrequency;
}

void GfxWindowBackendDXGI::SetKeyboardCallbacks(KeyCallback onKeyDown, KeyCallback onKeyUp,
                                                AllKeysUpCallback onAllKeysUp) {
    mOnKeyDown = std::move(onKeyDown);
    mOnKeyUp = std::move(onKeyUp);
    mOnAllKeysUp = std::move(onAllKeysUp);
}

void GfxWindowBackendDXGI::SetFullscreenChangedCallback(FullscreenChangedCallback onFullscreenChanged) {
    mOnFullscreenChanged = std::move(onFullscreenChanged);
}

void GfxWindowBackendDXGI::SetFullscreen(bool fullscreen) {
    SetFullscreenImpl(fullscreen, true);
}

// Position and size describe the client area; the frame is added around it. For (100, 100) and 640
// x 480 the rectangle starts as 100..740 by 100..580 and grows outwards from there, so the client
// area lands where it was asked for.
void GfxWindowBackendDXGI::MoveWindowToClientRect(int32_t x, int32_t y, int32_t width, int32_t height, UINT flags) {
    RECT rect = { x, y, x + width, y + height };
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    SetWindowPos(mHWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
}

// Switches between a borderless window that covers the current monitor and a normal framed one. A
// request for the current state returns early; otherwise a second switch to fullscreen would
// overwrite mWasMaximized with the placement of the borderless window.
void GfxWindowBackendDXGI::SetFullscreenImpl(bool on, bool notify) {
    if (on == mFullscreen) {
        return;
    }
    if (on) {
        WINDOWPLACEMENT placement {};
        placement.length = sizeof(placement);
        GetWindowPlacement(mHWnd, &placement);
        mWasMaximized = placement.showCmd == SW_SHOWMAXIMIZED;
        SetWindowLongPtrW(mHWnd, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
        const RECT& rect = mCurrentMonitor.rect;
        mWidth = rect.right - rect.left;
        mHeight = rect.bottom - rect.top;
        // A style set through SetWindowLongPtrW takes effect on the frame only after a call with
        // SWP_FRAMECHANGED.
        SetWindowPos(mHWnd, nullptr, rect.left, rect.top, mWidth, mHeight, SWP_FRAMECHANGED);
    } else {
        SetWindowLongPtrW(mHWnd, GWL_STYLE, static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        if (mWasMaximized) {
            // Only applies the new frame and leaves position and size alone, because maximizing
            // sets both.
            SetWindowPos(mHWnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
            ShowWindow(mHWnd, SW_MAXIMIZE);
        } else {
            // The windowed rectangle comes from the configuration, not from the state before
            // fullscreen. It goes through PlaceOnMonitor because the monitor it was saved on may
            // be gone.
            const WindowRect placed = PlaceOnMonitor(
                mMonitors, { BackendConfigInt("Window.PositionX", 100), BackendConfigInt("Window.PositionY", 100),
                             BackendConfigInt("Window.Width", 640), BackendConfigInt("Window.Height", 480) });
            mWidth = placed.width;
            mHeight = placed.height;
            mPosX = placed.x;
            mPosY = placed.y;
            MoveWindowToClientRect(mPosX, mPosY, mWidth, mHeight, SWP_FRAMECHANGED);
            ShowWindow(mHWnd, SW_RESTORE);
        }
    }
    mFullscreen = on;
    // Called last, so the callback finds the window and mFullscreen already switched.
    if (notify && mOnFullscreenChanged) {
        mOnFullscreenChanged(on);
    }
}

void GfxWindowBackendDXGI::GetActiveWindowRefreshRate(uint32_t& refreshRate) {
    refreshRate = static_cast<uint32_t>(std::lround(static_cast<float>(mRefreshRate)));
}

// ShowCursor moves a counter, and the cursor is visible while that is 0 or more. From -3 the calls
// return -2, -1 and 0, so the loop stops after three. The limit ends the loop when the counter
// does not reach 0.
void GfxWindowBackendDXGI::ShowCursorUntilVisible() {
    for (int i = 0; i < kMaxShowCursorCalls && ShowCursor(TRUE) < 0; i++) {
    }
}

// Counterpart of ShowCursorUntilVisible: from a counter of 2 the calls return 1, 0 and -1, and the
// last one hides the cursor. The loop is needed because repeated requests to show it can push the
// counter above 0.
void GfxWindowBackendDXGI::HideCursorUntilHidden() {
    while (ShowCursor(FALSE) >= 0) {
    }
}

void GfxWindowBackendDXGI::SetCursorVisibility(bool visible) {
    if (visible) {
        ShowCursorUntilVisible();
    } else {
        HideCursorUntilHidden();
    }
}

void GfxWindowBackendDXGI::SetMousePos(int32_t x, int32_t y) {
    SetCursorPos(x, y);
}

void GfxWindowBackendDXGI::GetMousePos(int32_t& x, int32_t& y) {
    POINT point {};
    GetCursorPos(&point);
    ScreenToClient(mHWnd, &point);
    x = point.x;
    y = point.y;
}

// Reports the motion since the previous call and consumes it, so a second reader in the same frame
// would see nothing. Under capture it is the sum of raw input; while tracking it is the change in
// cursor position, for instance (200, 150) to (210, 145) gives (10, -5). With the cursor outside
// the window it is zero.
void GfxWindowBackendDXGI::GetMouseDelta(int32_t& x, int32_t& y) {
    if (mMouseCaptured) {
        x = mRawMouseX;
        y = mRawMouseY;
        mRawMouseX = 0;
        mRawMouseY = 0;
    } else if (mCursorTracking) {
        POINT point {};
        GetCursorPos(&point);
        ScreenToClient(mHWnd, &point);
        x = point.x - mLastCursor.x;
        y = point.y - mLastCursor.y;
        mLastCursor = point;
    } else {
        x = 0;
        y = 0;
    }
}

// Clears both values after reading, so that a wheel movement is reported once.
void GfxWindowBackendDXGI::GetMouseWheel(float& x, float& y) {
    x = mMouseWheelX;
    y = mMouseWheelY;
    mMouseWheelX = 0.0f;
    mMouseWheelY = 0.0f;
}

// Buttons are 0 left, 1 middle, 2 right, 3 and 4 extra, as the window procedure stores them. A
// higher number reads as not pressed.
bool GfxWindowBackendDXGI::GetMouseState(uint32_t button) {
    return button < 5 && mMouseButtons[button];
}

void GfxWindowBackendDXGI::StartCursorTracking() {
    if (mCursorTracking || !mMouseInside || mMouseCaptured) {
        return;
    }
    mCursorTracking = true;
    // Takes the starting point now, so the first delta leaves out the distance the cursor covered
    // outside the window or under capture.
    GetCursorPos(&mLastCursor);
    ScreenToClient(mHWnd, &mLastCursor);
}

// Pins the cursor to a tiny square in the middle of the client area, so it cannot leave the window
// while raw input supplies the motion.
void GfxWindowBackendDXGI::ConfineCursor() {
    const RECT clip =
        DxgiCaptureClipRect(mPosX, mPosY, static_cast<uint32_t>(mWidth), static_cast<uint32_t>(mHeight));
    ClipCursor(&clip);
}

void GfxWindowBackendDXGI::SetMouseCapture(bool capture) {
    // Set before the branches because StartCursorTracking refuses to start while the mouse counts
    // as captured.
    mMouseCaptured = capture;
    if (capture) {
        ConfineCursor();
        HideCursorUntilHidden();
        SetCapture(mHWnd);
        mCursorTracking = false;
    } else {
        ClipCursor(nullptr);
        ShowCursorUntilVisible();
        ReleaseCapture();
        StartCursorTracking();
    }
}

bool GfxWindowBackendDXGI::IsMouseCaptured() {
    return mMouseCaptured;
}

void GfxWindowBackendDXGI::GetDimensions(uint32_t& width, uint32_t& height, int32_t& posX, int32_t& posY) {
    width = static_cast<uint32_t>(mWidth);
    height = static_cast<uint32_t>(mHeight);
    posX = mPosX;
    posY = mPosY;
}

void GfxWindowBackendDXGI::SetDimensions(uint32_t width, uint32_t height, int32_t posX, int32_t posY) {
    mWidth = static_cast<int32_t>(width);
    mHeight = static_cast<int32_t>(height);
    mPosX = posX;
    mPosY = posY;
    // Before the window exists, or in fullscreen, the values are stored without moving anything.
    if (mHWnd != nullptr && !mFullscreen) {
        MoveWindowToClientRect(posX, posY, mWidth, mHeight, SWP_FRAMECHANGED);
    }
}

Corran::WindowRect GfxWindowBackendDXGI::GetPrimaryMonitorRect() {
    // Lists the monitors afresh, so the answer follows changes to the displays. The primary
    // monitor has its origin at (0, 0) in desktop coordinates, and an empty rectangle means none
    // was found.
    EnumerateMonitors();
    for (const auto& monitor : mMonitors) {
        if (monitor.primary) {
            return { 0, 0, monitor.rect.right - monitor.rect.left, monitor.rect.bottom - monitor.rect.top };
        }
    }
    return { 0, 0, 0, 0 };
}

// Empties the queue without blocking and returns once no message is left. WM_QUIT ends the loop
// early.
void GfxWindowBackendDXGI::HandleEvents() {
    MSG msg {};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            mIsRunning = false;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool GfxWindowBackendDXGI::StartFrame() {
    return true;
}

void GfxWindowBackendDXGI::SwapBuffersBegin() {
    const bool vsync = BackendCVarInteger("gSettings.VsyncEnabled", 1) != 0;
    // Pacing comes before the present, and the time it returns is the base for the next frame. It
    // runs even when there is no swap chain yet, which keeps the frame rate limited.
    mLastPresent = DxgiPaceFrame(*mClock, mLastPresent, mTargetFps);
    if (mSwapChain) {
        const auto args = DxgiPresentArgsFor(mTearingSupported, vsync);
        ThrowIfFailed(mSwapChain->Present(args.syncInterval, args.flags));
    }
}

// Carries out the planned steps in order. With an unchanged latency and a waitable object the plan
// is a single wait, which holds the next frame back until the swap chain can take it.
void GfxWindowBackendDXGI::SwapBuffersEnd() {
    if (!mSwapChain) {
        return;
    }
    for (const auto& step : DxgiLatencySteps(mAppliedLatency, mRequestedLatency, mWaitableObject != nullptr)) {
        if (step.kind == DxgiLatencyStep::Apply) {
            ApplyFrameLatency(step.latency, false);
        } else {
            WaitForLatencyObject();
        }
    }
}

void GfxWindowBackendDXGI::WaitForLatencyObject() {
    if (mWaitableObject != nullptr) {
        WaitForSingleObjectEx(mWaitableObject, INFINITE, TRUE);
    }
}

// Sets the latency on the swap chain if it was created with the waitable flag, since DXGI accepts
// the per-chain setting only then, and on the device otherwise. With wait set, the waitable handle
// is replaced as well; CreateSwapChain needs that because the old handle belongs to the previous
// swap chain. The caller must have a swap chain.
void GfxWindowBackendDXGI::ApplyFrameLatency(uint32_t latency, bool wait) {
    DXGI_SWAP_CHAIN_DESC1 desc {};
    ThrowIfFailed(mSwapChain->GetDesc1(&desc));
    ComRef<IDXGISwapChain2> swapChain2;
    if ((desc.Flags & DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT) != 0 &&
        SUCCEEDED(mSwapChain->QueryInterface(IID_PPV_ARGS(swapChain2.ReleaseAndGetAddressOf())))) {
        ThrowIfFailed(swapChain2->SetMaximumFrameLatency(latency));
        if (wait) {
            if (mWaitableObject != nullptr) {
                CloseHandle(mWaitableObject);
            }
            mWaitableObject = swapChain2->GetFrameLatencyWaitableObject();
            WaitForLatencyObject();
        }
    } else {
        ComRef<IDXGIDevice1> device;
        ThrowIfFailed(mSwapChain->GetDevice(IID_PPV_ARGS(device.ReleaseAndGetAddressOf())));
        ThrowIfFailed(device->SetMaximumFrameLatency(latency));
    }
    // Reached only if no call failed, so a failed change is not recorded as applied.
    mAppliedLatency = latency;
}

double GfxWindowBackendDXGI::GetTime() {
    return static_cast<double>(mClock->Now() - mInitTime) / static_cast<double>(kPacingUnitsPerSecond);
}

void GfxWindowBackendDXGI::SetTargetFps(int32_t fps) {
    mTargetFps = static_cast<uint32_t>(fps);
}

void GfxWindowBackendDXGI::SetMaxFrameLatency(int32_t latency) {
    mRequestedLatency = static_cast<uint32_t>(latency);
}

// The text lives in one static buffer and is overwritten by the next call, so callers that keep it
// must copy it. A key without a name gives an empty string.
const char* GfxWindowBackendDXGI::GetKeyName(int32_t scancode) {
    static char sKeyName[64];
    sKeyName[0] = 0;
    // The function expects the code where a key message carries it, from bit 16 up: 0x1D becomes
    // 0x1D0000. This reverses DxgiKeyScancode.
    GetKeyNameTextA(static_cast<LONG>(static_cast<uint32_t>(scancode) << 16), sKeyName, sizeof(sKeyName));
    return sKeyName;
}

bool GfxWindowBackendDXGI::CanDisableVsync() {
    return mTearingSupported;
}

void GfxWindowBackendDXGI::Destroy() {
    // No frame statistics are kept; the window and the DXGI objects live until the
    // back-end is deleted.
}

// Creates the factory with the newest function available, then records what it supports for
// CreateSwapChain, and finally has the renderer create its device. The debug flag has an effect
// only with CreateDXGIFactory2.
void GfxWindowBackendDXGI::CreateFactoryAndDevice(bool debug, int, GfxRenderingAPIDX11* renderer,
                                                  const CreateDeviceFunction& createDevice) {
    if (mCreateFactory2 != nullptr) {
        ThrowIfFailed(ProcAs<CreateFactory2Function>(mCreateFactory2)(
            debug ? DXGI_CREATE_FACTORY_DEBUG : 0, IID_PPV_ARGS(mFactory.ReleaseAndGetAddressOf())));
    } else if (mCreateFactory1 != nullptr) {
        ThrowIfFailed(
            ProcAs<CreateFactory1Function>(mCreateFactory1)(IID_PPV_ARGS(mFactory.ReleaseAndGetAddressOf())));
    } else {
        ThrowIfFailed(kProcNotFound);
    }

    ComRef<IDXGIFactory4> factory4;
    // A factory that offers IDXGIFactory4 comes from a system that also knows the flip-discard
    // swap effect.
    if (SUCCEEDED(mFactory->QueryInterface(IID_PPV_ARGS(factory4.ReleaseAndGetAddressOf())))) {
        mFlipDiscard = true;
        ComRef<IDXGIFactory5> factory5;
        // Must be a BOOL, because CheckFeatureSupport checks the size it is given and bool is
        // smaller.
        BOOL allowTearing = FALSE;
        if (SUCCEEDED(mFactory->QueryInterface(IID_PPV_ARGS(factory5.ReleaseAndGetAddressOf()))) &&
            SUCCEEDED(factory5->CheckFeatureSupport(DXGI_FEATURE_PRESENT_ALLOW_TEARING, &allowTearing,
                                                    sizeof(allowTearing))) &&
            allowTearing) {
            mTearingSupported = true;
        }
    }

    // The second attempt is made only if the first one fails. If both fail the process ends here,
    // so callers do not get control back.
    if (!createDevice(renderer, false) && !createDevice(renderer, true)) {
        constexpr const char* kFailure = "Creating D3D renderer failed. Exiting";
        SPDLOG_CRITICAL(kFailure);
        MessageBoxA(mHWnd, kFailure, "Error", MB_OK | MB_ICONERROR);
        ExitProcess(1);
    }
}

void GfxWindowBackendDXGI::CreateSwapChain(IUnknown* device, BeforeResizeCallback beforeResize) {
    // The waitable object needs Windows 8.1, the version that brought CreateDXGIFactory2, so the
    // presence of that function decides.
    DXGI_SWAP_CHAIN_DESC1 desc =
        DxgiSwapChainDesc(IsWindows8OrGreater(), mFlipDiscard, mCreateFactory2 != nullptr, mTearingSupported);
    // DXGI allows one flip-model swap chain per window, so the old one is released before the new
    // one is created.
    mSwapChain.Reset();
    ThrowIfFailed(
        mFactory->CreateSwapChainForHwnd(device, mHWnd, &desc, nullptr, nullptr, mSwapChain.ReleaseAndGetAddressOf()));
    // Keeps DXGI from switching to its own fullscreen mode on Alt+Enter; the window handles
    // fullscreen through SetFullscreenImpl.
    ThrowIfFailed(mFactory->MakeWindowAssociation(mHWnd, DXGI_MWA_NO_ALT_ENTER));
    ApplyFrameLatency(mRequestedLatency, true);
    ThrowIfFailed(mSwapChain->GetDesc1(&desc));
    mDevice = ComRef<IUnknown>(device);
    mBeforeResize = std::move(beforeResize);
}

// The index must be below 5, which the callers in the window procedure ensure. The state is stored
// first, so a callback that asks GetMouseState sees the new value.
void GfxWindowBackendDXGI::SetButton(int32_t button, bool down) {
    mMouseButtons[button] = down;
    const auto& callback = down ? mOnMouseButtonDown : mOnMouseButtonUp;
    if (callback) {
        callback(button);
    }
}

void GfxWindowBackendDXGI::OnRawInput(LPARAM lParam) {
    // Motion counts only while the mouse is captured and the window has the focus. The queue is
    // drained below in either case, so old records do not pile up and show up later as a jump.
    if (mMouseCaptured && mFocused) {
        RAWINPUT input {};
        UINT size = sizeof(input);
        if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lParam), RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER)) !=
                static_cast<UINT>(-1) &&
            input.header.dwType == RIM_TYPEMOUSE) {
            mRawMouseX += input.data.mouse.lLastX;
            mRawMouseY += input.data.mouse.lLastY;
        }
    }
    // The record named by the message is read by its handle above; this picks up those still
    // waiting in the queue, which saves a message for each with a fast mouse.
    DrainRawInputBuffer();
}

void GfxWindowBackendDXGI::DrainRawInputBuffer() {
    auto& buffer = RawInputBuffer();
    if (buffer.empty() && !GrowRawInputBuffer()) {
        return;
    }
    for (;;) {
        // Set anew on each pass, because the call writes to it.
        UINT size = static_cast<UINT>(buffer.size() * sizeof(uint64_t));
        const UINT count =
            GetRawInputBuffer(reinterpret_cast<PRAWINPUT>(buffer.data()), &size, sizeof(RAWINPUTHEADER));
        if (count == static_cast<UINT>(-1)) {
            const DWORD error = GetLastError();
            // A record larger than the buffer makes the buffer grow and the read repeat. Other
            // errors, or a lack of memory, end the drain until the next raw-input message.
            if (error == ERROR_INSUFFICIENT_BUFFER && GrowRawInputBuffer()) {
                continue;
            }
            std::fprintf(stderr, "Error: %lu\n", static_cast<unsigned long>(error));
            return;
        }
        if (count == 0) {
            return;
        }
        // Records read without capture or focus are dropped on purpose; reading them has already
        // taken them off the queue.
        if (mMouseCaptured && mFocused) {
            DxgiAddRawMouseMotion(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size() * sizeof(uint64_t),
                                  count, mRawMouseX, mRawMouseY);
        }
    }
}

LRESULT gfx_dxgi_wnd_proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The GUI sees each message first, including those that arrive before the window is tied to
    // its back-end.
    if (auto gui = BackendGui("gfx_dxgi", true)) {
        Corran::WindowEvent event {};
        event.Win32.Handle = hWnd;
        event.Win32.Msg = msg;
        event.Win32.Param1 = wParam;
        event.Win32.Param2 = lParam;
        gui->HandleWindowEvent(event);
    }
    if (msg == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return 0;
    }
    auto* self = reinterpret_cast<GfxWindowBackendDXGI*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // Some messages, such as WM_NCCREATE, come before WM_CREATE has stored the pointer. They need
    // the default answer, or the window would not be created.
    if (self == nullptr) {
        return DefWindowProcW(hWnd, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_MOVE:
            // The coordinates are signed because a monitor to the left of or above the primary one
            // has negative positions.
            self->mPosX = DxgiSignedLowWord(static_cast<uint64_t>(lParam));
            self->mPosY = DxgiSignedHighWord(static_cast<uint64_t>(lParam));
            self->UpdateCurrentMonitor();
            return 0;
        case WM_SIZE:
            self->mWidth = static_cast<int32_t>(DxgiLowWord(static_cast<uint64_t>(lParam)));
            self->mHeight = static_cast<int32_t>(DxgiHighWord(static_cast<uint64_t>(lParam)));
            self->UpdateCurrentMonitor();
            return 0;
        case WM_SETFOCUS:
            self->mFocused = true;
            SetGameInputBlocked(false);
            // The system can drop the clip while another window is active, so it is set again when
            // the focus returns.
            if (self->mMouseCaptured) {
                self->ConfineCursor();
            }
            return 0;
        case WM_KILLFOCUS:
            if (BackendCVarInteger("gAllowBackgroundInputs", 1) == 0) {
                SetGameInputBlocked(true);
            }
            self->mFocused = false;
            return 0;
        case WM_CLOSE:
            // The default handling would destroy the window at once. Here the flag is merely
            // cleared, which leaves the window alive while the program shuts down.
            self->mIsRunning = false;
            return 0;
        case WM_ENDSESSION:
            // A zero wParam means that the session is not ending after all.
            if (wParam != 0) {
                self->mIsRunning = false;
            }
            return 0;
        case WM_ACTIVATEAPP:
            // Runs when the application is activated and when it is deactivated. A key released
            // while another application is active sends no key-up message here, so it would
            // otherwise stay pressed.
            if (self->mOnAllKeysUp) {
                self->mOnAllKeysUp();
            }
            return 0;
        case WM_DISPLAYCHANGE:
            self->EnumerateMonitors();
            // Assigned without comparing handles, because the same monitor may have a new
            // rectangle or refresh rate.
            self->mCurrentMonitor =
                DxgiFindMonitor(self->mMonitors, self->mPosX, self->mPosY, self->mWidth, self->mHeight).monitor;
            self->ReadRefreshRate();
            return 0;
        case WM_INPUT:
            self->OnRawInput(lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: {
            const auto& callback = msg == WM_KEYDOWN ? self->mOnKeyDown : self->mOnKeyUp;
            if (callback) {
                callback(DxgiKeyScancode(lParam));
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (!self->mMouseInside) {
                // TrackMouseEvent delivers one leave message per request, so the flag makes each
                // new entry ask again.
                self->mMouseInside = true;
                // Ask for the leave message that ends the tracking.
                TRACKMOUSEEVENT track {};
                track.cbSize = sizeof(track);
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = hWnd;
                TrackMouseEvent(&track);
                self->StartCursorTracking();
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            self->SetButton(0, msg == WM_LBUTTONDOWN);
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            self->SetButton(1, msg == WM_MBUTTONDOWN);
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            self->SetButton(2, msg == WM_RBUTTONDOWN);
            return 0;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONUP:
            if (const int32_t button = DxgiExtraButton(wParam); button >= 0) {
                self->SetButton(button, msg == WM_XBUTTONDOWN);
            }
            return 0;
        case WM_MOUSEWHEEL:
            self->mMouseWheelY = DxgiWheelNotches(wParam);
            return 0;
        case WM_MOUSEHWHEEL:
            self->mMouseWheelX = DxgiWheelNotches(wParam);
            return 0;
        case WM_DROPFILES:
            OfferDroppedFile(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_MOUSELEAVE:
            self->mMouseInside = false;
            self->mCursorTracking = false;
            return 0;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            self->mPosX = suggested->left;
            self->mPosY = suggested->top;
            self->mWidth = suggested->right - suggested->left;
            self->mHeight = suggested->bottom - suggested->top;
            SetWindowPos(hWnd, nullptr, self->mPosX, self->mPosY, self->mWidth, self->mHeight,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default:
            return DefWindowProcW(hWnd, msg, wParam, lParam);
    }
}

} // namespace Yarro
