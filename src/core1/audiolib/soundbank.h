#pragma once
/* The sound banks in the console's in-memory layout, as the synthesizer and the
 * players read them: a bank file of banks, each an array of instruments, each an
 * array of sounds with envelope, key map and wave table. Records are linked by native
 * pointers; a missing part is null. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOUND_BANK_MAGIC 0x4231
#define WAVE_TABLE_ADPCM 0
#define WAVE_TABLE_RAW16 1

typedef struct BankAdpcmLoop {
    /* Sample positions: the loop plays [start, end). */
    uint32_t start;
    uint32_t end;
    /* -1 loops for ever. */
    int32_t count;
    /* The decoder state at the loop start. */
    int16_t state[16];
} BankAdpcmLoop;

typedef struct BankAdpcmBook {
    int32_t order;
    int32_t predictors;
    /* order x predictors x 8 coefficients, entryCount of them. */
    const int16_t* entries;
    int32_t entryCount;
} BankAdpcmBook;

typedef struct BankWaveTable {
    const uint8_t* base;
    uint32_t length;
    uint8_t type;
    uint8_t flags;
    const BankAdpcmLoop* loop;
    const BankAdpcmBook* book;
} BankWaveTable;

typedef struct BankEnvelope {
    int32_t attackTime;
    int32_t decayTime;
    int32_t releaseTime;
    uint8_t attackVolume;
    uint8_t decayVolume;
} BankEnvelope;

typedef struct BankKeyMap {
    uint8_t velocityMin;
    uint8_t velocityMax;
    uint8_t keyMin;
    uint8_t keyMax;
    uint8_t keyBase;
    int8_t detune;
} BankKeyMap;

typedef struct BankSound {
    const BankEnvelope* envelope;
    const BankKeyMap* keyMap;
    const BankWaveTable* wavetable;
    uint8_t pan;
    uint8_t volume;
    uint8_t flags;
} BankSound;

typedef struct SoundInstrument {
    uint8_t volume;
    uint8_t pan;
    uint8_t priority;
    uint8_t flags;
    uint8_t tremoloType;
    uint8_t tremoloRate;
    uint8_t tremoloDepth;
    uint8_t tremoloDelay;
    uint8_t vibratoType;
    uint8_t vibratoRate;
    uint8_t vibratoDepth;
    uint8_t vibratoDelay;
    int16_t bendRange;
    int16_t soundCount;
    BankSound** sounds;
} SoundInstrument;

typedef struct SoundBank {
    int16_t instrumentCount;
    uint8_t flags;
    uint8_t pad;
    int32_t sampleRate;
    SoundInstrument* percussion;
    SoundInstrument** instruments;
} SoundBank;

typedef struct SoundBankFile {
    int16_t magic;
    int16_t bankCount;
    SoundBank** banks;
} SoundBankFile;

#ifdef __cplusplus
}
#endif
