/*
 * Builds the OpenGL renderer and the SDL2 window independently, with neither given a pointer to
 * the other.
 */
#include "yarro/backends/gfx_backend_pairs.h"

#include "yarro/backends/gfx_opengl.h"
#include "yarro/backends/gfx_sdl2.h"

namespace Yarro {

GfxBackendPair gfx_create_opengl_sdl2_pair() {
    return { std::make_unique<GfxRenderingAPIOGL>(), std::make_unique<GfxWindowBackendSDL2>() };
}

} // namespace Yarro
