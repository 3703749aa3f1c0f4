// The game's matrix stack and perspective set-up record into the process-wide recorder
// through the plain calls, and the plain replay calls blend what they recorded.
#include "core1/mtxstack.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Interpolation/FrameInterpolationRecorder.h"
#include "port/Interpolation/FrameInterpolationReplay.h"

#include <gtest/gtest.h>

namespace game_recording_test {

namespace {

// Records one tick in which the game exports the stack translated to x; returns the slot.
int32_t ExportTick(Mtx* destination, float x) {
    FrameInterpolation_StartRecord();
    mtxstack_reset_translation(x, 0, 0);
    mtxstack_export(destination);
    int32_t last = -1;
    int32_t current = -1;
    bool valid = false;
    FrameInterpolation_GetRecordState(&last, &current, &valid);
    EXPECT_TRUE(valid);
    FrameInterpolation_StopRecord();
    return current;
}

TEST(GameRecording, ExportedMatricesAreRecordedAndBlended) {
    Mtx destination;
    const int32_t previous = ExportTick(&destination, 0);
    const int32_t current = ExportTick(&destination, 6);
    const auto& slot = FrameInterpolationRecorder::GetInstance().Slot(current);
    ASSERT_EQ(slot.matrices.size(), 1u);
    EXPECT_EQ(slot.matrices[0].destination, &destination);
    EXPECT_EQ(slot.matrices[0].matrix.m[12], 6.0f);

    FrameInterpolation_ClaimSlots(previous, current);
    FrameInterpolation_SetSlotPair(previous, current, true);
    InterpolationResultMap map;
    FramePacing_ComputeInterpolation(0.5f, &map);
    ASSERT_EQ(map.count(&destination), 1u);
    EXPECT_FLOAT_EQ(map.at(&destination).m[12], 3.0f);
    FrameInterpolation_ReleaseSlots(previous, current);
    FrameInterpolation_SetSlotPair(-1, -1, false);
}

TEST(GameRecording, NothingIsRecordedOutsideATick) {
    Mtx destination;
    const int32_t slot = ExportTick(&destination, 1);
    mtxstack_export(&destination);
    EXPECT_EQ(FrameInterpolationRecorder::GetInstance().Slot(slot).matrices.size(), 1u);
}

} // namespace

}  // namespace game_recording_test
