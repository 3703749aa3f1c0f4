#pragma once
// A rendering back-end as the interpreter and the frame presenter drive it.
#include <cstdint>

namespace Yarro {

class GfxRenderingAPI {
  public:
    virtual ~GfxRenderingAPI() = default;

    // Draws into framebuffer id (0 is the window) from now on; a noise scale of 0
    // keeps the previous one.
    virtual void StartDrawToFramebuffer(int32_t id, float noiseScale) = 0;
    virtual void ClearFramebuffer(bool colour, bool depth) = 0;
};

} // namespace Yarro
