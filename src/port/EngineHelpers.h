#pragma once
/* Engine entry points for the game. */
#include <stdbool.h>
#include <stddef.h>

/* A buffer of size bytes that the engine frees at shutdown. */
void* GameEngine_TrackedAlloc(size_t size);
/* True while the audio hold after the start of a demo lasts (two drawn frames). */
bool port_audioHeld(void);
