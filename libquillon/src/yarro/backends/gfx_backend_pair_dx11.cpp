/*
 * Makes the DXGI window first because the Direct3D renderer keeps a plain pointer to it, which
 * moving the window's owner leaves valid.
 */
#include "yarro/backends/gfx_backend_pairs.h"

#include "yarro/backends/gfx_direct3d11.h"
#include "yarro/backends/gfx_dxgi.h"

namespace Yarro {

GfxBackendPair gfx_create_dx11_dxgi_pair() {
    auto window = std::make_unique<GfxWindowBackendDXGI>();
    auto api = std::make_unique<GfxRenderingAPIDX11>(window.get());
    return { std::move(api), std::move(window) };
}

} // namespace Yarro
