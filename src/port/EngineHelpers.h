#pragma once
/* Engine entry points for the game. */
#include <stddef.h>

/* A buffer of size bytes that the engine frees at shutdown. */
void* GameEngine_TrackedAlloc(size_t size);
