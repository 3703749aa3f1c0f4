#pragma once
/* The buses and the reverb. Each 184-sample block the physical voices are mixed into
 * a dry stereo pair (main bus) and a wet stereo pair (auxiliary bus); with an effect
 * the auxiliary signal runs through a multi-tap delay-line reverb; the wet result is
 * added to the dry pair, interleaved and written to the frame's output. */
#include "Audio/AudioExecutor.h"
#include "core1/audiolib/synth.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Values per section in an effect table. */
#define REVERB_SECTION_WORDS 8

typedef struct SynthLowPass {
    int16_t cutoff;
    int16_t gain;
    int16_t coefficients[16];
    int16_t state;
    int32_t first;
} SynthLowPass;

typedef struct SynthModulator {
    ResamplerState state;
    float remainder;
    int32_t first;
} SynthModulator;

typedef struct ReverbSection {
    /* Taps in samples behind the write position. */
    uint32_t input;
    uint32_t output;
    int16_t feedForward;
    int16_t feedback;
    int16_t gain;
    float modStep;
    float modPhase;
    int32_t modOffset;
    float modDepth;
    SynthLowPass* lowpass;
    SynthModulator* modulator;
} ReverbSection;

typedef struct ReverbEffect {
    /* length samples, plus spare samples the 8-byte transfers may touch. */
    int16_t* line;
    /* Samples from the line start; may equal length. */
    uint32_t writePosition;
    uint32_t length;
    ReverbSection* sections;
    int32_t sectionCount;
} ReverbEffect;

/* The built-in effect table of type 1 to 5, or null. */
const int32_t* synth_fx_table(uint8_t effectType);
/* The game's custom table (effect type 6): 6 sections over a line of 6400 samples. */
extern const int32_t gSynthGameReverb[];
/* Creates the configuration's effect into the bus (effect type 1 to 5, 6 with the
 * configuration's table, any other type an effect without sections). A table whose
 * taps leave its line, or whose line is shorter than a block, is refused (logged)
 * and gives an effect without sections. False when the heap has no room. */
bool synth_fx_create(SynthAuxBus* bus, const SynthConfig* config, AudioHeap* heap);
/* Sets up the filter's gain and coefficients from its cutoff. */
void synth_lowpass_init(SynthLowPass* filter);

/* Renders one block into the synthesizer's output pointer. */
SynthCommandCursor synth_main_pull(uint32_t blockStart, SynthCommandCursor cursor);
/* Bus pulls: the voices alone, or the voices through the reverb. */
SynthCommandCursor synth_voices_pull(uint32_t blockStart, SynthCommandCursor cursor);
SynthCommandCursor synth_reverb_pull(uint32_t blockStart, SynthCommandCursor cursor);

#ifdef __cplusplus
}
#endif
