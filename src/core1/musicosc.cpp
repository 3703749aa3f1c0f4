// The sequence players' oscillators: tremolo (type 1) and vibrato (type 128) from a
// pool of 48 entries. Audio thread.
#include "core1/musicplayer.h"

#include "core1/audiolib/audioutil.h"

#include <cmath>

namespace {

constexpr int32_t kOscillators = 48;
constexpr uint8_t kTremolo = 1;
constexpr uint8_t kVibrato = 128;
constexpr int32_t kDelayUnitUsec = 16384;
constexpr int32_t kUpdateUsec = 16000;
constexpr float kVibratoBase = 1.030993f;
constexpr float kTwoPi = 6.2831853f;

struct MusicOscillator {
    // Links free entries only; an entry in use is reached through the state pointer handed out by
    // music_osc_init.
    MusicOscillator* next;
    uint8_t type;
    uint16_t period;
    uint16_t phase;
    uint8_t halfDepth;
    uint8_t base;
    float depthFactor;
};

MusicOscillator sOscillators[kOscillators];
MusicOscillator* sFree = nullptr;

// base raised to exponent by repeated squaring in single precision.
float Power(float base, uint8_t exponent) {
    float result = 1.0f;
    // Depth 5 is binary 101, so the result takes the first and fourth powers of base. An exponent
    // of 0 gives 1.
    for (uint32_t bits = exponent; bits != 0; bits >>= 1) {
        if ((bits & 1) != 0) {
            result *= base;
        }
        base *= base;
    }
    return result;
}

} // namespace

// Relinks all 48 entries, so states handed out earlier must no longer be used. Walking backwards
// puts entry 0 at the head.
void music_osc_pool_init(SeqPlayerConfig* config) {
    sFree = nullptr;
    for (int32_t i = kOscillators - 1; i >= 0; i--) {
        sOscillators[i].next = sFree;
        sFree = &sOscillators[i];
    }
    config->oscillatorStart = music_osc_init;
    config->oscillatorStep = music_osc_update;
    config->oscillatorStop = music_osc_stop;
}

int32_t music_osc_init(void** state, float* value, uint8_t type, uint8_t rate, uint8_t depth, uint8_t delay) {
    MusicOscillator* oscillator = sFree;
    // With the pool used up, state and value are left unwritten.
    if (oscillator == nullptr) {
        return 0;
    }
    sFree = oscillator->next;
    *state = oscillator;
    oscillator->type = type;
    // Ranges from 259 down to 4 updates, so it is never zero and music_osc_update can divide by
    // it.
    oscillator->period = static_cast<uint16_t>(259 - rate);
    oscillator->phase = 0;
    if (type == kTremolo) {
        // halfDepth and base add up to 127, the top of the swing. Depth 100 gives 50 and 77, so
        // the volume moves between 27 and 127.
        oscillator->halfDepth = static_cast<uint8_t>(depth / 2);
        oscillator->base = static_cast<uint8_t>(127 - depth / 2);
        *value = oscillator->base;
    } else if (type == kVibrato) {
        oscillator->depthFactor = Power(kVibratoBase, depth);
        *value = 1.0f;
    }
    return delay * kDelayUnitUsec;
}

int32_t music_osc_update(void* state, float* value) {
    auto* oscillator = static_cast<MusicOscillator*>(state);
    if (oscillator->type != kTremolo && oscillator->type != kVibrato) {
        return kUpdateUsec;
    }
    // Advances before computing, so the first update uses phase 1. Wrapping at period keeps the
    // fraction below one full turn.
    oscillator->phase++;
    if (oscillator->phase >= oscillator->period) {
        oscillator->phase = 0;
    }
    const float s = std::sin(static_cast<float>(oscillator->phase) / oscillator->period * kTwoPi);
    if (oscillator->type == kTremolo) {
        *value = s * oscillator->halfDepth + oscillator->base;
    } else {
        *value = audio_cents_to_ratio(static_cast<int32_t>(s * oscillator->depthFactor));
    }
    return kUpdateUsec;
}

// Puts the entry at the head, to be reused first. Stop a state just once per init: a second push
// would link the entry to itself.
void music_osc_stop(void* state) {
    auto* oscillator = static_cast<MusicOscillator*>(state);
    oscillator->next = sFree;
    sFree = oscillator;
}
