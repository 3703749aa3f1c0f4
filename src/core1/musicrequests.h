#pragma once
// A music slot's volume requests: each caller's request (by a request id it holds)
// and the base request; the slot fades toward the lowest of them, so several reasons
// to lower the music overlap and are withdrawn in any order. Game thread.
#include <cstdint>
#include <vector>

struct MusicVolumeRequest {
    int32_t volume;
    int32_t step;
};

class MusicRequestPool {
  public:
    // Drops every request; {volume, step} becomes the only one, the base.
    void Reset(int32_t volume, int32_t step);
    // Makes, changes or (volume below 0) withdraws the request *id names (0 none);
    // answers the lowest request, which the slot fades toward. defaultVolume is the
    // track's: a withdrawal never leaves the base below it.
    MusicVolumeRequest Update(int32_t volume, int32_t step, int32_t* id, int32_t defaultVolume);
    // The lowest volume in use; between equal volumes the smaller step.
    MusicVolumeRequest Lowest() const;

  private:
    static constexpr int32_t kBase = 1;
    int32_t Take();

    // Entry 0 is never used; entry 1 is the base.
    std::vector<MusicVolumeRequest> mEntries { {}, {} };
    std::vector<bool> mUsed { false, true };
};
