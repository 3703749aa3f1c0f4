/*
 * Puts a window procedure in front of SDL's, so that each native message is first routed: it
 * closes the backend, goes to the system's default procedure, or passes on to SDL. Install and
 * remove must alternate: a second install in a row would save this hook as SDL's procedure, and
 * passing a message on would then call itself.
 */
#include "yarro/backends/gfx_sdl2_native.h"
#include "yarro/backends/gfx_window_backend.h"

#include <windows.h>

namespace Yarro {

namespace {

// SDL's procedure of the one SDL2 window of the process.
WNDPROC sSdlWndProc = nullptr;

LRESULT CALLBACK gfx_sdl2_wnd_proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (gfx_sdl2_route_native_message(message, static_cast<uint64_t>(wParam))) {
        case NativeMessageRoute::EndSession: {
            auto* backend = reinterpret_cast<GfxWindowBackend*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
            if (backend != nullptr) {
                backend->Close();
            }
            return 0;
        }
        case NativeMessageRoute::DefaultProcedure:
            return DefWindowProcW(hWnd, message, wParam, lParam);
        case NativeMessageRoute::SdlProcedure:
            break;
    }
    return CallWindowProcW(sSdlWndProc, hWnd, message, wParam, lParam);
}

} // namespace

void gfx_sdl2_install_native_hook(void* nativeWindow, GfxWindowBackend* backend) {
    auto hWnd = static_cast<HWND>(nativeWindow);
    if (hWnd == nullptr) {
        return;
    }
    // The backend is stored before the procedure is swapped, so the hook finds it from its first
    // message on.
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(backend));
    sSdlWndProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gfx_sdl2_wnd_proc)));
}

void gfx_sdl2_remove_native_hook(void* nativeWindow) {
    auto hWnd = static_cast<HWND>(nativeWindow);
    // A null saved procedure means no hook is in place, so a repeated removal does nothing.
    if (hWnd == nullptr || sSdlWndProc == nullptr) {
        return;
    }
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sSdlWndProc));
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    sSdlWndProc = nullptr;
}

} // namespace Yarro
