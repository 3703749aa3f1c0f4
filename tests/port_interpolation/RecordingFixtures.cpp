/*
 * Builds test matrices and turns drawing callbacks into recorded ticks. RecordTick wraps one
 * callback in one recording, and Pair records two ticks through it and selects their slots. Frame
 * then blends that selection into a fresh map.
 */
#include "RecordingFixtures.h"

#include "core1/mtx.h"

namespace qztest {

MtxF Translation(float x, float y, float z) {
    MtxF m;
    mtx_identity_f(&m);
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

MtxF TurnAboutZ(float degrees, float x, float y, float z) {
    MtxF m;
    mtx_rotate_f(&m, degrees, 0.0f, 0.0f, 1.0f);
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

RecordedTick RecordTick(FrameInterpolationRecorder& recorder,
                        const std::function<void(FrameInterpolationRecorder&)>& body) {
    recorder.StartRecord();
    body(recorder);
    RecordedTick tick { -1, -1 };
    bool recording = false;
    // The state must be read before StopRecord, since outside a recording both slots read back as
    // -1. A tick that found every slot claimed gives -1 here too.
    recorder.GetRecordState(&tick.previous, &tick.slot, &recording);
    recorder.StopRecord();
    return tick;
}

void ReplayBench::Pair(const std::function<void(FrameInterpolationRecorder&)>& previous,
                       const std::function<void(FrameInterpolationRecorder&)>& current, bool interpolate) {
    const RecordedTick first = RecordTick(recorder, previous);
    const RecordedTick second = RecordTick(recorder, current);
    replay.SetSlotPair(first.slot, second.slot, interpolate);
}

InterpolationResultMap ReplayBench::Frame(float fraction) {
    InterpolationResultMap map;
    replay.InterpolateFrame(fraction, &map);
    return map;
}

} // namespace qztest
