// Stand-in for frame-interpolation recording: nothing is recorded.
#include "port/Interpolation/FrameInterpolation.h"

void FrameInterpolation_RecordMatrix(Mtx*, const MtxF*) {}

void FrameInterpolation_RecordTransform(Mtx*, float, Mtx*, float, Mtx*, float) {}

void FrameInterpolation_RecordCamera(const float[3]) {}
