#pragma once
/* The audio manager's frame builds and sample-window cache, for the audio thread and
 * for tests that drive it tick by tick. */
#include "core1/audiolib/synth.h"
#include "port/OS/OSMesg.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AUDIO_HEAP_BYTES 0x42000
#define AUDIO_FRAME_SAMPLES 736
#define AUDIO_FRAME_SAMPLES_SHORT 552
/* Stereo frames queued beyond the host's desired level at which a tick is skipped, and
 * beyond which a short frame is made. */
#define AUDIO_SKIP_THRESHOLD 736
#define AUDIO_SHORT_THRESHOLD 312
#define AUDIO_COMMAND_LIMIT 2500
#define AUDIO_COMMAND_LIST_BYTES 20000
#define AUDIO_SAMPLE_WINDOWS 90
#define AUDIO_WINDOW_BYTES 512
/* Readable bytes kept before and after each window's data: the voice chain reads whole
 * 8-byte groups around what it asks for. */
#define AUDIO_WINDOW_MARGIN 16

struct AudioOutputFrame;

/* What an audio task's reply carries. */
typedef struct AudioDoneMessage {
    int16_t kind;
    struct AudioOutputFrame* frame;
} AudioDoneMessage;

typedef struct AudioOutputFrame {
    int16_t* samples; /* 736 interleaved stereo frames */
    int16_t sampleCount;
    AudioDoneMessage done;
} AudioOutputFrame;

typedef struct AudioSampleWindow {
    struct AudioSampleWindow* next;
    struct AudioSampleWindow* previous;
    uint64_t source;
    int64_t lastUsed;
    uint8_t* data;
    /* Bytes copied from source: up to the end of its memory region; the rest are zeroes. */
    uint32_t copied;
} AudioSampleWindow;

/* Where the manager's output goes: the host's queued-bytes query and frame submit, and
 * the scheduler's audio task. Tests replace them to capture frames. */
typedef struct AudioOutputHooks {
    uint32_t (*queuedBytes)(void);
    int32_t (*submitFrame)(const int16_t* samples, uint32_t byteCount);
    void (*submitTask)(const void* dataStart, const void* dataEnd, MesgQueue* replyQueue, OSMesg replyMessage);
} AudioOutputHooks;

/* Null restores the host's calls and the scheduler. */
void audio_manager_set_output_hooks(const AudioOutputHooks* hooks);

/* Takes the audio heap's block from the game heap the first time, then (again) makes
 * the zeroed heap over it. */
void audio_heap_create(void);
/* The queues, the synthesizer, the sample windows, the command lists, the three output
 * frames and the audio thread's record; resets the thread's frame rotation. */
void audio_manager_init(void);

/* One tick of the audio thread after its wait: heartbeat, skip check, frame build and
 * the wait for the previous task's reply. False when the thread must end (the done
 * queue closed). */
bool audio_thread_tick(void);
/* Builds a frame into frame and submits previous (null none); false when the
 * synthesizer issued no command (no task was submitted). */
bool audio_frame_create(AudioOutputFrame* frame, AudioOutputFrame* previous);
AudioOutputFrame* audio_output_frame_get(int32_t index);
uint32_t audio_frame_counter_get(void);

/* The synthesizer's sample fetch through the window cache. */
SynthFetchFn audio_dma_new(void** state);
const uint8_t* audio_dma_callback(uintptr_t address, int32_t length, void* state);
/* Windows on the used list, in list order (the cache's state, for tests). */
int32_t audio_dma_used_count(void);
AudioSampleWindow* audio_dma_used_head(void);

#ifdef __cplusplus
}
#endif
