#pragma once
/* The game's audio: the operations the game core and the host start-up call. */
#include "core1/overlayid.h"
#include "port/OS/OSMesg.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Boot: audio heap, audio manager with its queues and thread, sound banks and music
 * players. */
void audio_init(void);
/* The audio manager's thread (console thread 4). */
void audioManagerThread_entry(void* argument);
/* True while the audio thread runs and has turned within the last quarter second: a
 * game-thread wait for the audio thread ends when this turns false. */
bool audio_thread_responsive(void);
/* The audio heap every audio record is taken from; null before audio_init. */
struct AudioHeap* audio_heap_get(void);
/* The audio manager's frame-tick queue (the scheduler posts one message per audio
 * tick) and its task-done queue; they hold nothing before audio_init. */
MesgQueue* audio_tick_queue_get(void);
MesgQueue* audio_done_queue_get(void);

/* Stops keyed slots, sound slots and music and unloads every track. */
void audio_stop_all(void);

#ifdef __cplusplus
}
#endif
