/*
 * Runs audio commands on one small sample memory: load, ADPCM decode, resample, envelope mix,
 * filter, interleave and save. Addresses are byte offsets into that memory, and each command
 * leaves its result there for the next. The codebook, loop pointer and volume registers keep their
 * values between commands, so they must be set before the command that reads them. What has to
 * continue from one block to the next travels in state structures owned by the caller. All of this
 * work state is a single unlocked global, so commands must run one at a time.
 */
#include "Audio/AudioExecutor.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr uint32_t kMemoryBytes = AUDIO_EXEC_MEMORY_BYTES;
constexpr int32_t kBlock = AUDIO_EXEC_BLOCK;
// Room for every predictor a frame header can name (4 bits), 16 words each.
constexpr uint32_t kBookWords = 16 * 16;
// The pole filter's coefficient is the first word of predictor 0's second row, so loading a
// decoder book replaces it too.
constexpr uint32_t kPoleCoefficient = 8;

// Rates are signed with 16 fractional bits. The left start volume is a register, but the right one
// arrives as an argument of audio_exec_envmixer.
struct VolumeRegisters {
    int16_t leftStart = 0;
    int16_t leftTarget = 0;
    int16_t rightTarget = 0;
    int32_t leftRate = 0;
    int32_t rightRate = 0;
    int16_t dryGain = 0;
    int16_t wetGain = 0;
};

// loopState is borrowed, not copied: the caller's structure must stay alive until the last decode
// that uses it.
struct WorkBuffer {
    alignas(16) int16_t samples[kMemoryBytes / 2];
    int16_t book[kBookWords];
    VolumeRegisters volume;
    const AdpcmState* loopState;
};

WorkBuffer sWork {};

uint8_t* Memory() {
    return reinterpret_cast<uint8_t*>(sWork.samples);
}

constexpr std::array<uint32_t, 7> kBufferTable = { AUDIO_EXEC_LOAD,      AUDIO_EXEC_DECODE,     AUDIO_EXEC_TAP,
                                                   AUDIO_EXEC_MAIN_LEFT, AUDIO_EXEC_MAIN_RIGHT, AUDIO_EXEC_AUX_LEFT,
                                                   AUDIO_EXEC_AUX_RIGHT };

// Rows 0 to 31 of the resampler's 4-tap filter; row 63 - i is row i reversed.
constexpr int16_t kResampleHalf[32][4] = {
    { 3129, 26285, 3398, -33 },   { 2873, 26262, 3679, -40 },   { 2628, 26217, 3971, -48 },
    { 2394, 26150, 4276, -56 },   { 2173, 26061, 4592, -65 },   { 1963, 25950, 4920, -74 },
    { 1764, 25817, 5260, -84 },   { 1576, 25663, 5611, -95 },   { 1399, 25487, 5974, -106 },
    { 1233, 25291, 6347, -118 },  { 1077, 25075, 6732, -130 },  { 932, 24838, 7127, -143 },
    { 796, 24583, 7532, -156 },   { 671, 24309, 7947, -170 },   { 554, 24016, 8371, -184 },
    { 446, 23706, 8804, -198 },   { 347, 23379, 9246, -212 },   { 257, 23036, 9696, -226 },
    { 174, 22678, 10153, -240 },  { 99, 22304, 10618, -254 },   { 31, 21917, 11088, -268 },
    { -30, 21517, 11564, -280 },  { -84, 21104, 12045, -293 },  { -132, 20679, 12531, -304 },
    { -173, 20244, 13020, -314 }, { -210, 19799, 13512, -323 }, { -241, 19345, 14006, -330 },
    { -267, 18882, 14501, -336 }, { -289, 18413, 14997, -340 }, { -306, 17937, 15493, -341 },
    { -320, 17456, 15988, -340 }, { -330, 16970, 16480, -337 },
};

// Each stored row fills two table rows. Row 0, { 3129, 26285, 3398, -33 }, also becomes row 63 as
// { -33, 3398, 26285, 3129 }.
constexpr std::array<std::array<int16_t, 4>, 64> MakeResampleTable() {
    std::array<std::array<int16_t, 4>, 64> table {};
    for (int row = 0; row < 32; row++) {
        for (int k = 0; k < 4; k++) {
            table[row][k] = kResampleHalf[row][k];
            table[63 - row][3 - k] = kResampleHalf[row][k];
        }
    }
    return table;
}

constexpr auto kResampleTable = MakeResampleTable();

int16_t Saturate(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767));
}

// Sums that may pass 32 bits wrap as the 32-bit intermediates do.
int32_t Wrap(int64_t value) {
    // Going through unsigned keeps the low 32 bits: 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Reads outside memory give 0. An address that wrapped below zero is caught by the same test,
// since 0 - 2 is 4294967294 as unsigned. Copying the bytes lets odd addresses work as well.
int16_t Get(uint32_t address) {
    if (address > kMemoryBytes - 2) {
        return 0;
    }
    int16_t value;
    std::memcpy(&value, Memory() + address, sizeof(value));
    return value;
}

void Set(uint32_t address, int16_t value) {
    if (address > kMemoryBytes - 2) {
        return;
    }
    std::memcpy(Memory() + address, &value, sizeof(value));
}

uint8_t Byte(uint32_t address) {
    return address < kMemoryBytes ? Memory()[address] : 0;
}

// Sample access for a command whose ranges were checked to lie inside sample memory
// at even addresses, and for one whose ranges were not.
struct DirectSamples {
    // No bounds test here, and the shift would drop an odd address bit, so this type is only for
    // ranges that passed Fits.
    int16_t Get(uint32_t address) const { return sWork.samples[address >> 1]; }
    void Set(uint32_t address, int16_t value) const { sWork.samples[address >> 1] = value; }
};

struct CheckedSamples {
    // The :: is needed: a plain Get would name this member and recurse.
    int16_t Get(uint32_t address) const { return ::Get(address); }
    void Set(uint32_t address, int16_t value) const { ::Set(address, value); }
};

// The address is compared first, so the subtraction cannot wrap.
bool Fits(uint32_t address, uint32_t bytes) {
    return (address & 1) == 0 && address <= kMemoryBytes && bytes <= kMemoryBytes - address;
}

// Runs body with direct access when every range fits, else with checked access.
template <typename Body> void WithSamples(bool fits, Body body) {
    // The body is compiled once for each accessor, which keeps the range test out of the sample
    // loops. For a range that fits, both give the same result.
    if (fits) {
        body(DirectSamples {});
    } else {
        body(CheckedSamples {});
    }
}

// How many bytes of [address, address + count) lie inside sample memory, from address on.
uint32_t Inside(uint32_t address, uint32_t count) {
    if (address >= kMemoryBytes) {
        return 0;
    }
    return std::min(count, kMemoryBytes - address);
}

// For example, 20 rounded to a multiple of 8 is (20 + 7) / 8 * 8 = 24.
uint32_t RoundUp(uint32_t count, uint32_t multiple) {
    return (count + multiple - 1) / multiple * multiple;
}

// Values 8 to 15 stand for -8 to -1, so 15 at scale 2 gives -4. Up to scale 12 every result fits;
// above that only the low 16 bits remain, as with 7 at scale 13, where 57344 becomes -8192.
int16_t Nibble(uint8_t value, uint8_t scale) {
    const int32_t signedNibble = (value & 8) != 0 ? static_cast<int32_t>(value) - 16 : value;
    return static_cast<int16_t>(signedNibble * (1 << scale));
}

// One half-frame: 8 samples from 4 bytes, predicted from the two samples before it.
// Every term is a product of two 16-bit values; their sum wraps as the 32-bit
// intermediates do, so it is taken modulo 2^32 throughout.
template <typename Samples>
uint32_t DecodeGroup(Samples samples, uint32_t input, uint32_t output, uint8_t scale, const int16_t* rowOlder,
                     const int16_t* rowNewer) {
    // The high half of each byte is the earlier sample. All eight inputs are unpacked first
    // because the later sums use the earlier ones.
    int32_t x[8];
    for (int b = 0; b < 4; b++) {
        const uint8_t byte = Byte(input + b);
        x[2 * b] = Nibble(byte >> 4, scale);
        x[2 * b + 1] = Nibble(byte & 15, scale);
    }
    // The history is read from sample memory itself, so the two samples before output must be in
    // place before the call.
    const int32_t previous = samples.Get(output - 2);
    const int32_t beforePrevious = samples.Get(output - 4);
    for (int i = 0; i < 8; i++) {
        // 2048 is 1.0 with 11 fractional bits: with a zero book, an input of 100 gives 204800 >>
        // 11 = 100.
        uint32_t acc = static_cast<uint32_t>(x[i] * 2048) + static_cast<uint32_t>(rowOlder[i] * beforePrevious) +
                       static_cast<uint32_t>(rowNewer[i] * previous);
        // Earlier inputs of the group are weighted by rowNewer in reverse, standing in for the
        // feedback of decoded samples. For i = 2 this adds x[0] * rowNewer[1] and x[1] *
        // rowNewer[0].
        for (int j = 0; j < i; j++) {
            acc += static_cast<uint32_t>(x[j] * rowNewer[i - 1 - j]);
        }
        samples.Set(output + 2 * i, Saturate(static_cast<int32_t>(acc) >> 11));
    }
    return output + 16;
}

// Both halves pass through uint16_t so that a negative fraction does not spread sign bits into the
// integer half. Integer 1 with fraction -32768 gives 98304, which is 1.5.
int32_t Rate(int16_t integer, int16_t fraction) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(integer)) << 16) |
                                static_cast<uint16_t>(fraction));
}

// The per-sample step of a ramp: the register's rate per 8 samples, slowed so that the
// ramp reaches its target no sooner than the end of the block.
int32_t FirstStep(int32_t rate, int16_t target, int32_t volume) {
    // The goal is 64 bits wide because its distance from the volume can exceed 32 bits.
    const int64_t goal = static_cast<int64_t>(target) * 65536;
    const int32_t step = rate >> 3;
    const auto perSample = static_cast<int32_t>((goal - volume) / kBlock);
    // The register's step is kept only if it points toward the goal and is no larger than
    // perSample. With perSample 4096, a rate of 16000 gives 2000 and stays, while 40000 gives 5000
    // and is cut to 4096. A zero or opposite rate also falls back to perSample.
    if (goal > volume) {
        return step > 0 && step <= perSample ? step : perSample;
    }
    if (goal < volume) {
        return perSample <= step && step < 0 ? step : perSample;
    }
    return 0;
}

void StepVolume(int32_t& volume, int32_t& step, int16_t target) {
    const int64_t goal = static_cast<int64_t>(target) * 65536;
    volume = Wrap(static_cast<int64_t>(volume) + step);
    // Reaching or passing the goal sets it exactly and zeroes the step, which the mixer takes as
    // the end of the ramp. A zero step with the volume below the goal also jumps there, covering
    // distances too small to divide over the block.
    if ((step > 0 && volume >= goal) || (step <= 0 && volume <= goal)) {
        volume = static_cast<int32_t>(goal);
        step = 0;
    }
}

// Rounded product with 15 fractional bits: 16384 by 16384 gives 8192. Saturation matters for
// -32768 by -32768, which would give 32768.
int16_t Gain(int32_t volume, int16_t gain) {
    return Saturate((volume * gain + 0x4000) >> 15);
}

// Unlike Gain, this does not round: the shift goes downward, so gain 16384 on sample -1 adds -1.
void AddScaled(int16_t& out, int16_t gain, int16_t sample) {
    out = Saturate(out + ((gain * sample) >> 15));
}

// AddScaled over samples [from, to) of one output; kept apart from the other outputs
// so that the loop runs on whole vectors.
void AddScaledRange(int16_t* out, int16_t gain, const int16_t* input, int32_t from, int32_t to) {
    for (int32_t k = from; k < to; k++) {
        out[k] = Saturate(out[k] + ((gain * input[k]) >> 15));
    }
}

} // namespace

// The selector is the high byte of a buffer's address; the table restores the low byte. Without a
// match it is a plain multiple of 256, so 5 would give 1280.
uint32_t audio_exec_buffer_address(uint8_t selector) {
    for (uint32_t address : kBufferTable) {
        if ((address >> 8) == selector) {
            return address;
        }
    }
    return static_cast<uint32_t>(selector) * 256;
}

// The source must be readable up to the rounded size: a count of 20 copies 24 bytes unless sample
// memory ends first.
void audio_exec_load_buffer(const void* source, uint32_t address, uint32_t count) {
    const uint32_t bytes = Inside(address, RoundUp(count, 8));
    if (bytes != 0 && source != nullptr) {
        std::memcpy(Memory() + address, source, bytes);
    }
}

// The destination needs room for the count rounded up to 8, since that much is always written.
void audio_exec_save_buffer(uint32_t address, void* destination, uint32_t count) {
    const uint32_t rounded = RoundUp(count, 8);
    if (destination == nullptr || rounded == 0) {
        return;
    }
    const uint32_t bytes = Inside(address, rounded);
    if (bytes != 0) {
        std::memcpy(destination, Memory() + address, bytes);
    }
    // Whatever lay beyond sample memory is filled with zeros, so the caller never keeps old bytes
    // in its buffer.
    std::memset(static_cast<uint8_t*>(destination) + bytes, 0, rounded - bytes);
}

void audio_exec_clear(uint32_t address, uint32_t count) {
    const uint32_t bytes = Inside(address, RoundUp(count, 16));
    if (bytes != 0) {
        std::memset(Memory() + address, 0, bytes);
    }
}

// The length is cut to what fits at both ends, and memmove allows the ranges to overlap.
void audio_exec_move(uint32_t from, uint32_t to, uint32_t count) {
    const uint32_t bytes = std::min(Inside(from, RoundUp(count, 16)), Inside(to, RoundUp(count, 16)));
    if (bytes != 0) {
        std::memmove(Memory() + to, Memory() + from, bytes);
    }
}

// The count is in bytes: 64 loads 32 words, two predictors. Words past the loaded part keep their
// earlier values.
void audio_exec_load_book(uint32_t count, const int16_t* source) {
    const uint32_t words = std::min<uint32_t>(count / 2, kBookWords);
    if (source != nullptr && words != 0) {
        std::memcpy(sWork.book, source, words * sizeof(int16_t));
    }
}

void audio_exec_set_loop(const AdpcmState* state) {
    sWork.loopState = state;
}

// Bit 4 clear sets the left target and rate; bit 4 alone sets the right ones; bits 4 and 2
// together set the left start and both gains. For a rate, a is the integer half and b the
// fraction. The mixer reads these registers only on a call with the init flag.
void audio_exec_set_volume(uint8_t selector, int16_t value, int16_t a, int16_t b) {
    VolumeRegisters& volume = sWork.volume;
    if ((selector & 4) == 0) {
        volume.leftTarget = value;
        volume.leftRate = Rate(a, b);
    } else if ((selector & 2) != 0) {
        volume.leftStart = value;
        volume.dryGain = a;
        volume.wetGain = b;
    } else {
        volume.rightTarget = value;
        volume.rightRate = Rate(a, b);
    }
}

void audio_exec_adpcm(uint8_t flags, AdpcmState* state, uint32_t byteCount, uint32_t input, uint32_t output) {
    static const AdpcmState kSilence {};
    const AdpcmState* history = state;
    // Init wins when both flags are set, and a loop without a loop state starts from silence.
    if ((flags & AUDIO_EXEC_INIT) != 0) {
        history = &kSilence;
    } else if ((flags & AUDIO_EXEC_LOOP) != 0) {
        history = sWork.loopState != nullptr ? sWork.loopState : &kSilence;
    }
    // The first 32 bytes of the output hold the history, giving the first group its two previous
    // samples. New samples start at output + 32.
    for (uint32_t i = 0; i < 16; i++) {
        Set(output + 2 * i, history->samples[i]);
    }
    // byteCount measures decoded output, 32 bytes to a frame, and a partial frame is decoded
    // whole: 100 bytes take 4 frames.
    const uint32_t frames = byteCount / 32 + (byteCount % 32 != 0 ? 1 : 0);
    uint32_t out = output + 32;
    // Only the output range is tested, because input bytes go through Byte, which checks each
    // address itself.
    WithSamples(Fits(output, 32 + frames * 32), [&](auto samples) {
        for (uint32_t frame = 0; frame < frames; frame++) {
            // The high half of the header is the scale and the low half the predictor: 0x35 means
            // scale 3 and rows from book word 80. The header and two groups of 4 bytes make the 9
            // bytes of a frame.
            const uint8_t header = Byte(input);
            const uint8_t scale = header >> 4;
            const int16_t* rows = sWork.book + 16 * (header & 15);
            out = DecodeGroup(samples, input + 1, out, scale, rows, rows + 8);
            out = DecodeGroup(samples, input + 5, out, scale, rows, rows + 8);
            input += 9;
        }
    });
    // Saves the last 16 samples for the next call. With no frames, out - 32 is still output, so
    // the history goes back unchanged.
    for (uint32_t i = 0; i < 16; i++) {
        state->samples[i] = Get(out - 32 + 2 * i);
    }
}

void audio_exec_resample(uint8_t flags, uint16_t pitch, ResamplerState* state, uint32_t input, uint8_t outputSelector) {
    const bool init = (flags & AUDIO_EXEC_INIT) != 0;
    // The four history samples are written just before the input, replacing the 8 bytes there, so
    // the filter can run across the block border.
    uint32_t read = input - 8;
    for (uint32_t k = 0; k < 4; k++) {
        Set(read + 2 * k, init ? 0 : state->history[k]);
    }
    uint32_t phase = init ? 0 : state->phase;
    // The phase has 16 fractional bits, so pitch 32768 advances one input sample per output and
    // 16384 half a sample.
    const uint32_t step = static_cast<uint32_t>(pitch) * 2;
    const uint32_t output = audio_exec_buffer_address(outputSelector);
    // Input samples the loop can reach: the whole steps of the block plus the four taps.
    const uint32_t span = ((phase + kBlock * step) >> 16) + 4;
    WithSamples(Fits(read, 2 * span) && Fits(output, 2 * kBlock), [&](auto samples) {
        for (int32_t i = 0; i < kBlock; i++) {
            // The top 6 bits of the phase choose the row: halfway, 32768 >> 10 gives row 32.
            const auto& taps = kResampleTable[phase >> 10];
            int32_t sum = 0;
            for (uint32_t k = 0; k < 4; k++) {
                // Each product is rounded on its own before the sum; rounding once at the end
                // would change low bits.
                sum += (taps[k] * samples.Get(read + 2 * k) + 0x4000) >> 15;
            }
            samples.Set(output + 2 * i, Saturate(sum));
            phase += step;
            // Only whole samples move the read address. Phase 49152 plus step 32768 is 81920: one
            // sample forward, with 16384 left over.
            read += (phase >> 16) * 2;
            phase &= 0xFFFF;
        }
    });
    // Phase and the next four unread taps are saved together, since the next block resumes from
    // both.
    state->phase = static_cast<uint16_t>(phase);
    for (uint32_t k = 0; k < 4; k++) {
        state->history[k] = Get(read + 2 * k);
    }
}

void audio_exec_envmixer(uint8_t flags, EnvMixerState* state, int16_t rightStartVolume) {
    EnvMixerState s = *state;
    // Without init the ramp continues from the saved state, and register changes made since then
    // have no effect. The first steps are worked out last because they need the new volumes and
    // targets.
    if ((flags & AUDIO_EXEC_INIT) != 0) {
        const VolumeRegisters& reg = sWork.volume;
        s.volumeLeft = reg.leftStart * 65536;
        s.volumeRight = rightStartVolume * 65536;
        s.targetLeft = reg.leftTarget;
        s.targetRight = reg.rightTarget;
        s.dryGain = reg.dryGain;
        s.wetGain = reg.wetGain;
        s.stepLeft = FirstStep(reg.leftRate, s.targetLeft, s.volumeLeft);
        s.stepRight = FirstStep(reg.rightRate, s.targetRight, s.volumeRight);
    }
    int16_t* input = sWork.samples + AUDIO_EXEC_LOAD / 2;
    int16_t* mainLeft = sWork.samples + AUDIO_EXEC_MAIN_LEFT / 2;
    int16_t* mainRight = sWork.samples + AUDIO_EXEC_MAIN_RIGHT / 2;
    int16_t* auxLeft = sWork.samples + AUDIO_EXEC_AUX_LEFT / 2;
    int16_t* auxRight = sWork.samples + AUDIO_EXEC_AUX_RIGHT / 2;
    for (int32_t i = 0; i < kBlock; i++) {
        // The first sample always takes the full path, because StepVolume may still have to move a
        // volume with a zero step onto its target.
        if (i != 0 && s.stepLeft == 0 && s.stepRight == 0) {
            // Both ramps are over: the gains hold for the rest of the block. Samples are
            // taken in swapped pairs (i ^ 1); each output sample depends on its input
            // sample alone, so the samples left are mixed in plain order: from i, or,
            // when i is odd, sample i - 1 and those after i (sample i is mixed already).
            const int32_t left = s.volumeLeft >> 16;
            const int32_t right = s.volumeRight >> 16;
            int16_t* const outputs[4] = { mainLeft, mainRight, auxLeft, auxRight };
            const int16_t gains[4] = { Gain(left, s.dryGain), Gain(right, s.dryGain), Gain(left, s.wetGain),
                                       Gain(right, s.wetGain) };
            // With i = 5, samples 0 to 3 and 5 are already mixed, leaving 4 and then 6 onward.
            const int32_t from = (i & 1) != 0 ? i + 1 : i;
            for (int32_t out = 0; out < 4; out++) {
                if ((i & 1) != 0) {
                    AddScaled(outputs[out][i - 1], gains[out], input[i - 1]);
                }
                AddScaledRange(outputs[out], gains[out], input, from, kBlock);
            }
            break;
        }
        // The ramp runs over samples 1, 0, 3, 2 and so on, so the first volume step applies to
        // sample 1.
        const int32_t k = i ^ 1;
        StepVolume(s.volumeLeft, s.stepLeft, s.targetLeft);
        StepVolume(s.volumeRight, s.stepRight, s.targetRight);
        const int32_t left = s.volumeLeft >> 16;
        const int32_t right = s.volumeRight >> 16;
        const int16_t sample = input[k];
        // The dry gain feeds the main pair and the wet gain the auxiliary pair, each adding to
        // what the buffer already holds.
        AddScaled(mainLeft[k], Gain(left, s.dryGain), sample);
        AddScaled(mainRight[k], Gain(right, s.dryGain), sample);
        AddScaled(auxLeft[k], Gain(left, s.wetGain), sample);
        AddScaled(auxRight[k], Gain(right, s.wetGain), sample);
    }
    *state = s;
}

void audio_exec_mix(int16_t gain, uint32_t input, uint32_t output) {
    WithSamples(Fits(input, 2 * kBlock) && Fits(output, 2 * kBlock), [&](auto samples) {
        // This gain subtracts exactly; the general formula below would also scale the output by
        // 32767 / 32768.
        if (gain == -32768) {
            for (uint32_t i = 0; i < kBlock; i++) {
                samples.Set(output + 2 * i, Saturate(samples.Get(output + 2 * i) - samples.Get(input + 2 * i)));
            }
            return;
        }
        for (uint32_t i = 0; i < kBlock; i++) {
            const int32_t in = samples.Get(input + 2 * i);
            const int32_t out = samples.Get(output + 2 * i);
            // Output 1000 with input 2000 at gain 16384 gives 2000.
            samples.Set(output + 2 * i, Saturate((out * 32767 + in * gain + 0x4000) >> 15));
        }
    });
}

void audio_exec_pole_filter(uint8_t flags, int16_t gain, uint8_t selector, int16_t* state) {
    const uint32_t address = audio_exec_buffer_address(selector);
    const int32_t coefficient = sWork.book[kPoleCoefficient];
    // A null state starts from 0 and its result is not kept.
    int32_t previous = ((flags & AUDIO_EXEC_INIT) != 0 || state == nullptr) ? 0 : *state;
    WithSamples(Fits(address, 2 * kBlock), [&](auto samples) {
        for (uint32_t i = 0; i < kBlock; i++) {
            // Gain and coefficient have 14 fractional bits. With both at 8192, sample 200 after an
            // output of 100 gives 150. The saturated result feeds the next sample, so the loop
            // must run in order.
            const int64_t acc = static_cast<int64_t>(samples.Get(address + 2 * i)) * gain + coefficient * previous;
            previous = Saturate(Wrap(acc) >> 14);
            samples.Set(address + 2 * i, static_cast<int16_t>(previous));
        }
    });
    if (state != nullptr) {
        *state = static_cast<int16_t>(previous);
    }
}

// Writes left and right in turn over the load buffer, so any input still needed there must be used
// first.
void audio_exec_interleave(void) {
    const int16_t* left = sWork.samples + AUDIO_EXEC_MAIN_LEFT / 2;
    const int16_t* right = sWork.samples + AUDIO_EXEC_MAIN_RIGHT / 2;
    int16_t* frames = sWork.samples + AUDIO_EXEC_LOAD / 2;
    for (uint32_t k = 0; k < kBlock; k++) {
        frames[2 * k] = left[k];
        frames[2 * k + 1] = right[k];
    }
}

// Takes a byte address, so neighbouring samples are 2 apart; outside memory it reads 0.
int16_t audio_exec_sample(uint32_t address) {
    return Get(address);
}

// A write outside sample memory is dropped without notice.
void audio_exec_set_sample(uint32_t address, int16_t value) {
    Set(address, value);
}
