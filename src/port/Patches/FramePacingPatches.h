#pragma once
/* Frame pacing as the game sets it: retraces per game frame and the cutscene slowdown. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Once per game frame, from the controller update: stores min(divisor, 15), counts the
 * frame and wakes the waiting presenter. */
void FramePacing_SetGameDivisor(int32_t divisor);
/* The count of game frames (the paced-frame counter); any thread. */
uint32_t FramePacing_GetFrameCounter(void);
/* Waits until the paced-frame counter differs from seen or timeoutUs microseconds have
 * passed; true when it changed. Any thread but the game thread. */
bool FramePacing_WaitFrames(uint32_t seen, int32_t timeoutUs);
/* The divisor last set (at most 15; 0 or less when none). */
int32_t FramePacingPatches_GetGameDivisor(void);
/* 1 while a cutscene runs at the console's pace, else 0. */
int32_t FramePacingPatches_GetCutsceneSlowdown(void);
/* Extra retraces per frame while a cutscene runs at the console's pace (0 when none). */
int32_t FramePacingPatches_GetCutsceneDivisor(void);
/* Once per frame from the game-loop timing step: steps the cutscene-sync choice. */
void FramePacingPatches_UpdateCutsceneSync(void);
/* The divisor of a demo frame, adjusted for the maps that need it. */
int32_t FramePacingPatches_AdjustDivisor(int32_t divisor);

#ifdef __cplusplus
}
#endif
