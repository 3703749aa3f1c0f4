#pragma once
// A pacing clock that moves only when asked: a sleep lasts what was asked plus a
// chosen lateness, every pause hint takes a fixed step.
#include "yarro/backends/gfx_pacing.h"

#include <vector>

namespace qztest {

class StepClock : public Yarro::PacingClock {
  public:
    uint64_t Now() override { return now; }
    void Sleep(int64_t duration) override {
        sleeps.push_back(duration);
        now += static_cast<uint64_t>(duration) + lateness;
    }
    void Pause() override {
        pauses++;
        now += pauseStep;
    }

    uint64_t now = 50'000'000;
    uint64_t lateness = 2'000;
    uint64_t pauseStep = 7;
    std::vector<int64_t> sleeps;
    int pauses = 0;
};

} // namespace qztest
