/*
 * Turns the hide delay from seconds into frames before the base class starts counting: 3 seconds
 * at 20 frames per second give 60. The rate is read anew at each start.
 */
#include "yarro/YarroMouseStateManager.h"

#include "corran/Context.h"
#include "yarro/Yarro3dWindow.h"

namespace Yarro {

void YarroMouseStateManager::StartCursorHideCountdown() {
    auto* context = Corran::Context::GetInstance();
    auto window = context != nullptr ? std::dynamic_pointer_cast<Yarro3dWindow>(context->GetWindow()) : nullptr;
    if (window != nullptr) {
        mCursorHideDelay = mCursorHideDelaySeconds * window->GetTargetFps();
    }
    MouseStateManager::StartCursorHideCountdown();
}

} // namespace Yarro
