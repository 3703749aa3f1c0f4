#pragma once
/* The synthesizer: turns the work of its clients (the sequence players and the sound
 * player) into sample frames. Clients own SynthVoice records and drive them through
 * the voice operations; each operation becomes a timed update of the physical voice
 * behind it. Once per audio frame synth_frame_build runs every client whose due time
 * falls inside the frame and renders the frame in blocks of 184 samples through the
 * buses, the physical voices and the audio executor. One synthesizer per process. */
#include "core1/audiolib/audioheap.h"
#include "core1/audiolib/audioutil.h"
#include "core1/audiolib/soundbank.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SYNTH_BLOCK_SAMPLES 184
#define SYNTH_SEQ_SLOTS 8
/* Bytes of the console command each executor call stands for. */
#define SYNTH_COMMAND_BYTES 8
/* A stolen physical voice fades out over 448 samples and is reused after 512. */
#define SYNTH_STEAL_DELAY 512
#define SYNTH_STEAL_RAMP 448

/* Effect types: none, the built-in reverbs 1 to 5, the configuration's own table. */
#define SYNTH_FX_NONE 0
#define SYNTH_FX_CUSTOM 6

struct PhysVoice;
struct ReverbEffect;

/* Counts the executor calls a frame issues, 8 bytes each, as the console command
 * list they stand for; nothing is written through it. */
typedef uintptr_t SynthCommandCursor;

/* A physical voice's sample fetch: a pointer from which length bytes starting at
 * address can be read, valid for 8 bytes before and after them. */
typedef const uint8_t* (*SynthFetchFn)(uintptr_t address, int32_t length, void* state);
/* Called once per physical voice with a slot for its fetch state. */
typedef SynthFetchFn (*SynthFetchFactory)(void** state);

typedef struct SynthConfig {
    int32_t virtualVoices; /* informational */
    int32_t physicalVoices;
    int32_t updateEvents;
    SynthFetchFactory fetchFactory;
    AudioHeap* heap;
    int32_t outputRate;
    uint8_t effectType;
    /* Effect type 6: count (low byte of word 0), line length, then 8 words per
     * section (input, output, feedback, feed-forward, gain, rate, depth, cutoff). */
    const int32_t* customEffect;
} SynthConfig;

typedef struct SynthClient {
    struct SynthClient* next;
    void* argument;
    /* Runs the client; answers the microseconds until it wants to run again. */
    int32_t (*handler)(void* argument);
    /* Sample count at which it runs next. */
    uint32_t dueTime;
} SynthClient;

typedef struct SynthVoice {
    AudioListNode node;
    struct PhysVoice* pvoice;
    void* clientPrivate;
    int16_t state;
    int16_t priority;
    int16_t fxBus;
    int16_t unityPitch;
} SynthVoice;

typedef struct SynthVoiceConfig {
    int16_t priority;
    int16_t fxBus;
    uint8_t unityPitch;
} SynthVoiceConfig;

/* Update kinds. */
#define VOICE_UPDATE_FREE 0
#define VOICE_UPDATE_PITCH 7
#define VOICE_UPDATE_VOLUME 11
#define VOICE_UPDATE_PAN 12
#define VOICE_UPDATE_START_PARAMS 13
#define VOICE_UPDATE_START 14
#define VOICE_UPDATE_STOP 15
#define VOICE_UPDATE_FXMIX 16

typedef struct VoiceUpdate {
    struct VoiceUpdate* next;
    /* Sample count at which it applies (rounded to a block). */
    uint32_t time;
    int16_t kind;
    int16_t unityPitch;
    union {
        struct PhysVoice* voice;
        float pitch;
        struct {
            int16_t volume;
            int32_t ramp;
        } volume;
        uint8_t pan;
        int32_t fxmix;
        const BankWaveTable* wavetable;
        struct {
            float pitch;
            int16_t volume;
            uint8_t pan;
            uint8_t fxmix;
            int32_t ramp;
            const BankWaveTable* wavetable;
        } start;
    } data;
} VoiceUpdate;

typedef SynthCommandCursor (*SynthBusPull)(uint32_t blockStart, SynthCommandCursor cursor);

typedef struct SynthAuxBus {
    int32_t sourceCount;
    int32_t sourceCapacity;
    struct PhysVoice** sources;
    struct ReverbEffect* effect;
} SynthAuxBus;

typedef struct Synthesizer {
    SynthClient* clients;
    SynthClient* seqSlots[SYNTH_SEQ_SLOTS];
    SynthClient* soundSlot;
    AudioListNode freeVoices;
    AudioListNode allocatedVoices;
    AudioListNode releasedVoices;
    /* Due time of the client running, rounded down to 16 samples. */
    uint32_t updateTimeBase;
    /* Samples rendered since start. */
    uint32_t currentSample;
    SynthFetchFactory fetchFactory;
    AudioHeap* heap;
    VoiceUpdate* freeUpdates;
    SynthBusPull busPull;
    SynthAuxBus auxBus;
    int32_t voiceCount;
    int32_t outputRate;
    int32_t blockSamples;
    /* Where the block being rendered goes: 184 interleaved stereo frames. */
    int16_t* output;
} Synthesizer;

/* The first call installs synth as the process's synthesizer and sets it up; later
 * calls do nothing. False (logged; nothing installed) when the audio heap cannot hold
 * its records. */
bool synth_install(Synthesizer* synth, const SynthConfig* config);
/* The installed synthesizer, or null. */
Synthesizer* synth_get(void);
/* Registers a sequence-player client into the first free slot 1 to 8 (none free: it
 * is listed but never runs), due now. Takes the audio lock. */
void synth_client_add(SynthClient* client);
/* Registers the sound-player client into its slot when that is free. */
void synth_sound_client_add(SynthClient* client);
/* Runs the clients due within the frame and renders frameSamples stereo frames into
 * output; answers the advanced cursor and the number of commands issued. Nothing is
 * rendered (count 0) while no client is registered. */
SynthCommandCursor synth_frame_build(SynthCommandCursor cursor, int32_t* commandCount, int16_t* output,
                                     int32_t frameSamples);
/* Forgets the installed synthesizer, so that another can be installed (tests). */
void synth_uninstall(void);
/* Microseconds as samples of the output rate, rounded down to 16. */
int32_t synth_usec_to_samples(int32_t usec);

/* Voice operations: each posts one timed update to the voice's physical voice;
 * nothing happens without a physical voice or a free update. */
void synth_voice_set_pitch(SynthVoice* voice, float ratio);
void synth_voice_set_volume(SynthVoice* voice, int16_t volume, int32_t usec);
void synth_voice_set_pan(SynthVoice* voice, uint8_t pan);
void synth_voice_set_fxmix(SynthVoice* voice, int32_t amount);
void synth_voice_start(SynthVoice* voice, const BankWaveTable* wavetable);
void synth_voice_start_params(SynthVoice* voice, const BankWaveTable* wavetable, float pitch, int16_t volume,
                              uint8_t pan, uint8_t fxmix, int32_t usec);
void synth_voice_stop(SynthVoice* voice);
void synth_voice_set_priority(SynthVoice* voice, int16_t priority);
/* Gives voice a physical voice (a released or free one, else one stolen from a
 * voice of lower or equal priority); 1 when it got one, else 0. */
int32_t synth_voice_alloc(SynthVoice* voice, const SynthVoiceConfig* config);
void synth_voice_free(SynthVoice* voice);

/* For the physical voices and buses: returns an applied update to the pool; moves a
 * physical voice to the released list. */
void synth_update_free(VoiceUpdate* update);
void synth_pvoice_release(struct PhysVoice* pvoice);

#ifdef __cplusplus
}
#endif
