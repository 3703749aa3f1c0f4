// The Win32 half of the recording stand-in (hosts without Windows).
#ifndef _WIN32
#include "yarro/backends/d3d11_host/host_recorder.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <iterator>
#include <map>

namespace d3d11_host {

namespace {

// One created window. Its address inside Windows() serves as its HWND, so an element must not move
// or be erased while a handle to it may still be used.
struct StandInWindow {
    WNDPROC proc;
    LONG_PTR userData;
    LONG_PTR style;
};

// Windows live until the process ends, as handles may outlive a test.
std::deque<StandInWindow>& Windows() {
    // A deque keeps references to existing elements valid when emplace_back adds another. A vector
    // could reallocate here and turn every earlier HWND stale.
    static std::deque<StandInWindow> windows;
    return windows;
}

std::map<std::wstring, WNDPROC>& Classes() {
    static std::map<std::wstring, WNDPROC> classes;
    return classes;
}

// Compares addresses and never dereferences the handle, so a null or unknown HWND yields nullptr.
StandInWindow* FindWindow(HWND window) {
    for (auto& candidate : Windows()) {
        if (reinterpret_cast<HWND>(&candidate) == window) {
            return &candidate;
        }
    }
    return nullptr;
}

// Appends in call order, so the log also shows the sequence of calls. Each entry starts with the
// function's name, which is what Count and Matching search by.
void Record(std::string text) {
    Host().calls.push_back(std::move(text));
}

// Keeps ASCII and turns each other code unit into '?'. A null pointer gives an empty string, so
// optional names can be logged directly.
std::string Narrow(LPCWSTR text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out.push_back(*text < 128 ? static_cast<char>(*text) : '?');
    }
    return out;
}

// Handles are the index plus one, so the first monitor does not get a null handle. FindMonitor
// reverses this: handle 2 is monitors[1].
HMONITOR MonitorHandle(size_t index) {
    return reinterpret_cast<HMONITOR>(index + 1);
}

const MonitorScript* FindMonitor(HMONITOR monitor) {
    const auto index = reinterpret_cast<uintptr_t>(monitor);
    auto& monitors = Host().monitors;
    // The lower bound rejects a null handle before 1 is subtracted, which would otherwise wrap
    // around.
    return index >= 1 && index <= monitors.size() ? &monitors[index - 1] : nullptr;
}

} // namespace

// Matches by prefix, so a short one can cover several functions: "GetRawInput" counts both
// GetRawInputData and GetRawInputBuffer entries.
size_t Recorder::Count(std::string_view prefix) const {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.starts_with(prefix); }));
}

std::vector<std::string> Recorder::Matching(std::string_view prefix) const {
    std::vector<std::string> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                 [&](const std::string& call) { return call.starts_with(prefix); });
    return out;
}

Recorder& Host() {
    static Recorder recorder;
    return recorder;
}

void ResetHost() {
    // The count of live objects carries over, because resetting the recorder does not destroy
    // objects that still exist. Windows and registered classes are held outside the recorder and
    // stay as well.
    const int live = Host().liveObjects;
    Host() = Recorder {};
    Host().liveObjects = live;
    for (UINT count : { 1u, 2u, 4u, 8u }) {
        Host().qualityLevels[count] = 1;
    }
    // The default setup is one primary monitor of 1920x1080 at 60 Hz, which gets handle 1 and the
    // name ending in DISPLAY1.
    Host().monitors = { { { 0, 0, 1920, 1080 }, true, 60 } };
}

// Calls the window procedure directly, so it has finished before this returns. An unknown window,
// or one whose class had no procedure, answers 0.
LRESULT SendToWindow(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* target = FindWindow(window);
    return target != nullptr && target->proc != nullptr ? target->proc(window, msg, wParam, lParam) : 0;
}

LONG_PTR WindowStyle(HWND window) {
    auto* target = FindWindow(window);
    return target != nullptr ? target->style : 0;
}

} // namespace d3d11_host

using d3d11_host::Host;
using d3d11_host::Record;

HMODULE GetModuleHandleW(LPCWSTR) {
    return reinterpret_cast<HMODULE>(0x400000);
}

HMODULE LoadLibraryW(LPCWSTR name) {
    const std::string narrow = d3d11_host::Narrow(name);
    Record("LoadLibraryW " + narrow);
    // The set is checked against the narrowed name, so entries must be spelled exactly as the
    // caller passes them, including case and extension.
    if (Host().missingLibraries.contains(narrow)) {
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(0x10000000);
}

namespace d3d11_host {
FARPROC StandInProc(const std::string& name);
}

// The module is ignored: a name resolves the same way whichever library it is asked from. A name
// listed in missingProcs fails before StandInProc is consulted.
FARPROC GetProcAddress(HMODULE, LPCSTR name) {
    Record(std::string("GetProcAddress ") + name);
    if (Host().missingProcs.contains(name)) {
        return nullptr;
    }
    return d3d11_host::StandInProc(name);
}

DWORD GetLastError() {
    return Host().lastError;
}

BOOL EnumResourceNamesW(HMODULE, LPCWSTR, ENUMRESNAMEPROCW, LONG_PTR) {
    Record("EnumResourceNamesW");
    return FALSE;
}

HICON LoadIconW(HINSTANCE, LPCWSTR) {
    return nullptr;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR) {
    return reinterpret_cast<HCURSOR>(0x20);
}

HGDIOBJ GetStockObject(int object) {
    // The offset keeps the handle non-null even for stock object 0.
    return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x30 + object));
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    Record(fmt::format("RegisterClassExW {} style={}", d3d11_host::Narrow(windowClass->lpszClassName),
                       windowClass->style));
    // Registering a name again replaces its procedure for later windows only, since
    // CreateWindowExW copies the pointer into each window.
    d3d11_host::Classes()[windowClass->lpszClassName] = windowClass->lpfnWndProc;
    return 1;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL) {
    // An overlapped frame of 8 pixels a side and a 31-pixel caption.
    if ((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW) {
        rect->left -= 8;
        rect->right += 8;
        rect->top -= 31;
        rect->bottom += 8;
    }
    return TRUE;
}

BOOL EnumDisplayMonitors(HDC, LPCRECT, MONITORENUMPROC proc, LPARAM data) {
    Record("EnumDisplayMonitors");
    // Walks a copy, so a callback that alters the host's monitor list cannot invalidate the loop.
    // A callback returning FALSE ends the walk early.
    const auto monitors = Host().monitors;
    for (size_t i = 0; i < monitors.size(); i++) {
        RECT rect = monitors[i].rect;
        if (!proc(d3d11_host::MonitorHandle(i), nullptr, &rect, data)) {
            break;
        }
    }
    return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
    const auto* script = d3d11_host::FindMonitor(monitor);
    if (script == nullptr) {
        return FALSE;
    }
    info->rcMonitor = script->rect;
    info->rcWork = script->rect;
    info->dwFlags = script->primary ? MONITORINFOF_PRIMARY : 0;
    // The caller's cbSize tells which structure was passed. The device name is written only when
    // there is room for the extended form, and its number is the handle itself, which
    // EnumDisplaySettingsA parses back.
    if (info->cbSize >= sizeof(MONITORINFOEXA)) {
        auto* infoEx = static_cast<MONITORINFOEXA*>(info);
        std::snprintf(infoEx->szDevice, sizeof(infoEx->szDevice), "\\\\.\\DISPLAY%u",
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(monitor)));
    }
    return TRUE;
}

BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD, DEVMODEA* mode) {
    Record(std::string("EnumDisplaySettingsA ") + deviceName);
    const std::string prefix = "\\\\.\\DISPLAY";
    if (!std::string_view(deviceName).starts_with(prefix)) {
        return FALSE;
    }
    // The number after the prefix is the monitor handle: a name ending in DISPLAY2 finds
    // monitors[1].
    const auto* script =
        d3d11_host::FindMonitor(reinterpret_cast<HMONITOR>(std::stoul(std::string(deviceName + prefix.size()))));
    // A frequency of 0 in the script makes the query fail for a monitor that is otherwise listed.
    if (script == nullptr || script->frequency == 0) {
        return FALSE;
    }
    mode->dmDisplayFrequency = script->frequency;
    return TRUE;
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE instance, LPVOID param) {
    Record(fmt::format("CreateWindowExW {} \"{}\" style={:#x} {} {} {} {}", d3d11_host::Narrow(className),
                       d3d11_host::Narrow(windowName), style, x, y, width, height));
    auto& window = d3d11_host::Windows().emplace_back();
    // An unregistered class name gets a null procedure here, and SendToWindow then skips the call.
    window.proc = d3d11_host::Classes()[className];
    window.style = style;
    auto handle = reinterpret_cast<HWND>(&window);
    CREATESTRUCTW create {};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.x = x;
    create.y = y;
    create.cx = width;
    create.cy = height;
    // The window is already in the list with its style set, so the procedure can use its handle
    // during WM_CREATE, for example to store the pointer from lpCreateParams as user data. The
    // result of WM_CREATE is not examined.
    d3d11_host::SendToWindow(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    return handle;
}

BOOL ShowWindow(HWND, int command) {
    Record(fmt::format("ShowWindow {}", command));
    return TRUE;
}

BOOL UpdateWindow(HWND) {
    Record("UpdateWindow");
    return TRUE;
}

void DragAcceptFiles(HWND, BOOL accept) {
    Record(fmt::format("DragAcceptFiles {}", accept));
}

// Without a buffer it returns the full path length, excluding the terminator. With one it
// truncates: a 10-character path and a size of 5 give 4 characters plus the zero, and return 4.
UINT DragQueryFileA(HDROP, UINT, LPSTR file, UINT size) {
    const std::string& path = Host().droppedFile;
    if (file == nullptr || size == 0) {
        return static_cast<UINT>(path.size());
    }
    const size_t copied = std::min<size_t>(path.size(), size - 1);
    std::memcpy(file, path.data(), copied);
    file[copied] = 0;
    return static_cast<UINT>(copied);
}

void DragFinish(HDROP) {
    Record("DragFinish");
}

BOOL RegisterRawInputDevices(PCRAWINPUTDEVICE devices, UINT count, UINT) {
    for (UINT i = 0; i < count; i++) {
        Record(fmt::format("RegisterRawInputDevices page={} usage={} flags={:#x}", devices[i].usUsagePage,
                           devices[i].usUsage, devices[i].dwFlags));
    }
    return TRUE;
}

// Follows the two-step protocol: a null data pointer asks for the size and returns 0, then a
// second call copies currentInput. A buffer smaller than RAWINPUT returns -1 cast to UINT.
UINT GetRawInputData(HRAWINPUT, UINT, LPVOID data, PUINT size, UINT headerSize) {
    Record(fmt::format("GetRawInputData header={}", headerSize));
    if (data == nullptr) {
        *size = sizeof(RAWINPUT);
        return 0;
    }
    if (*size < sizeof(RAWINPUT)) {
        return static_cast<UINT>(-1);
    }
    std::memcpy(data, &Host().currentInput, sizeof(RAWINPUT));
    return sizeof(RAWINPUT);
}

UINT GetRawInputBuffer(PRAWINPUT data, PUINT size, UINT headerSize) {
    auto& host = Host();
    // Counts every call, including size queries and failures.
    host.rawBufferReads++;
    // The size is logged as 0 for a query, because the caller need not have set it yet.
    Record(fmt::format("GetRawInputBuffer size={} header={}", data != nullptr ? *size : 0, headerSize));
    if (host.rawBatches.empty()) {
        return 0;
    }
    auto& batch = host.rawBatches.front();
    // A negative count scripts a failed call. The entry is used up even by a size query, so the
    // next call sees the batch after it.
    if (batch.count < 0) {
        host.rawBatches.pop_front();
        return static_cast<UINT>(-1);
    }
    // A size query leaves the batch queued. For one of 96 bytes and count 2, the query stores 96
    // and returns 0; the read that follows copies 96 bytes, returns 2 and removes it.
    if (data == nullptr) {
        *size = static_cast<UINT>(batch.bytes.size());
        return 0;
    }
    // The batch stays in the queue, so the caller can retry with a larger buffer after reading the
    // error through GetLastError.
    if (*size < batch.bytes.size()) {
        host.lastError = ERROR_INSUFFICIENT_BUFFER;
        return static_cast<UINT>(-1);
    }
    std::memcpy(data, batch.bytes.data(), batch.bytes.size());
    // The count is saved first, since pop_front destroys the element that batch refers to.
    const UINT count = static_cast<UINT>(batch.count);
    host.rawBatches.pop_front();
    return count;
}

BOOL GetWindowPlacement(HWND, WINDOWPLACEMENT* placement) {
    // The state comes from the host's flag alone; ShowWindow only logs and does not change it.
    placement->showCmd = Host().windowMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    return TRUE;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    auto* target = d3d11_host::FindWindow(window);
    if (target == nullptr) {
        return 0;
    }
    // Every index other than GWL_STYLE shares the one user data slot. Only style changes are
    // logged, cut to 32 bits so that the hex text does not depend on sign extension.
    LONG_PTR& slot = index == GWL_STYLE ? target->style : target->userData;
    const LONG_PTR previous = slot;
    slot = value;
    if (index == GWL_STYLE) {
        Record(fmt::format("SetWindowLongPtrW style={:#x}", static_cast<uint32_t>(value)));
    }
    return previous;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    auto* target = d3d11_host::FindWindow(window);
    if (target == nullptr) {
        return 0;
    }
    return index == GWL_STYLE ? target->style : target->userData;
}

// Only logs: neither the stored style nor the size reported by GetClientRect changes.
BOOL SetWindowPos(HWND, HWND, int x, int y, int cx, int cy, UINT flags) {
    Record(fmt::format("SetWindowPos {} {} {} {} flags={:#x}", x, y, cx, cy, flags));
    return TRUE;
}

int ShowCursor(BOOL show) {
    Record(fmt::format("ShowCursor {}", show));
    // Returns the counter after the change, so hiding from 0 gives -1 and showing again gives 0.
    return show ? ++Host().cursorCounter : --Host().cursorCounter;
}

BOOL SetCursorPos(int x, int y) {
    Record(fmt::format("SetCursorPos {} {}", x, y));
    Host().cursor = { x, y };
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    *point = Host().cursor;
    return TRUE;
}

BOOL GetClientRect(HWND, LPRECT rect) {
    *rect = { 0, 0, static_cast<LONG>(Host().clientWidth), static_cast<LONG>(Host().clientHeight) };
    return TRUE;
}

BOOL ScreenToClient(HWND, LPPOINT) {
    // The stand-in window's client area starts at the screen's origin.
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    Record(rect != nullptr ? fmt::format("ClipCursor {} {} {} {}", rect->left, rect->top, rect->right, rect->bottom)
                           : std::string("ClipCursor none"));
    return TRUE;
}

HWND SetCapture(HWND) {
    Record("SetCapture");
    return nullptr;
}

BOOL ReleaseCapture() {
    Record("ReleaseCapture");
    return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    Record(fmt::format("TrackMouseEvent {:#x}", track->dwFlags));
    return TRUE;
}

// Takes messages in queue order, ignoring the filters and flags, and removes each one it returns.
// It never waits, so an empty queue ends a caller's drain loop.
BOOL PeekMessageW(LPMSG msg, HWND, UINT, UINT, UINT) {
    auto& messages = Host().messages;
    if (messages.empty()) {
        return FALSE;
    }
    *msg = messages.front();
    messages.pop_front();
    return TRUE;
}

BOOL TranslateMessage(const MSG*) {
    return TRUE;
}

// The target is the hwnd stored in the queued message, so it must come from CreateWindowExW for a
// procedure to run.
LRESULT DispatchMessageA(const MSG* msg) {
    return d3d11_host::SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcW(HWND, UINT msg, WPARAM, LPARAM) {
    Record(fmt::format("DefWindowProcW {:#x}", msg));
    return 0;
}

// Builds a predictable name from the whole lParam: 0x1e0000 gives "Key0x1e0000". The return value
// is the length actually stored, so a buffer of 5 holds "Key0" and returns 4.
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size) {
    const std::string name = fmt::format("Key{:#x}", static_cast<uint32_t>(lParam));
    std::snprintf(buffer, static_cast<size_t>(size), "%s", name.c_str());
    return static_cast<int>(std::min<size_t>(name.size(), static_cast<size_t>(size - 1)));
}

int MessageBoxA(HWND window, LPCSTR text, LPCSTR caption, UINT type) {
    Host().messageBoxes.push_back({ window, text, caption, type });
    Record(std::string("MessageBoxA ") + caption);
    // 1 is IDOK, as if the user had confirmed the box at once.
    return 1;
}

DWORD WaitForSingleObjectEx(HANDLE, DWORD milliseconds, BOOL) {
    Record(fmt::format("WaitForSingleObjectEx {}", milliseconds));
    Host().latencyWaits++;
    // 0 is WAIT_OBJECT_0: every wait succeeds immediately, whatever the timeout, and latencyWaits
    // counts them.
    return 0;
}

BOOL CloseHandle(HANDLE) {
    Record("CloseHandle");
    return TRUE;
}

void ExitProcess(UINT exitCode) {
    Record(fmt::format("ExitProcess {}", exitCode));
    // Throwing keeps the caller from running on past the exit, as the real function would, while
    // leaving the process alive for whoever catches ProcessExit. The call is logged before the
    // stack unwinds.
    throw d3d11_host::ProcessExit { exitCode };
}

bool IsWindows8OrGreater() {
    return Host().windows8OrLater;
}
#endif
