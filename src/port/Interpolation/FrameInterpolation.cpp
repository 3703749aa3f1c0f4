/*
 * Exposes the single FrameInterpolationRecorder as plain functions, each passing its arguments on
 * unchanged. The state and the test for a running recording live in the recorder, so nothing is
 * guarded here. StartRecord and StopRecord frame a tick; between them the scope calls nest, and
 * the matrix, transform, sprite and vertex calls file their data under the innermost open scope.
 */
#include "FrameInterpolation.h"

#include "FrameInterpolationRecorder.h"

namespace {
FrameInterpolationRecorder& Recorder() {
    return FrameInterpolationRecorder::GetInstance();
}
} // namespace

void FrameInterpolation_RecordOpenChild(const char* name, uint64_t id) {
    Recorder().OpenChild(name, id);
}

void FrameInterpolation_RecordOpenChildIds(const char* name, uint64_t a, uint64_t b, uint64_t c) {
    Recorder().OpenChildIds(name, a, b, c);
}

void FrameInterpolation_RecordCloseChild(void) {
    Recorder().CloseChild();
}

// The id depends on how many matrices the open scope has recorded so far, so calls within a scope
// should keep their order from tick to tick.
void FrameInterpolation_RecordMatrix(Mtx* destination, const MtxF* matrix) {
    Recorder().RecordMatrix(destination, matrix);
}

void FrameInterpolation_RecordTransform(Mtx* destination0, float angle0, Mtx* destination1, float angle1,
                                        Mtx* destination2, float angle2) {
    Recorder().RecordTransform(destination0, angle0, destination1, angle1, destination2, angle2);
}

void FrameInterpolation_RecordCamera(const float position[3]) {
    Recorder().RecordCamera(position);
}

void FrameInterpolation_RecordSprite(int32_t mode, Mtx* destination, const float position[3], const float scale[3],
                                     float angleA, float angleB, float angleC, const float* second, int32_t mirror) {
    Recorder().RecordSprite(mode, destination, position, scale, angleA, angleB, angleC, second, mirror);
}

void FrameInterpolation_RecordVertices(Vtx* destination, const Vtx* source, int32_t count) {
    Recorder().RecordVertices(destination, source, count);
}

void FrameInterpolation_BeginSkipMatrices(void) {
    Recorder().BeginSkipMatrices();
}

void FrameInterpolation_EndSkipMatrices(void) {
    Recorder().EndSkipMatrices();
}

void FrameInterpolation_BeginSkipAll(void) {
    Recorder().BeginSkipAll();
}

void FrameInterpolation_EndSkipAll(void) {
    Recorder().EndSkipAll();
}

uint64_t FrameInterpolation_RegisterId(const void* pointer) {
    return Recorder().RegisterId(pointer);
}

uint64_t FrameInterpolation_GetId(const void* pointer) {
    return Recorder().GetId(pointer);
}

// GetId then answers the pointer's own value again.
void FrameInterpolation_UnregisterId(const void* pointer) {
    Recorder().UnregisterId(pointer);
}

void FrameInterpolation_ClearCurrentCameraFlag(void) {
    Recorder().ClearCurrentCameraFlag();
}

void FrameInterpolation_InvalidatePreviousRecord(void) {
    Recorder().InvalidatePreviousRecord();
}

void FrameInterpolation_StartRecord(void) {
    Recorder().StartRecord();
}

void FrameInterpolation_StopRecord(void) {
    Recorder().StopRecord();
}

// The host asks this before StopRecord, while the two slots can still be told.
void FrameInterpolation_GetRecordState(int32_t* last, int32_t* current, bool* valid) {
    Recorder().GetRecordState(last, current, valid);
}

// Claims are counted, so each call needs one release with the same two indices.
void FrameInterpolation_ClaimSlots(int32_t a, int32_t b) {
    Recorder().ClaimSlots(a, b);
}

void FrameInterpolation_ReleaseSlots(int32_t a, int32_t b) {
    Recorder().ReleaseSlots(a, b);
}
