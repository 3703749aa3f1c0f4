#pragma once
/* The compact sequence reader. A compact sequence is multi-track MIDI (big-endian):
 * 16 track offsets from the data start (0 = no track) and the division (ticks per
 * quarter note), then the track streams. In a stream 0xFE 0xFE is one 0xFE byte and
 * 0xFE hi lo n replays the n bytes found hi * 256 + lo bytes before that 0xFE; note-ons
 * carry their length in ticks; 0xFF 0x51 is a tempo, 0x2F a track end, 0x2E a loop
 * start and 0x2D c k offset a loop end. The reader hands out one event at a time in
 * time order across the tracks.
 *
 * Sequences come from archives and mods: every read is bounded by the data's size, a
 * back-reference or loop target outside the data, a meta event of another type and a
 * loop that comes round again without a tick passing each end their track with a
 * logged error, and the data is never written (loop counters live in the cursor). */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CSEQ_TRACKS 16
#define CSEQ_HEADER_BYTES 68
/* Loop ends whose counters one cursor keeps; a loop end beyond them plays through. */
#define CSEQ_LOOP_COUNTERS 32
/* A loop count that repeats for ever. */
#define CSEQ_LOOP_ENDLESS 255

/* Event kinds. */
#define CSEQ_MIDI 1
#define CSEQ_TEMPO 3
#define CSEQ_END 4
#define CSEQ_TRACK_END 18
#define CSEQ_LOOP_START 19
#define CSEQ_LOOP_END 20

typedef struct SeqEvent {
    int16_t kind;
    /* Ticks after the event before it. */
    int32_t delta;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
    /* Tempo: microseconds per quarter note, most significant byte first. */
    uint8_t tempo[3];
    /* Note-on: its length in ticks. */
    uint32_t duration;
} SeqEvent;

typedef struct CompactSeqTrack {
    /* Offset of the next stream byte. */
    uint32_t position;
    /* The back-reference being replayed: its next byte and how many are left. */
    uint32_t backrefPosition;
    uint8_t backrefCount;
    uint8_t runningStatus;
    /* Ticks until the track's next event. */
    uint32_t pending;
} CompactSeqTrack;

typedef struct CompactSeqLoop {
    /* Offset of the loop end's counter byte in the data. */
    uint32_t offset;
    uint8_t counter;
    /* Whether it has jumped back, and the sequence's ticks when it last did. */
    uint8_t jumped;
    uint32_t jumpTicks;
} CompactSeqLoop;

typedef struct CompactSeq {
    const uint8_t* data;
    uint32_t size;
    /* Bit t: track t still plays. */
    uint32_t validTracks;
    float quarterNotesPerTick;
    uint32_t ticks;
    uint32_t lastDelta;
    int32_t deltaValid;
    CompactSeqTrack tracks[CSEQ_TRACKS];
    /* Bit t: track t could not be read further; its next event ends it. */
    uint32_t failedTracks;
    CompactSeqLoop loops[CSEQ_LOOP_COUNTERS];
    int32_t loopCount;
} CompactSeq;

/* Starts the cursor at the sequence's beginning. False (logged, no track plays) when
 * the data is shorter than the header or its division is 0. */
bool cseq_init(CompactSeq* seq, const uint8_t* data, uint32_t size);
/* The next event in time order; the lowest track wins ties. With no track left the
 * event is an end of sequence with delta 0. */
void cseq_next_event(CompactSeq* seq, SeqEvent* event);
/* The ticks until the next event without reading it; false when no track is left. */
bool cseq_next_delta(CompactSeq* seq, uint32_t* ticks);

#ifdef __cplusplus
}
#endif
