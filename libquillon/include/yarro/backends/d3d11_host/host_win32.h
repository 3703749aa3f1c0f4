/*
 * Lets window code written for Windows compile elsewhere, by supplying the types, constants and
 * function declarations it names. As on Windows, such code registers a class with a window
 * procedure, creates a window, then loops over PeekMessageW, TranslateMessage and
 * DispatchMessageA, which leads back into that procedure. Input and drop messages carry handles
 * that further calls turn into data. Failure details travel separately through GetLastError, so
 * they must be read before another call can change them.
 */
#pragma once
// Stand-in for the Win32 calls of the DXGI window back-end, on hosts without
// Windows. Names, types and values are Windows' own (64-bit layout); the bodies
// record each call in d3d11_host::Host() and answer what the test scripted there.
// Only the calls the back-ends make exist.
#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define TRUE 1
#define FALSE 0
// Packs a 16-bit id into a pointer: 101 becomes address 0x65. The result is a number in disguise
// and must not be dereferenced.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(static_cast<uint16_t>(i))))
// True when nothing is set above the low 16 bits, as for 0x65. A null pointer passes too. Test
// this before reading a resource name as text.
#define IS_INTRESOURCE(r) ((reinterpret_cast<uintptr_t>(r) >> 16) == 0)

using BOOL = int;
using BYTE = uint8_t;
using UINT8 = uint8_t;
using INT = int;
using CHAR = char;
using WCHAR = wchar_t;
using USHORT = uint16_t;
using WORD = uint16_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using FLOAT = float;
using HRESULT = int32_t;
using ATOM = uint16_t;
using SIZE_T = size_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using HANDLE = void*;

// Each handle points to its own incomplete type, so passing an HMENU for an HWND fails to compile.
// HANDLE and HGDIOBJ are void* and lack that protection.
struct HWND__;
struct HINSTANCE__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HMENU__;
struct HMONITOR__;
struct HDC__;
struct HDROP__;
struct HRAWINPUT__;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HBRUSH = HBRUSH__*;
using HMENU = HMENU__*;
using HMONITOR = HMONITOR__*;
using HDC = HDC__*;
using HDROP = HDROP__*;
using HRAWINPUT = HRAWINPUT__*;
using HGDIOBJ = void*;
using FARPROC = intptr_t (*)();

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT*;

// Right and bottom are exclusive, so width is right - left. Coordinates may be negative, as on a
// monitor left of the primary one.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSEXW {
    // Windows checks this against sizeof(WNDCLASSEXW), so set it before registering.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

struct CREATESTRUCTW {
    // Carries the last argument of CreateWindowExW into WM_CREATE, where a window procedure can
    // pick up its owning object.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height precedes width and y precedes x, the reverse of the CreateWindowExW arguments;
    // positional initialisers must follow this order.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;
// Deriving lets its address pass as LPMONITORINFO. GetMonitorInfoA tells the two apart by cbSize,
// 40 against 72 bytes, so the size must be that of the larger struct for szDevice to be filled.
struct MONITORINFOEXA : public MONITORINFO {
    CHAR szDevice[32];
};

// Only the fields the back-end reads.
struct DEVMODEA {
    // Set from sizeof(DEVMODEA), not from a literal, because the struct here is shorter than the
    // one on Windows.
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmDisplayFrequency;
};

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

struct RAWINPUTDEVICE {
    USHORT usUsagePage;
    USHORT usUsage;
    DWORD dwFlags;
    HWND hwndTarget;
};
using PCRAWINPUTDEVICE = const RAWINPUTDEVICE*;

struct RAWINPUTHEADER {
    DWORD dwType;
    // Covers the whole record, header included. Walking a GetRawInputBuffer batch advances by this
    // value, rounded up to 8 bytes in the 64-bit layout.
    DWORD dwSize;
    HANDLE hDevice;
    WPARAM wParam;
};

struct RAWMOUSE {
    USHORT usFlags;
    // Both views share four bytes. On a little-endian machine, flags 1 with data 120 read as
    // ulButtons 0x00780001.
    union {
        ULONG ulButtons;
        struct {
            USHORT usButtonFlags;
            // Unsigned, though a wheel movement is signed: -120 arrives as 65416 and must be cast
            // to a 16-bit signed type before widening.
            USHORT usButtonData;
        };
    };
    ULONG ulRawButtons;
    LONG lLastX;
    LONG lLastY;
    ULONG ulExtraInformation;
};

struct RAWINPUT {
    RAWINPUTHEADER header;
    // Mouse data is the one member, so check header.dwType against RIM_TYPEMOUSE before reading
    // it.
    union {
        RAWMOUSE mouse;
    } data;
};
using PRAWINPUT = RAWINPUT*;
using PUINT = UINT*;

// Tracking is one-shot on Windows: once WM_MOUSELEAVE arrives, it has to be requested again.
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, LPRECT, LPARAM);
using ENUMRESNAMEPROCW = BOOL (*)(HMODULE, LPCWSTR, LPWSTR, LONG_PTR);

constexpr HRESULT S_OK = 0;
// The cast makes the top bit the sign, giving -2147467259, which is what FAILED tests for.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline bool FAILED(HRESULT hr) {
    return hr < 0;
}
inline bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline HRESULT HRESULT_FROM_WIN32(unsigned long code) {
    // Zero stays S_OK and an already negative HRESULT passes unchanged. A positive code keeps its
    // low 16 bits and gains facility 7 and the failure bit: 126 becomes 0x8007007E.
    return static_cast<HRESULT>(code) <= 0 ? static_cast<HRESULT>(code)
                                           : static_cast<HRESULT>((code & 0x0000FFFFu) | (7u << 16) | 0x80000000u);
}

constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_CLOSE = 0x0010;
// Belongs to no window, so the message loop has to look for it itself; dispatching does not bring
// it to a window procedure.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_INPUT = 0x00FF;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
// The signed delta sits in the high word of wParam. Unlike in the button and move messages, lParam
// holds screen coordinates, which need ScreenToClient.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_DPICHANGED = 0x02E0;

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr int GWL_STYLE = -16;
constexpr int GWLP_USERDATA = -21;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_RESTORE = 9;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
// Needed after a style change through SetWindowLongPtrW, or Windows keeps using the cached frame.
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr int BLACK_BRUSH = 4;
constexpr DWORD RIDEV_INPUTSINK = 0x00000100;
constexpr UINT RID_INPUT = 0x10000003;
constexpr DWORD RIM_TYPEMOUSE = 0;
constexpr DWORD TME_LEAVE = 0x00000002;

HMODULE GetModuleHandleW(LPCWSTR name);
HMODULE LoadLibraryW(LPCWSTR name);
// Null when the name is not found. Otherwise cast the result to the function's real signature
// before calling it.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
DWORD GetLastError();
BOOL EnumResourceNamesW(HMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
HGDIOBJ GetStockObject(int object);
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Grows a client rectangle in place to the outer window size. Left and top can turn negative, so
// take the size from the differences.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeNum, DEVMODEA* mode);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
void DragAcceptFiles(HWND window, BOOL accept);
// Index 0xFFFFFFFF asks for the number of files. Read the names before DragFinish, which releases
// the drop.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
void DragFinish(HDROP drop);
BOOL RegisterRawInputDevices(PCRAWINPUTDEVICE devices, UINT count, UINT size);
// With null data it reports the needed bytes through size; otherwise it returns the bytes copied.
// Failure is UINT(-1), which a plain test for zero misses.
UINT GetRawInputData(HRAWINPUT input, UINT command, LPVOID data, PUINT size, UINT headerSize);
// Returns a number of records, not bytes, and UINT(-1) on failure.
UINT GetRawInputBuffer(PRAWINPUT data, PUINT size, UINT headerSize);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
// Returns the previous value, so zero can mean either failure or a previous value of zero.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Adjusts a counter instead of setting a state: the cursor shows while it is at least 0. Two hides
// need two shows.
int ShowCursor(BOOL show);
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(LPPOINT point);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ScreenToClient(HWND window, LPPOINT point);
// Null lifts the confinement.
BOOL ClipCursor(const RECT* rect);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
LRESULT DefWindowProcW(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size);
int MessageBoxA(HWND window, LPCSTR text, LPCSTR caption, UINT type);
DWORD WaitForSingleObjectEx(HANDLE handle, DWORD milliseconds, BOOL alertable);
BOOL CloseHandle(HANDLE handle);
// The host body leaves by throwing ProcessExit, so destructors run on the way out and a noexcept
// caller would terminate instead.
[[noreturn]] void ExitProcess(UINT exitCode);
bool IsWindows8OrGreater();
