#pragma once
// Helpers that record game ticks into a recorder made for the test and pair them for
// the replay.
#include "port/Interpolation/FrameInterpolationRecorder.h"
#include "port/Interpolation/FrameInterpolationReplay.h"

#include <functional>

namespace qztest {

// A matrix that only translates.
MtxF Translation(float x, float y, float z);
// A matrix that turns about Z by degrees, then translates.
MtxF TurnAboutZ(float degrees, float x, float y, float z);

struct RecordedTick {
    // The slot of the tick and the last finished slot when it was recorded.
    int32_t slot;
    int32_t previous;
};

// Starts a recording, runs body with the recorder and stops it.
RecordedTick RecordTick(FrameInterpolationRecorder& recorder,
                        const std::function<void(FrameInterpolationRecorder&)>& body);

// A recorder and its replay; Pair records two ticks and selects them.
class ReplayBench {
  public:
    ReplayBench() : replay(recorder) {}

    void Pair(const std::function<void(FrameInterpolationRecorder&)>& previous,
              const std::function<void(FrameInterpolationRecorder&)>& current, bool interpolate = true);
    // Fills a map for fraction.
    InterpolationResultMap Frame(float fraction);

    FrameInterpolationRecorder recorder;
    FrameInterpolationReplay replay;
};

} // namespace qztest
