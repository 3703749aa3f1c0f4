#pragma once
/* The sequence player: plays one compact sequence through the synthesizer with the
 * instruments of a sound bank, as a synthesizer client driven by its time-ordered
 * event queue. The music players post their requests into that queue through the
 * posters below (each posts with delta 0 and takes the audio lock). */
#include "core1/audiolib/audioevtq.h"
#include "core1/audiolib/cseq.h"
#include "core1/audiolib/soundbank.h"
#include "core1/audiolib/synth.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Request and event types of the queue. */
#define SEQP_EVENT_NEXT 0
#define SEQP_EVENT_MIDI 2
#define SEQP_EVENT_NOTE_END 5
#define SEQP_EVENT_DECAY 6
#define SEQP_EVENT_META 7
#define SEQP_EVENT_TICK 9
#define SEQP_EVENT_VOLUME 10
#define SEQP_EVENT_PRIORITY 12
#define SEQP_EVENT_SEQUENCE 13
#define SEQP_EVENT_BANK 14
#define SEQP_EVENT_PLAY 15
#define SEQP_EVENT_STOP 16
#define SEQP_EVENT_STOP_REQUEST 17
#define SEQP_EVENT_NOTE_OFF 21
#define SEQP_EVENT_TREMOLO 22
#define SEQP_EVENT_VIBRATO 23
#define SEQP_EVENT_FLOATS 24

/* MIDI controllers the music players send. */
#define SEQP_CONTROLLER_CHANNEL_VOLUME 125
#define SEQP_CONTROLLER_CHANNEL_OFF 126
#define SEQP_CONTROLLER_CHANNEL_ON 127

struct SeqVoiceState;

/* A queued request of a sequence player: a 32-byte event payload whose 16-bit type
 * comes first; a pointer it carries (sequence, bank, voice) sits in bytes 8 to 15. */
typedef union SeqPlayerEvent {
    int16_t type;
    /* Types 2, 7 and 21: as the sequence reader gives them (delta 0). */
    SeqEvent midi;
    struct {
        int16_t type;
        int16_t volume;
    } volume;
    struct {
        int16_t type;
        void* object;
    } target;
    struct {
        int16_t type;
        float a;
        float b;
    } floats;
    /* Type 12. */
    struct {
        int16_t type;
        uint8_t channel;
        uint8_t priority;
    } priority;
    /* Type 5 (note end) and type 6 (decay, with its time and gain). */
    struct {
        int16_t type;
        struct SeqVoiceState* voice;
        int32_t decayTime;
        uint8_t decayGain;
    } voice;
    /* Types 22 and 23. */
    struct {
        int16_t type;
        struct SeqVoiceState* voice;
        void* oscillator;
        uint8_t channel;
    } oscillator;
    AudioEventPayload payload;
} SeqPlayerEvent;

typedef struct SeqChannelState {
    SoundInstrument* instrument;
    int16_t bendRange;
    uint8_t reserved;
    uint8_t pan;
    uint8_t priority;
    uint8_t volume;
    uint8_t secondVolume;
    uint8_t fxmix;
    uint8_t sustain;
    float pitchBend;
} SeqChannelState;

typedef struct SeqVoiceState {
    struct SeqVoiceState* next;
    SynthVoice voice;
    BankSound* sound;
    int32_t envelopeEndTime;
    float pitch;
    float vibrato;
    uint8_t envelopeGain;
    uint8_t channel;
    uint8_t key;
    uint8_t velocity;
    uint8_t envelopePhase;
    uint8_t notePhase;
    uint8_t tremolo;
    uint8_t oscillatorFlags;
} SeqVoiceState;

typedef int32_t (*SeqOscillatorStart)(void** oscillator, float* value, uint8_t type, uint8_t rate, uint8_t depth,
                                      uint8_t delay);
typedef int32_t (*SeqOscillatorStep)(void* oscillator, float* value);
typedef void (*SeqOscillatorStop)(void* oscillator);

typedef struct SeqPlayerConfig {
    int32_t maxVoices;
    int32_t maxEvents;
    int32_t maxChannels;
    int32_t debugFlags;
    AudioHeap* heap;
    SeqOscillatorStart oscillatorStart;
    SeqOscillatorStep oscillatorStep;
    SeqOscillatorStop oscillatorStop;
} SeqPlayerConfig;

typedef struct SeqPlayer {
    SynthClient client;
    Synthesizer* synth;
    CompactSeq* sequence;
    int32_t currentTime;
    SoundBank* bank;
    int32_t usecPerTick;
    int32_t nextDelta;
    int32_t state;
    uint16_t channelMask;
    int16_t volume;
    int32_t channelCount;
    int32_t debugFlags;
    SeqPlayerEvent event;
    AudioEventQueue queue;
    int32_t queuePeriod;
    SeqChannelState* channels;
    SeqVoiceState* activeHead;
    SeqVoiceState* activeTail;
    SeqVoiceState* freeVoices;
    SeqOscillatorStart oscillatorStart;
    SeqOscillatorStep oscillatorStep;
    SeqOscillatorStop oscillatorStop;
} SeqPlayer;

/* Player states. */
#define SEQP_STOPPED 0
#define SEQP_PLAYING 1
#define SEQP_STOPPING 2

/* Sets the player up from config over the installed synthesizer: channel states,
 * voices and event nodes from the configuration's heap, then registers it as a
 * synthesizer client. False (logged; the player is not registered) when the heap
 * cannot hold them. */
bool seqplayer_init(SeqPlayer* player, const SeqPlayerConfig* config);
/* The client handler: handles every event now due; answers the microseconds until
 * the next one. */
int32_t seqplayer_handler(void* player);

/* The player's steps. */
void seqplayer_channels_reset(SeqPlayer* player, int32_t channel);
void seqplayer_set_program(SeqPlayer* player, int32_t channel, SoundInstrument* instrument);
/* Every channel takes the bank's first instrument (channel 9 its percussion). */
void seqplayer_bank_channels(SeqPlayer* player, SoundBank* bank);
/* The sound of the channel's instrument whose key map holds key and velocity (a
 * binary search over the instrument's sounds); null for none. */
BankSound* seqplayer_find_sound(SeqPlayer* player, int32_t channel, uint8_t key, uint8_t velocity);
/* The first active voice of key on channel that has not been released. */
SeqVoiceState* seqplayer_find_voice(SeqPlayer* player, uint8_t key, uint8_t channel);
SeqVoiceState* seqplayer_map_voice(SeqPlayer* player, uint8_t key, uint8_t velocity, uint8_t channel);
void seqplayer_unmap_voice(SeqPlayer* player, SeqVoiceState* voice);
/* Fades the voice out over usec and ends it 32,000 microseconds later. */
void seqplayer_release_voice(SeqPlayer* player, SeqVoiceState* voice, int32_t usec);
/* Stops the voice's oscillators and drops their queued steps. */
void seqplayer_drop_osc_events(SeqPlayer* player, SeqVoiceState* voice);
/* Removes the voice's note end when it lies more than limit microseconds ahead (or
 * there is none) and answers true; false, leaving it, when it comes sooner. */
bool seqplayer_cancel_note_end(SeqPlayer* player, SeqVoiceState* voice, int32_t limit);
int32_t seqplayer_voice_time_left(SeqPlayer* player, const SeqVoiceState* voice);
uint8_t seqplayer_voice_pan(SeqPlayer* player, const SeqVoiceState* voice);
int16_t seqplayer_voice_volume(SeqPlayer* player, const SeqVoiceState* voice);

void seqplayer_post_channel_on(SeqPlayer* player, uint8_t channel);
void seqplayer_post_channel_off(SeqPlayer* player, uint8_t channel);
void seqplayer_post_channel_volume(SeqPlayer* player, uint8_t channel, uint8_t value);
/* tempo: microseconds per quarter note (24 bits). */
void seqplayer_post_tempo(SeqPlayer* player, int32_t tempo);
void seqplayer_post_volume(SeqPlayer* player, int16_t volume);
void seqplayer_post_sequence(SeqPlayer* player, CompactSeq* sequence);
void seqplayer_post_bank(SeqPlayer* player, SoundBank* bank);
void seqplayer_post_play(SeqPlayer* player);
void seqplayer_post_stop(SeqPlayer* player);
/* Two floats the player takes no action on. */
void seqplayer_post_float_params(SeqPlayer* player, float a, float b);
/* The channel's current volume; 0 for a channel the player lacks. */
uint8_t seqplayer_get_channel_volume(const SeqPlayer* player, uint8_t channel);

#ifdef __cplusplus
}
#endif
