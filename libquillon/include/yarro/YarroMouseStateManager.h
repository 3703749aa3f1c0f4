#pragma once
// The game window's mouse-state manager: it measures the cursor hide delay in
// seconds at the game window's target frame rate.
#include "corran/window/MouseStateManager.h"

namespace Yarro {

class YarroMouseStateManager : public Corran::MouseStateManager {
  public:
    // Sets the delay to the seconds at the current target frame rate, then restarts
    // the countdown. Without a game window the delay stays as it was.
    void StartCursorHideCountdown() override;

  protected:
    int32_t mCursorHideDelaySeconds = 3;
};

} // namespace Yarro
