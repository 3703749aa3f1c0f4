// Stand-in for the engine helpers: buffers come straight from the heap; no audio hold.
#include "port/EngineHelpers.h"

#include <stdlib.h>

void* GameEngine_TrackedAlloc(size_t size) {
    return malloc(size);
}

bool port_audioHeld(void) {
    return false;
}

void GameEngine_StepAudioHold(void) {}

void GameEngine_FreeTrackedAllocs(void) {}

void GameEngine_HoldAudio(void) {}
