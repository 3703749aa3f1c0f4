#pragma once
// The window back-end and rendering API pairs the game window can open, each made in
// a source of its own so that the Direct3D pair builds against the Windows headers
// without the SDL ones.
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/backends/gfx_window_backend.h"

#include <memory>

namespace Yarro {

struct GfxBackendPair {
    std::unique_ptr<GfxRenderingAPI> renderingApi;
    std::unique_ptr<GfxWindowBackend> windowBackend;
};

// Direct3D 11 on a DXGI window.
GfxBackendPair gfx_create_dx11_dxgi_pair();
// OpenGL on an SDL2 window.
GfxBackendPair gfx_create_opengl_sdl2_pair();

} // namespace Yarro
