// The screen framebuffer that the held frame behind the pause menu and other overlays
// is copied into: made on the render thread at the render size of the moment, remade
// (the old one released) when that size has changed, and reported stale once a new
// shape has held a while.
#include "port/Patches/FramebufferPatches.h"

#include "port/EngineHelpers.h"
#include "port/Game.h"
#include "yarro/interpreter.h"

#include <cmath>

namespace {

constexpr int32_t kFallbackWidth = 292;
constexpr int32_t kFallbackHeight = 216;
// Calls a new render size must hold before the capture counts as stale.
constexpr int32_t kStableCalls = 3;
constexpr float kAspectSlack = 0.02f;

struct ScreenCapture {
    // 0 while none exists (the interpreter's own screen is framebuffer 0).
    int32_t framebuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t seenWidth = 0;
    int32_t seenHeight = 0;
    int32_t stableCalls = 0;
};

ScreenCapture sCapture;

void RenderSize(int32_t* width, int32_t* height) {
    *width = GameEngine_GetRenderWidth();
    *height = GameEngine_GetRenderHeight();
    if (*width <= 0) {
        *width = kFallbackWidth;
    }
    if (*height <= 0) {
        *height = kFallbackHeight;
    }
}

void CreateOnRenderThread(void*) {
    if (sCapture.framebuffer > 0) {
        Yarro::gfx_release_framebuffer(sCapture.framebuffer);
        sCapture.framebuffer = 0;
    }
    const auto width = static_cast<uint32_t>(sCapture.width);
    const auto height = static_cast<uint32_t>(sCapture.height);
    sCapture.framebuffer = Yarro::gfx_create_framebuffer(width, height, width, height, false, false);
}

// A new framebuffer for the current render size in place of the previous one.
void Create() {
    RenderSize(&sCapture.width, &sCapture.height);
    port_runOnRenderThread(CreateOnRenderThread, nullptr);
}

} // namespace

int32_t FramebufferPatches_BeginCapture(void) {
    if (sCapture.framebuffer <= 0) {
        Create();
    }
    return sCapture.framebuffer;
}

int32_t FramebufferPatches_GetScreenFramebuffer(void) {
    int32_t width = 0;
    int32_t height = 0;
    RenderSize(&width, &height);
    if (sCapture.framebuffer <= 0 || width != sCapture.width || height != sCapture.height) {
        Create();
    }
    return sCapture.framebuffer;
}

void FramebufferPatches_GetCaptureSize(int32_t* width, int32_t* height) {
    *width = sCapture.width;
    *height = sCapture.height;
}

bool FramebufferPatches_IsCaptureStale(void) {
    if (sCapture.framebuffer <= 0 || sCapture.width <= 0 || sCapture.height <= 0) {
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    RenderSize(&width, &height);
    if (width != sCapture.seenWidth || height != sCapture.seenHeight) {
        sCapture.seenWidth = width;
        sCapture.seenHeight = height;
        sCapture.stableCalls = 0;
        return false;
    }
    if (sCapture.stableCalls <= kStableCalls) {
        sCapture.stableCalls++;
        return false;
    }
    const float shown = static_cast<float>(width) / static_cast<float>(height);
    const float captured = static_cast<float>(sCapture.width) / static_cast<float>(sCapture.height);
    return std::fabs(shown - captured) > kAspectSlack;
}
