#pragma once
/* The time-ordered event queue of every synthesizer client (the sequence players and
 * the sound player). Each queued event waits `delta` microseconds after the event
 * before it (the first after the owner's "now"). Nodes come from a fixed pool given
 * at init and never leave the queue's two lists. Post, next and the flushes take the
 * audio lock themselves, so the game thread and the audio thread share one queue. */
#include "core1/audiolib/audioutil.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AUDIO_EVENT_PAYLOAD_BYTES 32
/* The type next answers for an empty queue. */
#define AUDIO_EVENT_NONE (-1)

/* 32 bytes beginning with a 16-bit type; the rest belongs to the queue's owner. A
 * payload that names a target record holds its pointer in bytes 8 to 15. */
typedef union AudioEventPayload {
    int16_t type;
    uint8_t bytes[AUDIO_EVENT_PAYLOAD_BYTES];
    void* align;
} AudioEventPayload;

typedef struct AudioEvent {
    AudioListNode node;
    int32_t delta;
    AudioEventPayload payload;
} AudioEvent;

typedef struct AudioEventQueue {
    AudioListNode freeList;
    AudioListNode eventList;
    int32_t count;
} AudioEventQueue;

/* The delta that queues an event due together with the last one queued. */
#define AUDIO_EVENT_WITH_LAST 0x7FFFFFFF

/* Empties the queue and puts the n consecutive nodes on its free list. */
void audio_evtq_init(AudioEventQueue* queue, AudioEvent* nodes, int32_t n);
/* Queues a copy of the payload delta microseconds after the events due before it;
 * dropped silently when no node is free. Equal due times keep their posting order. */
void audio_evtq_post(AudioEventQueue* queue, const AudioEventPayload* payload, int32_t delta);
/* Takes the first event into payload and answers its delta; an empty queue gives
 * type AUDIO_EVENT_NONE and 0. */
int32_t audio_evtq_next(AudioEventQueue* queue, AudioEventPayload* payload);
/* Removes every event of type; the events after each keep their due times. */
void audio_evtq_flush_type(AudioEventQueue* queue, int16_t type);
/* Removes every event whose payload names target and whose type shares a bit with
 * typeMask, keeping the due times of the others. */
void audio_evtq_flush_target(AudioEventQueue* queue, const void* target, int32_t typeMask);
/* Unlinks a queued event, hands its delta to the event after it and returns its node
 * to the pool. The caller holds the audio lock. */
void audio_evtq_remove(AudioEventQueue* queue, AudioEvent* event);
/* The target record a payload names (bytes 8 to 15). */
void* audio_event_target(const AudioEventPayload* payload);

#ifdef __cplusplus
}
#endif
