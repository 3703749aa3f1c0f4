// The game window's title on Windows: SDL's own window when it has one, else the
// process's top-level window of the game window class.
#include "GameStatus.h"
#include "GameStatusPlatform.h"

#include <windows.h>

namespace {

// GetClassNameA cuts a longer name to 63 characters and a terminator; both names compared below
// are shorter, so a cut name can't match either.
constexpr int kClassNameSize = 64;
constexpr const char* kGameWindowClass = "Q64GAME";
constexpr const char* kConsoleWindowClass = "ConsoleWindowClass";

struct WindowSearch {
    HWND found = nullptr;
    // The first visible, unowned window of this process that isn't a console, used only when no
    // window has the game class.
    HWND fallback = nullptr;
};

// Main thread only; cached once found.
HWND sGameWindow = nullptr;

} // namespace

BOOL CALLBACK GameStatus_FindGameWindowProc(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != GetCurrentProcessId() || GetWindow(window, GW_OWNER) != nullptr || !IsWindowVisible(window)) {
        return TRUE;
    }
    char className[kClassNameSize] = {};
    GetClassNameA(window, className, kClassNameSize);
    if (lstrcmpA(className, kGameWindowClass) == 0) {
        search->found = window;
        // FALSE ends the enumeration at the first match and makes EnumWindows itself return FALSE,
        // so the caller reads the search record instead of that result.
        return FALSE;
    }
    if (search->fallback == nullptr && lstrcmpA(className, kConsoleWindowClass) != 0) {
        search->fallback = window;
    }
    return TRUE;
}

bool GameStatus_SetWindowTitle(const std::string& title) {
    // A cached handle goes stale when its window is destroyed, so it is tested on each call and
    // looked up again if needed.
    if (sGameWindow == nullptr || !IsWindow(sGameWindow)) {
        sGameWindow = static_cast<HWND>(GameStatus_FindSdlNativeWindow());
        if (sGameWindow == nullptr) {
            WindowSearch search;
            EnumWindows(GameStatus_FindGameWindowProc, reinterpret_cast<LPARAM>(&search));
            sGameWindow = search.found != nullptr ? search.found : search.fallback;
        }
    }
    if (sGameWindow == nullptr) {
        return false;
    }
    SetWindowTextA(sGameWindow, title.c_str());
    return true;
}
