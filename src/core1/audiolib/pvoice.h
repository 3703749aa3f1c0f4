#pragma once
/* A physical voice: plays one wave table by fetching its compressed bytes, decoding
 * the console's ADPCM with loops, resampling to its pitch and mixing the result with
 * a volume envelope, a pan position and a dry/wet split into the four bus buffers.
 * Driven by the timed updates of the synthesizer, rendered once per 184-sample block;
 * every signal step is one call into the audio executor. */
#include "Audio/AudioExecutor.h"
#include "core1/audiolib/synth.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pan and effect-mix gains: entry i = round(32767 cos(i pi / 254)). */
extern const int16_t gPanTable[128];

typedef struct PhysVoice {
    AudioListNode node;
    SynthVoice* owner;

    /* Decoder. */
    AdpcmState* decoderState;
    AdpcmState* loopState;
    uint32_t loopStart;
    uint32_t loopEnd;
    int32_t loopCount;
    const BankWaveTable* wavetable;
    /* Bytes of the wave table's frames (its length rounded down to whole frames). */
    uint32_t frameBytes;
    int32_t bookBytes;
    SynthFetchFn fetch;
    void* fetchState;
    uint32_t samplePosition;
    int32_t partial;
    int32_t firstDecode;
    uintptr_t compressedPosition;

    /* Resampler. */
    ResamplerState* resamplerState;
    float pitch;
    int32_t unityPitch;
    float phaseRemainder;
    int32_t firstResample;

    /* Envelope. */
    EnvMixerState* envState;
    int16_t pan;
    int16_t volume;
    int16_t currentLeft;
    int16_t currentRight;
    int16_t dryGain;
    int16_t wetGain;
    uint16_t leftRateFraction;
    int16_t leftRateInteger;
    int16_t leftTarget;
    uint16_t rightRateFraction;
    int16_t rightRateInteger;
    int16_t rightTarget;
    int32_t samplesIntoRamp;
    int32_t rampLength;
    int32_t firstEnvelope;

    VoiceUpdate* updateHead;
    VoiceUpdate* updateTail;
    int32_t active;
    int32_t stealDelay;
} PhysVoice;

/* pvoice_control kinds. */
#define PVOICE_APPEND_UPDATE 3
#define PVOICE_STOP 4
#define PVOICE_ACTIVATE 9

/* Sets the voice up with its state blocks from heap and its fetch from factory;
 * false when the heap has no room. */
bool pvoice_init(PhysVoice* voice, SynthFetchFactory factory, AudioHeap* heap);
/* Applies the updates due in the block starting at blockStart and renders it. */
SynthCommandCursor pvoice_render(PhysVoice* voice, uint32_t blockStart, SynthCommandCursor cursor);
void pvoice_control(PhysVoice* voice, int32_t kind, VoiceUpdate* update);
/* Binds wavetable (bind true) or rewinds the decoder to the bound table's start. A
 * wave table whose loop does not lie inside its samples plays without the loop. */
void pvoice_set_wavetable(PhysVoice* voice, bool bind, const BankWaveTable* wavetable);
/* A ramp's change per 8 samples in 16.16 parts. */
void pvoice_ramp_rate(float current, float target, int32_t samples, int16_t* integer, uint16_t* fraction);

#ifdef __cplusplus
}
#endif
