/*
 * Sorts a native window message into one of three routes; an end-session message with a zero
 * wParam stays with SDL.
 */
#include "yarro/backends/gfx_sdl2_native.h"

namespace Yarro {

NativeMessageRoute gfx_sdl2_route_native_message(uint32_t message, uint64_t wParam) {
    if (message == kWmEndSession && wParam != 0) {
        return NativeMessageRoute::EndSession;
    }
    if (message == kWmGetDpiScaledSize) {
        return NativeMessageRoute::DefaultProcedure;
    }
    return NativeMessageRoute::SdlProcedure;
}

} // namespace Yarro
