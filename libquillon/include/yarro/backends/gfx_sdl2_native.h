#pragma once
// The SDL2 back-end's own window procedure, placed in front of SDL's on Windows: a
// session end stops the program, and the DPI-scaled size query goes to the
// system's default procedure so that SDL does not answer it. Elsewhere no hook is
// installed; the routing decision is the same on every platform.
#include <cstdint>

namespace Yarro {

class GfxWindowBackend;

enum class NativeMessageRoute {
    // Handed on to SDL's window procedure.
    SdlProcedure,
    // Handed to the system's default window procedure.
    DefaultProcedure,
    // The back-end stops running; the message is answered with 0.
    EndSession,
};

constexpr uint32_t kWmEndSession = 0x0016;
constexpr uint32_t kWmGetDpiScaledSize = 0x02E4;

// Where a window message goes; wParam is the message's first parameter.
NativeMessageRoute gfx_sdl2_route_native_message(uint32_t message, uint64_t wParam);

// Installs the procedure on the native window with the back-end as the window's
// user data; SDL's procedure is kept and called for every other message. Does
// nothing for a null window and on platforms without window procedures.
void gfx_sdl2_install_native_hook(void* nativeWindow, GfxWindowBackend* backend);
// Puts SDL's procedure back.
void gfx_sdl2_remove_native_hook(void* nativeWindow);

} // namespace Yarro
