#pragma once
/* The sound player: plays the game's sound effects as synthesizer voices. One start
 * request starts a chain of sounds (a group) whose requests go through the handle of
 * its last-started member; each sound follows its attack-decay-release envelope in
 * steps of 33 ms, steals the voice of an older sound when the voice limit is reached
 * and may repeat its chain or sweep its pitch. The game thread posts its requests into
 * the player's event queue; the synthesizer runs the player on the audio thread.
 *
 * Shared between the threads, and so read and written only under the audio lock: the
 * states' lists, each state's `state`, `generation` and `handle`, and the handles the
 * player writes. The game thread reads a handle with sfx_handle_get and reaches a
 * sound only through a handle whose generation still matches its state's.
 *
 * A sound's key map is read here as: byte 0 and byte 2 bits 6-7 the number of the next
 * sound of the chain, byte 1 its start delay in 33,333 us, byte 3 low bits the effect
 * mix base and bits 4 and 5 the repeat and pitch-sweep flags, byte 4 its base key
 * (60 unity), byte 5 its detune in cents. */
#include "core1/audiolib/audioevtq.h"
#include "core1/audiolib/soundbank.h"
#include "core1/audiolib/synth.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Event types. */
#define SFX_EVENT_PLAY 1
#define SFX_EVENT_RELEASE_AFTER_DECAY 2
#define SFX_EVENT_PAN 4
#define SFX_EVENT_VOLUME 8
#define SFX_EVENT_PITCH 16
#define SFX_EVENT_UPDATE 32
#define SFX_EVENT_DECAY 64
#define SFX_EVENT_END 128
#define SFX_EVENT_FXMIX 256
#define SFX_EVENT_REPEAT 512
#define SFX_EVENT_STOP 1024
#define SFX_EVENT_RELEASE_IF_LOOPING 4096

/* States of a playing sound. */
#define SFX_STATE_FREE 0
#define SFX_STATE_PLAYING 1
#define SFX_STATE_RELEASING 2
#define SFX_STATE_STOLEN 3
#define SFX_STATE_WAITING 4
#define SFX_STATE_STARTING 5

/* Flags of a playing sound. */
#define SFX_FLAG_GROUP_HEAD 0x01
#define SFX_FLAG_LOOPING 0x02
#define SFX_FLAG_HAS_VOICE 0x04
#define SFX_FLAG_REPEAT 0x10
#define SFX_FLAG_SWEEP 0x20

struct SoundState;

/* A started group as its starter holds it: the head state and that state's generation
 * at the start. A state's generation moves on each time the state is freed, so a
 * handle kept past its sound's end reaches nothing, even once the state plays another
 * sound. The player writes the handle (under the audio lock) when it starts the
 * group and when a repeat restarts it, and clears its state when the head ends. */
typedef struct SoundHandle {
    struct SoundState* state;
    uint32_t generation;
} SoundHandle;

typedef struct SoundState {
    struct SoundState* next;
    struct SoundState* previous;
    BankSound* sound;
    SynthVoice voice;
    float pitch;
    float pitchMultiplier;
    /* The caller's handle variable, or null. Under the audio lock. */
    SoundHandle* handle;
    int16_t volume;
    uint8_t priority;
    int32_t retries;
    uint8_t phase;
    uint8_t pan;
    uint8_t fxmix;
    uint8_t flags;
    /* Read by the game thread, written by both: under the audio lock. */
    uint8_t state;
    float envelopeLevel;
    int32_t envelopeTime;
    int32_t soundIndex;
    /* Counts the state's ends (wraps). Under the audio lock. */
    uint32_t generation;
} SoundState;

/* A queued request: the target state in bytes 8 to 15. */
typedef union SoundPlayerEvent {
    int16_t type;
    struct {
        int16_t type;
        SoundState* state;
        int32_t value;
    } common;
    struct {
        int16_t type;
        SoundState* state;
        float value;
    } pitch;
    struct {
        int16_t type;
        SoundState* state;
        int32_t number;
        SoundBank* bank;
    } repeat;
    AudioEventPayload payload;
} SoundPlayerEvent;

typedef struct SoundPlayerConfig {
    int32_t maxStates;
    int32_t maxEvents;
    int32_t maxVoices;
    AudioHeap* heap;
} SoundPlayerConfig;

typedef struct SoundPlayer {
    SynthClient client;
    AudioEventQueue queue;
    SoundPlayerEvent nextEvent;
    SoundState* states;
    int32_t stateCount;
    int32_t maxVoices;
    int32_t interval;
    SoundState* lastStarted;
    uint32_t elapsed;
} SoundPlayer;

/* Loads "assets/sfx_bank" and sets the player up over the audio heap with one state
 * per sound of the bank's first instrument. Without the bank no sound plays. */
void sfx_bank_init(void);
/* The sound-effect bank (the first bank of "assets/sfx_bank"), or null. */
SoundBank* sfx_bank_get(void);
/* Sets the process's sound player up from config and registers it with the installed
 * synthesizer; false (logged; no sound plays) when the heap cannot hold it. */
bool sfx_player_init(const SoundPlayerConfig* config);
/* The synthesizer's client handler. */
int32_t sfx_player_handler(void* player);

/* Starts the chain of sound number (1-based in the bank's first instrument); answers
 * its group head, also stored with its generation in *handle when given, or null. */
SoundState* sfx_player_start(SoundBank* bank, int32_t number, SoundHandle* handle);
/* Stops the group. */
void sfx_player_stop(SoundState* state);
/* Posts a request for the group, due now. */
void sfx_player_post(SoundState* state, int16_t type, int32_t value);
/* The state byte, read under the audio lock; 0 for none. */
uint8_t sfx_state_get(const SoundState* state);
/* A copy of the handle variable, read under the audio lock. */
SoundHandle sfx_handle_get(const SoundHandle* handle);
/* Whether the handle still reaches its sound: its state has not ended since. Read
 * under the audio lock; the answer can change as soon as the lock is given back. */
bool sfx_handle_is_live(SoundHandle handle);
/* Whether sound number of the bank loops (its decay time is -1). */
bool sfx_sound_loops_in_bank(const SoundBank* bank, int32_t number);
/* 1: a sound's effect-mix base adds to the requested amount; 0: it does not. */
void sfx_player_set_fxmix_additive(int32_t additive);

/* The sound slots' operations: ids count from 0 in the sound-effect bank and in the
 * music instrument bank. A request through a handle that no longer reaches its sound
 * does nothing; the check and the post are one step under the audio lock. */
bool sfx_bank_sound_loops(int32_t id);
bool sfx_music_bank_sound_loops(int32_t id);
SoundState* sfx_voice_alloc_sfx_bank(int32_t id, SoundHandle* handle);
SoundState* sfx_voice_alloc_music_bank(int32_t id, SoundHandle* handle);
void sfx_voice_set_pitch(SoundHandle handle, float pitch);
void sfx_voice_set_volume(SoundHandle handle, int32_t volume);
void sfx_voice_set_fxmix(SoundHandle handle, int32_t amount);
void sfx_voice_set_pan(SoundHandle handle, int32_t pan);
void sfx_voice_stop(SoundHandle handle);

#ifdef __cplusplus
}
#endif
