#pragma once
/* Engine entry points for the game: the render size and the picture's edges, buffers
 * the engine frees at exit, and the short audio hold at the start of a demo. */
#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The interpreter's current aspect ratio (width / height); 4/3 without a window. */
float GameEngine_GetAspectRatio(void);
/* The interpreter's current render size in pixels; 0 without a window. */
int GameEngine_GetRenderWidth(void);
int GameEngine_GetRenderHeight(void);
/* Moves an x laid out for the console's picture to the same distance from the left
 * (right) edge of the wider picture. */
int GameEngine_AdjustLeftX(float x);
int GameEngine_AdjustRightX(float x);

/* A buffer of size bytes that the engine frees at shutdown. */
void* GameEngine_TrackedAlloc(size_t size);
/* Frees every buffer of GameEngine_TrackedAlloc (shutdown). */
void GameEngine_FreeTrackedAllocs(void);

/* Starts the audio hold; the game loop calls it when a demo starts playing. */
void GameEngine_HoldAudio(void);
/* True while the audio hold after the start of a demo lasts (two drawn frames). */
bool port_audioHeld(void);
/* Counts down the audio hold after a drawn frame; the game thread calls it once per
 * turn that drew one. */
void GameEngine_StepAudioHold(void);

#ifdef __cplusplus
}
#endif
