/*
 * Holds frames to a target rate by sleeping for most of the wait and spinning for the rest.
 * FramePacer measures each frame from the stored previous present time and reaches the time only
 * through PacingClock, whose system version joins the SDL counter to a PacingTimer.
 */
#include "yarro/backends/gfx_pacing.h"

#include "yarro/backends/gfx_pacing_timer.h"

#include <SDL2/SDL_atomic.h>
#include <SDL2/SDL_timer.h>
#include <thread>

namespace Yarro {

namespace {

class SystemPacingClock final : public PacingClock {
  public:
    uint64_t Now() override { return PacingCounterToUnits(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency()); }

    void Sleep(int64_t duration) override { mTimer.Wait(duration); }

    void Pause() override {
#ifdef SDL_CPUPauseInstruction
        SDL_CPUPauseInstruction();
#else
        std::this_thread::yield();
#endif
    }

  private:
    PacingTimer mTimer;
};

} // namespace

uint64_t PacingCounterToUnits(uint64_t counter, uint64_t frequency) {
    if (frequency == 0) {
        return 0;
    }
    // Whole seconds and the remainder apart, so that the product cannot overflow.
    return counter / frequency * kPacingUnitsPerSecond + (counter % frequency) * kPacingUnitsPerSecond / frequency;
}

PacingClock::~PacingClock() = default;

std::shared_ptr<PacingClock> CreateSystemPacingClock() {
    return std::make_shared<SystemPacingClock>();
}

FramePacer::FramePacer(std::shared_ptr<PacingClock> clock) : mClock(std::move(clock)) {}

void FramePacer::WaitForNextFrame(uint32_t targetFps) {
    if (targetFps == 0) {
        mPreviousPresentTime = mClock->Now();
        return;
    }
    // With 100-ns units, 60 fps gives 10,000,000 / 60 = 166,666. A previous time of 1,000,000 then
    // makes the target 1,166,666.
    const uint64_t period = static_cast<uint32_t>(kPacingUnitsPerSecond) / targetFps;
    const uint64_t target = mPreviousPresentTime + period;

    uint64_t now = mClock->Now();
    // Signed arithmetic lets a missed target come out negative, which skips the sleep; the late
    // frame's actual time then becomes the new base, so lost frames are not caught up.
    const int64_t remaining = static_cast<int64_t>(target) - static_cast<int64_t>(now) - kPacingSpinMargin;
    const bool slept = remaining > 0;
    if (slept) {
        mClock->Sleep(remaining);
    }
    for (now = mClock->Now(); now < target; now = mClock->Now()) {
        mClock->Pause();
    }
    // A timely wake-up keeps the ideal time, so that small delays do not add up.
    mPreviousPresentTime = slept && now - target < kPacingSnapWindow ? target : now;
}

uint64_t FramePacer::GetPreviousPresentTime() const {
    return mPreviousPresentTime;
}

} // namespace Yarro
