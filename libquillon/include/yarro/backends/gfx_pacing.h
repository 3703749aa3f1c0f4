#pragma once
// Frame pacing for the window back-ends. Times are in units of 100 ns (10,000,000
// per second). The clock is a seam: the back-ends use the system clock, tests put
// in a clock of their own.
#include <cstdint>
#include <memory>

namespace Yarro {

constexpr uint64_t kPacingUnitsPerSecond = 10'000'000;
// The pacer sleeps until this long before the target and spins for the rest (1.5 ms).
constexpr int64_t kPacingSpinMargin = 15'000;
// A wake-up this close after the target (1 ms) keeps the ideal presentation time.
constexpr uint64_t kPacingSnapWindow = 10'000;

// A performance-counter reading converted to 100-ns units; 0 for a frequency of 0.
uint64_t PacingCounterToUnits(uint64_t counter, uint64_t frequency);

class PacingClock {
  public:
    virtual ~PacingClock();
    virtual uint64_t Now() = 0;
    // Sleeps for about that many units; it may wake late.
    virtual void Sleep(int64_t duration) = 0;
    // One processor pause hint between two readings of a spin.
    virtual void Pause() = 0;
};

// SDL's performance counter, a high-resolution timer for the sleeps and the
// processor's pause hint.
std::shared_ptr<PacingClock> CreateSystemPacingClock();

class FramePacer {
  public:
    explicit FramePacer(std::shared_ptr<PacingClock> clock);

    // Waits until one frame period at the target rate has passed since the previous
    // presentation (sleeping for all but the last 1.5 ms, then spinning) and records
    // the new presentation time. A rate of 0 does not wait.
    void WaitForNextFrame(uint32_t targetFps);
    // 0 before the first frame.
    uint64_t GetPreviousPresentTime() const;

  private:
    std::shared_ptr<PacingClock> mClock;
    uint64_t mPreviousPresentTime = 0;
};

} // namespace Yarro
