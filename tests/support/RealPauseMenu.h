#pragma once
// The harness's pause-menu seam answers for the menu (support/GameLoopHarness.h); while
// a RealPauseMenu lives, the game's own pause menu runs instead: its pages, its input
// and its save and quit.

namespace qztest {

class RealPauseMenu {
  public:
    RealPauseMenu();
    ~RealPauseMenu();
    RealPauseMenu(const RealPauseMenu&) = delete;
    RealPauseMenu& operator=(const RealPauseMenu&) = delete;

    static bool Active();
};

} // namespace qztest
