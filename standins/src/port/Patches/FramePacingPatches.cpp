/*
 * Answers frame-pacing queries with 0 or with the caller's own divisor, and drops the divisor it
 * is given. The wait is the one call that does anything: it puts the calling thread to sleep.
 */
#include "Patches/FramePacingPatches.h"

#include <chrono>
#include <thread>

void FramePacing_SetGameDivisor(int32_t) {}
uint32_t FramePacing_GetFrameCounter(void) {
    return 0;
}
// Nothing counts frames: the wait lasts its whole timeout, blocked, not spinning.
bool FramePacing_WaitFrames(uint32_t, int32_t timeoutUs) {
    // A negative timeout is raised to 0, while 2000 blocks for at least 2 ms.
    std::this_thread::sleep_for(std::chrono::microseconds(timeoutUs > 0 ? timeoutUs : 0));
    return false;
}
int32_t FramePacingPatches_GetGameDivisor(void) {
    return 0;
}
int32_t FramePacingPatches_GetCutsceneSlowdown(void) {
    return 0;
}
int32_t FramePacingPatches_GetCutsceneDivisor(void) {
    return 0;
}
int32_t FramePacingPatches_AdjustDivisor(int32_t divisor) {
    return divisor;
}
void FramePacingPatches_UpdateCutsceneSync(void) {}
