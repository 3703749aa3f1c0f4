/*
 * Renders one block of 184 samples: it pulls the physical voices into the auxiliary buffers, runs
 * the optional reverb over them and mixes the result into the main output. The reverb is one
 * circular delay line shared by a chain of sections, each reading and writing at fixed distances
 * behind writePosition. synth_fx_create checks the table and builds the line at setup; after that
 * synth_main_pull calls the chosen bus pull once per block. The sections pass audio on through the
 * line and through executor buffers that each step overwrites, so the order of the calls matters.
 * The cursor only counts those calls.
 */
#include "core1/audiolib/synthfx.h"

#include "core1/audiolib/pvoice.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr int32_t kBlock = SYNTH_BLOCK_SAMPLES;
constexpr uint32_t kBlockBytes = kBlock * 2;
// The 8-byte transfers may touch up to 3 samples past the line's end.
constexpr uint32_t kLineSpare = 8;
// A modulated tap reads a little more than two blocks at most.
constexpr uint32_t kMinLineLength = 2 * kBlock + 8;
constexpr int16_t kMonoHalf = 23170;
// Mixing a buffer into itself adds to what is there, so this leaves 1 - 9597/32768, about 0.7071,
// of the left channel. That is the same weight kMonoHalf gives the right one.
constexpr int16_t kMonoHalfOfOwn = -9597;
constexpr int16_t kUnityGain = 32767;
constexpr double kDepthScale = 173123.404906676;

// count, line length, then per section: input, output, feedback, feed-forward, gain,
// modulation rate, modulation depth, low-pass cutoff.
// clang-format off
constexpr int32_t kReverb1[] = {
    3, 4000,
    0, 2160, 9830, -9830, 0, 0, 0, 0,
    760, 1520, 3276, -3276, 16383, 0, 0, 0,
    0, 2400, 5000, 0, 0, 0, 0, 20480,
};
constexpr int32_t kReverb2[] = {
    4, 4000,
    0, 2640, 9830, -9830, 0, 0, 0, 0,
    880, 2160, 3276, -3276, 16383, 0, 0, 0,
    2640, 3640, 3276, -3276, 16383, 0, 0, 0,
    0, 3760, 8000, 0, 0, 0, 0, 20480,
};
constexpr int32_t kReverb3[] = { 1, 800, 0, 200, 16384, 0, 32767, 7600, 700, 0 };
constexpr int32_t kReverb4[] = { 1, 800, 0, 200, 0, 24575, 32767, 380, 500, 0 };
constexpr int32_t kReverb5[] = { 1, 8000, 0, 7160, 12000, 0, 32767, 0, 0, 0 };
// clang-format on
constexpr int32_t kNoReverb[] = { 0, 0 };

SynthCommandCursor Issue(SynthCommandCursor cursor, int32_t commands = 1) {
    return cursor + static_cast<SynthCommandCursor>(commands) * SYNTH_COMMAND_BYTES;
}

// Checks what the transfers rely on: each tap lies within the line, and a block never wraps more
// than once. A modulated section also needs its output behind its input, because TapLoad divides
// by their distance.
bool TableFitsItsLine(const int32_t* table) {
    const int32_t count = table[0] & 0xFF;
    const int32_t length = table[1];
    if (count == 0) {
        return true;
    }
    if (length < static_cast<int32_t>(kMinLineLength)) {
        return false;
    }
    for (int32_t i = 0; i < count; i++) {
        const int32_t* section = table + 2 + REVERB_SECTION_WORDS * i;
        if (section[0] < 0 || section[0] > length || section[1] < 0 || section[1] > length) {
            return false;
        }
        if (section[5] != 0 && section[1] <= section[0]) {
            return false;
        }
    }
    return true;
}

bool SetUpSection(ReverbSection* section, const int32_t* values, int32_t outputRate, AudioHeap* heap) {
    std::memset(section, 0, sizeof(*section));
    section->input = static_cast<uint32_t>(values[0]);
    section->output = static_cast<uint32_t>(values[1]);
    section->feedback = static_cast<int16_t>(values[2]);
    section->feedForward = static_cast<int16_t>(values[3]);
    section->gain = static_cast<int16_t>(values[4]);
    const int32_t rate = values[5];
    if (rate != 0) {
        // The phase moves by 2 * rate / 1000 per second and a full sway covers 4, so a rate of 380
        // takes about 5.3 seconds.
        section->modStep =
            static_cast<float>(2.0f * (static_cast<float>(rate) / 1000.0f) / static_cast<float>(outputRate));
        // TapLoad divides by the same distance again, so what remains is values[6] / kDepthScale
        // as the largest change of reading speed: about 0.004 for a depth of 700.
        section->modDepth = static_cast<float>(static_cast<float>(values[6]) / kDepthScale *
                                               static_cast<double>(section->output - section->input));
        // At phase 1 the speed change is zero, so the tap starts exactly in its place.
        section->modPhase = 1.0f;
        section->modOffset = 0;
        section->modulator = static_cast<SynthModulator*>(audio_heap_alloc(heap, 1, sizeof(SynthModulator)));
        if (section->modulator == nullptr) {
            return false;
        }
        *section->modulator = {};
        // Makes the first resample start with fresh state; TapLoad clears it afterwards so that
        // later blocks continue from the saved state.
        section->modulator->first = 1;
    }
    if (values[7] != 0) {
        section->lowpass = static_cast<SynthLowPass*>(audio_heap_alloc(heap, 1, sizeof(SynthLowPass)));
        if (section->lowpass == nullptr) {
            return false;
        }
        *section->lowpass = {};
        section->lowpass->cutoff = static_cast<int16_t>(values[7]);
        synth_lowpass_init(section->lowpass);
    }
    return true;
}

ReverbEffect* Effect() {
    return synth_get()->auxBus.effect;
}

// Brings a line position into [0, length]; the end itself stays.
int64_t Wrap(const ReverbEffect* fx, int64_t position) {
    const auto length = static_cast<int64_t>(fx->length);
    // A length of 0 would never leave this loop. LineTransfer returns before calling in that case,
    // and a modulated section exists only with a checked table, whose line is at least 376 long.
    while (position < 0) {
        position += length;
    }
    while (position > length) {
        position -= length;
    }
    return position;
}

// Moves count samples between the line at position and sample memory at address:
// one transfer, or two where it runs past the line's end.
template <typename Transfer>
SynthCommandCursor LineTransfer(const ReverbEffect* fx, int64_t position, uint32_t count, Transfer transfer,
                                SynthCommandCursor cursor) {
    if (fx->length == 0) {
        return cursor;
    }
    const auto start = static_cast<uint32_t>(Wrap(fx, position));
    // On a line of 6400, a block at 6256 would end at 6440: 144 samples go at the end and 40 at
    // the beginning, the second part 288 bytes into the buffer. A start equal to the length gives
    // a first part of 0 samples.
    if (start + count > fx->length) {
        const uint32_t first = fx->length - start;
        transfer(fx->line + start, 0, first);
        transfer(fx->line, first, count - first);
        return Issue(cursor, 2);
    }
    transfer(fx->line + start, 0, count);
    return Issue(cursor);
}

SynthCommandCursor LineLoad(const ReverbEffect* fx, uint32_t address, int64_t position, uint32_t count,
                            SynthCommandCursor cursor) {
    return LineTransfer(
        fx, position, count,
        [address](int16_t* line, uint32_t offset, uint32_t samples) {
            audio_exec_load_buffer(line, address + offset * 2, samples * 2);
        },
        cursor);
}

SynthCommandCursor LineSave(const ReverbEffect* fx, uint32_t address, int64_t position, SynthCommandCursor cursor) {
    return LineTransfer(
        fx, position, kBlock,
        [address](int16_t* line, uint32_t offset, uint32_t samples) {
            audio_exec_save_buffer(address + offset * 2, line, samples * 2);
        },
        cursor);
}

// The section's output tap into the buffer at address: straight from the line, or
// resampled along the modulation so that the tap sways around its place.
SynthCommandCursor TapLoad(ReverbEffect* fx, ReverbSection* section, uint32_t address, SynthCommandCursor cursor) {
    const int64_t write = fx->writePosition;
    SynthModulator* modulator = section->modulator;
    if (modulator == nullptr) {
        return LineLoad(fx, address, write - section->output, kBlock, cursor);
    }
    // The phase runs from -2 to 2 and jumps back by 4. Its absolute value less 1 is therefore a
    // triangle between -1 and 1, with no step at the jump.
    section->modPhase = section->modPhase + section->modStep * static_cast<float>(kBlock);
    if (section->modPhase > 2.0f) {
        section->modPhase -= 4.0f;
    }
    const float span = static_cast<float>(section->output - section->input);
    // The change of speed in steps of 1/32768. At the peak of a depth of 700, k is 132 and the
    // ratio about 0.996, so 184 output samples use up about 183.26 from the line.
    const auto k = static_cast<int32_t>((std::fabs(section->modPhase) - 1.0f) * section->modDepth / span * 32768.0f);
    const float ratio = 1.0f - static_cast<float>(k) / 32768.0f;
    const float count = ratio * static_cast<float>(kBlock) + modulator->remainder;
    const auto n = static_cast<int32_t>(count);
    // Carries the fraction into the next block. In that example 183 samples are read and 0.26
    // kept; dropping it would make the tap slip steadily against the resampler.
    modulator->remainder = count - static_cast<float>(n);
    const int64_t position = Wrap(fx, write + (section->modOffset - static_cast<int64_t>(section->output)));
    // The line starts 16-byte aligned: a sample's place in its 8-byte group.
    const auto m = static_cast<uint32_t>(position & 3);
    // Loads from the start of the 8-byte group and lets the resampler skip the extra samples:
    // position 1001 gives m = 1, a load from 1000 and a start 2 bytes into the buffer.
    cursor = LineLoad(fx, AUDIO_EXEC_TAP, position - m, static_cast<uint32_t>(n) + m, cursor);
    audio_exec_resample(modulator->first != 0 ? AUDIO_EXEC_INIT : 0,
                        static_cast<uint16_t>(static_cast<int32_t>(ratio * 32768.0f)), &modulator->state,
                        AUDIO_EXEC_TAP + 2 * m, static_cast<uint8_t>(address >> 8));
    modulator->first = 0;
    // writePosition moves on by a whole block while the tap used only n samples. Adding the
    // difference makes the next tap begin n samples after this one.
    section->modOffset += n - kBlock;
    return Issue(cursor);
}

SynthCommandCursor Mix(int16_t gain, uint32_t input, uint32_t output, SynthCommandCursor cursor) {
    audio_exec_mix(gain, input, output);
    return Issue(cursor);
}

// On entry the buffer at in holds the line's samples at the input position, and on return out
// holds the section's result. Both buffers are changed on the way, and both may be saved back to
// the line.
SynthCommandCursor RunSection(ReverbEffect* fx, ReverbSection* section, uint32_t in, uint32_t out,
                              SynthCommandCursor cursor) {
    const int64_t write = fx->writePosition;
    const int64_t inputPosition = write - section->input;
    const int64_t outputPosition = write - section->output;
    cursor = TapLoad(fx, section, out, cursor);
    if (section->feedForward != 0) {
        cursor = Mix(section->feedForward, in, out, cursor);
        if (section->modulator == nullptr && section->lowpass == nullptr) {
            cursor = LineSave(fx, out, outputPosition, cursor);
        }
    }
    // Has to follow the feed-forward, since it takes out with the input already mixed in. It comes
    // before the low-pass, so the feedback of this block is unfiltered.
    if (section->feedback != 0) {
        cursor = Mix(section->feedback, out, in, cursor);
        cursor = LineSave(fx, in, inputPosition, cursor);
    }
    if (SynthLowPass* lowpass = section->lowpass) {
        audio_exec_load_book(sizeof(lowpass->coefficients), lowpass->coefficients);
        audio_exec_pole_filter(lowpass->first != 0 ? AUDIO_EXEC_INIT : 0, lowpass->gain, static_cast<uint8_t>(out >> 8),
                               &lowpass->state);
        lowpass->first = 0;
        cursor = Issue(cursor, 2);
    }
    // A modulated tap has been resampled and no longer matches the samples at outputPosition, so
    // it isn't written back to the line.
    if (section->modulator == nullptr) {
        cursor = LineSave(fx, out, outputPosition, cursor);
    }
    // Only sections with a gain are heard directly; the others act through what they leave in the
    // line. The sum gathers in the right auxiliary buffer.
    if (section->gain != 0) {
        cursor = Mix(section->gain, out, AUDIO_EXEC_AUX_RIGHT, cursor);
    }
    return cursor;
}

} // namespace

// clang-format off
const int32_t gSynthGameReverb[] = {
    6, 6400,
    0, 160, 900, -900, 500, 0, 0, 0,
    160, 320, 900, -900, 500, 0, 0, 9472,
    800, 2560, 13000, -13000, 3587, 0, 0, 12288,
    3200, 5600, 13000, -13000, 3587, 0, 0, 13568,
    3360, 4800, 8192, -8192, 0, 0, 0, 16384,
    0, 5920, 11000, -11000, 0, 380, 10, 17664,
};
// clang-format on

const int32_t* synth_fx_table(uint8_t effectType) {
    switch (effectType) {
        case 1:
            return kReverb1;
        case 2:
            return kReverb2;
        case 3:
            return kReverb3;
        case 4:
            return kReverb4;
        case 5:
            return kReverb5;
        default:
            return nullptr;
    }
}

// A missing or rejected table isn't a failure: the reverb is built with no sections and a length
// of 0, which makes the line transfers do nothing. False means only that the heap is full.
bool synth_fx_create(SynthAuxBus* bus, const SynthConfig* config, AudioHeap* heap) {
    const int32_t* table =
        config->effectType == SYNTH_FX_CUSTOM ? config->customEffect : synth_fx_table(config->effectType);
    if (table == nullptr) {
        table = kNoReverb;
    } else if (!TableFitsItsLine(table)) {
        SPDLOG_ERROR("[Audio] reverb table of effect type {} has taps outside its line; the reverb is silent",
                     config->effectType);
        table = kNoReverb;
    }
    auto* fx = static_cast<ReverbEffect*>(audio_heap_alloc(heap, 1, sizeof(ReverbEffect)));
    if (fx == nullptr) {
        return false;
    }
    std::memset(fx, 0, sizeof(*fx));
    fx->sectionCount = table[0] & 0xFF;
    fx->length = static_cast<uint32_t>(table[1]);
    fx->line = static_cast<int16_t*>(audio_heap_alloc(heap, static_cast<int32_t>(fx->length + kLineSpare), 2));
    fx->sections = static_cast<ReverbSection*>(audio_heap_alloc(heap, fx->sectionCount, sizeof(ReverbSection)));
    if (fx->line == nullptr || fx->sections == nullptr) {
        return false;
    }
    std::memset(fx->line, 0, (fx->length + kLineSpare) * 2);
    for (int32_t i = 0; i < fx->sectionCount; i++) {
        if (!SetUpSection(&fx->sections[i], table + 2 + REVERB_SECTION_WORDS * i, config->outputRate, heap)) {
            return false;
        }
    }
    bus->effect = fx;
    return true;
}

// Builds a one-pole filter with 16384 standing for 1. A cutoff of 20480 gives half = 10240 and
// gain = 6144; they add up to 16384, so a steady level passes unchanged. Entries 8 to 15 are
// rising powers of 0.625 (10240, 6400, 4000 and so on), the weight of the last output on each of
// the next eight samples. The first eight entries stay 0, so the output before that has no
// influence.
void synth_lowpass_init(SynthLowPass* filter) {
    const int32_t half = filter->cutoff >> 1;
    filter->gain = static_cast<int16_t>(0x4000 - half);
    std::memset(filter->coefficients, 0, sizeof(filter->coefficients));
    filter->coefficients[8] = static_cast<int16_t>(half);
    const double base = half / 16384.0;
    double power = base;
    for (int n = 9; n < 16; n++) {
        power *= base;
        filter->coefficients[n] = static_cast<int16_t>(power * 16384.0);
    }
    filter->first = 1;
}

// Clears left and right in one go, 368 bytes each, so that voices can add to the pair; without it
// the previous block would sound again.
SynthCommandCursor synth_voices_pull(uint32_t blockStart, SynthCommandCursor cursor) {
    audio_exec_clear(AUDIO_EXEC_AUX_LEFT, 2 * kBlockBytes);
    cursor = Issue(cursor);
    const SynthAuxBus& bus = synth_get()->auxBus;
    for (int32_t i = 0; i < bus.sourceCount; i++) {
        cursor = pvoice_render(bus.sources[i], blockStart, cursor);
    }
    return cursor;
}

// Folds the voices to mono in the left buffer and writes that to the line before any section runs,
// so a section with input 0 already hears the current block.
SynthCommandCursor synth_reverb_pull(uint32_t blockStart, SynthCommandCursor cursor) {
    cursor = synth_voices_pull(blockStart, cursor);
    cursor = Mix(kMonoHalfOfOwn, AUDIO_EXEC_AUX_LEFT, AUDIO_EXEC_AUX_LEFT, cursor);
    cursor = Mix(kMonoHalf, AUDIO_EXEC_AUX_RIGHT, AUDIO_EXEC_AUX_LEFT, cursor);
    ReverbEffect* fx = Effect();
    cursor = LineSave(fx, AUDIO_EXEC_AUX_LEFT, fx->writePosition, cursor);
    // The right channel is part of the mono sum by now, and its buffer is needed empty to gather
    // the output of the sections.
    audio_exec_clear(AUDIO_EXEC_AUX_RIGHT, kBlockBytes);
    cursor = Issue(cursor);
    uint32_t in = AUDIO_EXEC_LOAD;
    uint32_t out = AUDIO_EXEC_DECODE;
    bool hasPrevious = false;
    int64_t previousOutput = 0;
    // Table order matters: in gSynthGameReverb the second section reads at 160, where the first
    // has just saved its output.
    for (int32_t i = 0; i < fx->sectionCount; i++) {
        ReverbSection* section = &fx->sections[i];
        const int64_t inputPosition = static_cast<int64_t>(fx->writePosition) - section->input;
        if (hasPrevious && inputPosition == previousOutput) {
            std::swap(in, out);
        } else {
            cursor = LineLoad(fx, in, inputPosition, kBlock, cursor);
        }
        cursor = RunSection(fx, section, in, out, cursor);
        previousOutput = static_cast<int64_t>(fx->writePosition) + section->output;
        hasPrevious = true;
    }
    if (fx->length != 0) {
        fx->writePosition += kBlock;
        // On a line of 6400 the position goes from 6256 to 6440 and so to 40. A position equal to
        // the length is kept, as in Wrap.
        if (fx->writePosition > fx->length) {
            fx->writePosition -= fx->length;
        }
    }
    // Both channels get the same reverb; this also overwrites the mono input still lying in the
    // left buffer.
    audio_exec_move(AUDIO_EXEC_AUX_RIGHT, AUDIO_EXEC_AUX_LEFT, kBlockBytes);
    return Issue(cursor);
}

SynthCommandCursor synth_main_pull(uint32_t blockStart, SynthCommandCursor cursor) {
    // Comes before the bus is pulled, so anything that rendering the voices adds to the main pair
    // is kept and the auxiliary pair is mixed on top.
    audio_exec_clear(AUDIO_EXEC_MAIN_LEFT, 2 * kBlockBytes);
    cursor = Issue(cursor);
    cursor = synth_get()->busPull(blockStart, cursor);
    cursor = Mix(kUnityGain, AUDIO_EXEC_AUX_LEFT, AUDIO_EXEC_MAIN_LEFT, cursor);
    cursor = Mix(kUnityGain, AUDIO_EXEC_AUX_RIGHT, AUDIO_EXEC_MAIN_RIGHT, cursor);
    audio_exec_interleave();
    // Always writes a full block of 736 bytes, even when fewer samples are left in the frame, so
    // output has to have room for 184 stereo frames.
    audio_exec_save_buffer(AUDIO_EXEC_LOAD, synth_get()->output, 2 * kBlockBytes);
    return Issue(cursor, 2);
}
