#pragma once
// The ordinary end's progress, which the last resort (LastResortStop.h) watches after a
// stop: each step of the end, each durable write begun and finished and each thread
// joined marks it, so that an end that keeps working (on a slow disk, on a busy
// machine) is told apart from one held where no loop looks at the stop.
#include <cstdint>

namespace Corran {

// Marks progress (any thread, cheap): the program now does step, a text that lives as
// long as the program ("joining the game thread").
void MarkEndProgress(const char* step);

struct EndProgress {
    // How many marks were made so far.
    uint64_t marks;
    // What the last one named.
    const char* step;
};
EndProgress CurrentEndProgress();

// Names a step for as long as it lasts: marked as it begins, and when it ends the step
// that was current before it is marked again.
class EndStep {
  public:
    explicit EndStep(const char* step);
    ~EndStep();
    EndStep(const EndStep&) = delete;
    EndStep& operator=(const EndStep&) = delete;

  private:
    const char* mOuter;
};

} // namespace Corran
