/*
 * Holds the plain state of a window backend: Close merely clears the flag that IsRunning reports,
 * and the mouse callbacks are stored, replacing earlier ones.
 */
#include "yarro/backends/gfx_window_backend.h"

namespace Yarro {

GfxWindowBackend::~GfxWindowBackend() = default;

void GfxWindowBackend::Close() {
    mIsRunning = false;
}

void GfxWindowBackend::SetMouseCallbacks(MouseButtonCallback onMouseButtonDown, MouseButtonCallback onMouseButtonUp) {
    mOnMouseButtonDown = std::move(onMouseButtonDown);
    mOnMouseButtonUp = std::move(onMouseButtonUp);
}

int32_t GfxWindowBackend::GetTargetFps() {
    return static_cast<int32_t>(mTargetFps);
}

bool GfxWindowBackend::IsRunning() {
    return mIsRunning;
}

bool GfxWindowBackend::IsFullscreen() {
    return mFullscreen;
}

} // namespace Yarro
