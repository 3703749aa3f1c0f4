#pragma once
// The sleeping half of frame pacing: a high-resolution waitable timer on Windows,
// clock_nanosleep elsewhere.
#include <cstdint>

namespace Yarro {

class PacingTimer {
  public:
    PacingTimer();
    ~PacingTimer();
    PacingTimer(const PacingTimer&) = delete;
    PacingTimer& operator=(const PacingTimer&) = delete;

    // Blocks for that many 100-ns units; nothing happens for 0 or less.
    void Wait(int64_t duration);

  private:
    void* mHandle = nullptr;
};

} // namespace Yarro
