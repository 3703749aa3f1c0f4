/*
 * Holds the default behaviour and shared state of the rendering back-ends: the setters only record
 * requested values, and the changed flags mark the ones that shaders have to receive again.
 */
#include "yarro/backends/gfx_rendering_api.h"

#include <algorithm>

namespace Yarro {

GfxRenderingAPI::~GfxRenderingAPI() = default;

bool GfxRenderingAPI::SupportsMipmaps() {
    return true;
}

void GfxRenderingAPI::SetDepthTestAndMask(bool depthTest, bool depthMask) {
    requested_depth_test = depthTest;
    requested_depth_mask = depthMask;
}

void GfxRenderingAPI::SetZmodeDecal(bool decal) {
    requested_decal = decal;
}

void GfxRenderingAPI::OnResize() {}

void GfxRenderingAPI::FinishRender() {}

void GfxRenderingAPI::SetSrgbMode() {
    srgb_mode = true;
}

void GfxRenderingAPI::SetPrimitiveDepthParameter(float depth) {
    // Any difference counts, a NaN included, so that shaders never keep a stale value.
    if (depth != prim_depth) {
        prim_depth = depth;
        prim_depth_changed = true;
    }
}

// Reads exactly four floats from params and raises the flag on each call, even for unchanged
// values.
void GfxRenderingAPI::SetParameterBlock(const float params[4], float lodMax) {
    std::copy(params, params + 4, lod_params);
    lod_max = lodMax;
    lod_changed = true;
}

} // namespace Yarro
