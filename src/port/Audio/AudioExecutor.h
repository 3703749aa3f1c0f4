#pragma once
/* The software audio co-processor: each call performs one audio command at once on a
 * process-wide work buffer of 3,072 bytes of sample memory, a coefficient area and the
 * volume registers. Samples are 16-bit signed with 32-bit intermediates; every result
 * saturates to -32768..32767. Only the audio thread calls it, inside a frame build.
 *
 * Every sample-memory range is clipped to the work buffer: bytes outside it read as
 * zero and writes outside it are dropped. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AUDIO_EXEC_MEMORY_BYTES 3072
/* Samples in one block of every per-block command. */
#define AUDIO_EXEC_BLOCK 184

/* The fixed buffers of the synthesizer, by byte address. */
#define AUDIO_EXEC_LOAD 0
#define AUDIO_EXEC_DECODE 368
#define AUDIO_EXEC_TAP 736
#define AUDIO_EXEC_MAIN_LEFT 1248
#define AUDIO_EXEC_MAIN_RIGHT 1616
#define AUDIO_EXEC_AUX_LEFT 1984
#define AUDIO_EXEC_AUX_RIGHT 2352

/* Command flags: start from a cleared state; (decode only) start from the loop state. */
#define AUDIO_EXEC_INIT 1
#define AUDIO_EXEC_LOOP 2

/* Volume register selectors of audio_exec_set_volume. */
#define AUDIO_EXEC_VOL_LEFT 0
#define AUDIO_EXEC_VOL_RIGHT 4
#define AUDIO_EXEC_VOL_START_GAINS 6

/* The last decoded 16-sample frame. */
typedef struct AdpcmState {
    int16_t samples[16];
} AdpcmState;

/* The four input samples the next block starts from, and the 16-bit phase. */
typedef struct ResamplerState {
    int16_t history[4];
    uint16_t phase;
} ResamplerState;

/* Volumes and steps in 16.16 fixed point (steps per sample). */
typedef struct EnvMixerState {
    int32_t volumeLeft;
    int32_t volumeRight;
    int32_t stepLeft;
    int32_t stepRight;
    int16_t targetLeft;
    int16_t targetRight;
    int16_t dryGain;
    int16_t wetGain;
} EnvMixerState;

/* The address a one-byte buffer selector names: the first fixed buffer whose address
 * >> 8 equals it, else selector * 256. */
uint32_t audio_exec_buffer_address(uint8_t selector);

/* Copies count (rounded up to 8) bytes from source into sample memory at address. */
void audio_exec_load_buffer(const void* source, uint32_t address, uint32_t count);
/* Copies count (rounded up to 8) bytes from sample memory at address to destination. */
void audio_exec_save_buffer(uint32_t address, void* destination, uint32_t count);
/* Zeroes count (rounded up to 16) bytes. */
void audio_exec_clear(uint32_t address, uint32_t count);
/* Copies count (rounded up to 16) bytes within sample memory, as if through a buffer. */
void audio_exec_move(uint32_t from, uint32_t to, uint32_t count);
/* Copies count bytes into the coefficient area (an ADPCM book of up to 16 predictors,
 * or the 16 coefficients of a low-pass filter). */
void audio_exec_load_book(uint32_t count, const int16_t* source);
/* The state the next decode with AUDIO_EXEC_LOOP starts from; null reads as zeros. */
void audio_exec_set_loop(const AdpcmState* state);
/* Selector with bit 2 clear: left target and rate (a * 65536 + b); 6: left start
 * volume, dry gain a, wet gain b; 4: right target and rate. */
void audio_exec_set_volume(uint8_t selector, int16_t value, int16_t a, int16_t b);

/* Decodes byteCount / 32 (rounded up) 9-byte ADPCM frames read at input into 16
 * history samples followed by the frames' samples at output; the last 16 samples
 * written (the history itself when no frame was decoded) go back into state. */
void audio_exec_adpcm(uint8_t flags, AdpcmState* state, uint32_t byteCount, uint32_t input, uint32_t output);
/* 184 samples resampled by pitch (Q15, 0x8000 = 1.0) from input, with the 4-tap table
 * filter, to the buffer of outputSelector. */
void audio_exec_resample(uint8_t flags, uint16_t pitch, ResamplerState* state, uint32_t input, uint8_t outputSelector);
/* Mixes the 184 samples at address 0 into the four bus buffers with the volume ramps
 * and the dry and wet gains. */
void audio_exec_envmixer(uint8_t flags, EnvMixerState* state, int16_t rightStartVolume);
/* out = out * 32767/32768 + in * gain/32768 over 184 samples (gain -32768: out - in). */
void audio_exec_mix(int16_t gain, uint32_t input, uint32_t output);
/* One-pole filter over 184 samples in place: y = (x * gain + c * y[-1]) >> 14 with c
 * coefficient word 8; state holds y[-1] between blocks (null: none). */
void audio_exec_pole_filter(uint8_t flags, int16_t gain, uint8_t selector, int16_t* state);
/* Writes 184 stereo frames (main left, main right) to address 0. */
void audio_exec_interleave(void);

/* The 16-bit sample at a byte address of sample memory (0 outside it). */
int16_t audio_exec_sample(uint32_t address);
/* Writes a 16-bit sample at a byte address of sample memory (dropped outside it). */
void audio_exec_set_sample(uint32_t address, int16_t value);

#ifdef __cplusplus
}
#endif
