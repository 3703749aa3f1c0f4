#pragma once
/* Engine entry points for the game. */
#include <stdbool.h>
#include <stddef.h>

/* A buffer of size bytes that the engine frees at shutdown. */
void* GameEngine_TrackedAlloc(size_t size);
/* Frees every buffer of GameEngine_TrackedAlloc (shutdown). */
void GameEngine_FreeTrackedAllocs(void);
/* True while the audio hold after the start of a demo lasts (two drawn frames). */
bool port_audioHeld(void);
/* Counts down the audio hold after a drawn frame; the game thread calls it once per
 * turn that drew one. */
void GameEngine_StepAudioHold(void);
/* Holds the audio for the next two drawn frames (the start of a demo). */
void GameEngine_HoldAudio(void);
