#ifndef _WIN32
#include "yarro/backends/gfx_sdl2_native.h"

namespace Yarro {

// No window procedures here: SDL's own event handling covers the session end.
void gfx_sdl2_install_native_hook(void*, GfxWindowBackend*) {}

void gfx_sdl2_remove_native_hook(void*) {}

} // namespace Yarro
#endif
