// The audio executor's commands on hand-computable inputs.
#include "AudioScene.h"

#include "Audio/AudioExecutor.h"
#include "factories/qz64/AdpcmCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace executor_test {

namespace {

// Runs audio commands on a sample memory shared by the whole executor and compares the result with
// numbers worked out by hand. Fill writes the input, a command works on byte addresses or
// selectors, and Read fetches the output. The code book, loop state and envelope volumes are set
// by separate calls that must come before the command using them. What a voice carries from block
// to block lies in state structs owned by the caller: the initialise flag starts them afresh, and
// flags of 0 go on from them.
constexpr uint32_t kBlock = AUDIO_EXEC_BLOCK;

void Fill(uint32_t address, const std::vector<int16_t>& samples) {
    for (size_t i = 0; i < samples.size(); i++) {
        // Addresses count bytes and a sample takes two, hence the factor 2.
        audio_exec_set_sample(address + 2 * static_cast<uint32_t>(i), samples[i]);
    }
}

std::vector<int16_t> Read(uint32_t address, uint32_t count) {
    std::vector<int16_t> samples(count);
    for (uint32_t i = 0; i < count; i++) {
        samples[i] = audio_exec_sample(address + 2 * i);
    }
    return samples;
}

class Executor : public testing::Test {
  protected:
    void SetUp() override {
        // The sample memory and the book outlive a test, so both are wiped here. Loop state and
        // volumes are not, and a test that needs them sets its own. The book's size is in bytes:
        // 512 for 256 entries.
        audio_exec_clear(0, AUDIO_EXEC_MEMORY_BYTES);
        static const std::array<int16_t, 256> kZeroBook {};
        audio_exec_load_book(512, kZeroBook.data());
    }
};

TEST_F(Executor, ASelectorNamesTheFirstFixedBufferOfItsHighByteElseSelectorTimes256) {
    // 368 is 0x170, so selector 1 means 368 and not 256. No fixed buffer has the high byte 3, so
    // that selector gives plain 3 * 256 = 768.
    const std::vector<std::pair<uint8_t, uint32_t>> cases = { { 0, 0 },    { 1, 368 },  { 2, 736 },  { 4, 1248 },
                                                              { 6, 1616 }, { 7, 1984 }, { 9, 2352 }, { 3, 768 },
                                                              { 5, 1280 }, { 8, 2048 } };
    for (const auto& [selector, address] : cases) {
        EXPECT_EQ(audio_exec_buffer_address(selector), address) << int(selector);
    }
}

TEST_F(Executor, AnAllZeroBookDecodesEachNibbleShiftedByTheScaleInSixteenBits) {
    struct Case {
        uint8_t scale;
        uint8_t nibble;
        int16_t sample;
    };
    // Nibbles are signed, so 8 means -8 and 15 means -1. The shift drops what leaves 16 bits
    // rather than clamping: 7 << 13 is 57344, which reads as -8192.
    const std::vector<Case> cases = { { 0, 7, 7 },      { 0, 8, -8 },      { 12, 7, 28672 }, { 12, 8, -32768 },
                                      { 13, 7, -8192 }, { 15, 1, -32768 }, { 4, 15, -16 } };
    for (const Case& c : cases) {
        const uint8_t byte = static_cast<uint8_t>((c.nibble << 4) | c.nibble);
        // One frame, padded to the 8-byte transfer.
        const std::array<uint8_t, 16> frame = {
            static_cast<uint8_t>(c.scale << 4), byte, byte, byte, byte, byte, byte, byte, byte
        };
        audio_exec_load_buffer(frame.data(), 0, 16);
        AdpcmState state {};
        audio_exec_adpcm(AUDIO_EXEC_INIT, &state, 32, 0, 368);
        // A decode writes the 16 history samples first, 32 bytes of them, so new sound starts at
        // 368 + 32 = 400. The initialise flag makes that history silent.
        EXPECT_EQ(Read(368, 16), std::vector<int16_t>(16, 0));
        EXPECT_EQ(Read(400, 16), std::vector<int16_t>(16, c.sample)) << int(c.scale) << " " << int(c.nibble);
        // The last 16 samples are kept as the history for the next decode.
        EXPECT_EQ(std::vector<int16_t>(state.samples, state.samples + 16), std::vector<int16_t>(16, c.sample));
    }
}

TEST_F(Executor, ADecodeOfNoBytesWritesTheHistoryAndKeepsTheState) {
    AdpcmState state {};
    // Distinct values from 100 to 115 would reveal a history written in the wrong order.
    std::iota(state.samples, state.samples + 16, int16_t { 100 });
    const AdpcmState before = state;
    audio_exec_adpcm(0, &state, 0, 0, 368);
    EXPECT_EQ(Read(368, 16), std::vector<int16_t>(before.samples, before.samples + 16));
    EXPECT_TRUE(std::equal(state.samples, state.samples + 16, before.samples));
}

TEST_F(Executor, TheLoopFlagStartsFromTheLoopStateAndInitialiseWinsOverIt) {
    AdpcmState loop {};
    std::fill(loop.samples, loop.samples + 16, int16_t { 77 });
    AdpcmState state {};
    audio_exec_set_loop(&loop);
    audio_exec_adpcm(AUDIO_EXEC_LOOP, &state, 0, 0, 368);
    EXPECT_EQ(Read(368, 16), std::vector<int16_t>(16, 77));
    // The next decode goes on from the loop state.
    EXPECT_EQ(std::vector<int16_t>(state.samples, state.samples + 16), std::vector<int16_t>(16, 77));
    // Both the state and the loop hold 77 by now, so zeros can come from nothing but the
    // initialise flag.
    audio_exec_adpcm(AUDIO_EXEC_INIT | AUDIO_EXEC_LOOP, &state, 0, 0, 368);
    EXPECT_EQ(Read(368, 16), std::vector<int16_t>(16, 0));
}

TEST_F(Executor, DecodesTheExtractorsFramesAsTheExtractorsDecoderDoes) {
    const auto wave = audiotest::EncodeWave(audiotest::Sine(37.5, 160, 20000));
    audio_exec_load_book(static_cast<uint32_t>(wave->bookEntries.size() * 2), wave->bookEntries.data());
    audio_exec_load_buffer(wave->table.base, 0, wave->table.length);
    AdpcmState state {};
    // 160 samples are ten frames and 320 output bytes. The encoded input at address 0 takes 90
    // bytes and so ends well before the output at 368.
    audio_exec_adpcm(AUDIO_EXEC_INIT, &state, 320, 0, 368);
    EXPECT_EQ(Read(400, 160), wave->decoded);
    EXPECT_TRUE(std::equal(state.samples, state.samples + 16, wave->decoded.end() - 16));
}

TEST_F(Executor, ResamplingAtUnityFromPhaseZeroGivesTheFirstFilterRowOnAnImpulse) {
    // At -32768 the impulse turns each filter coefficient into its exact negative, with no
    // rounding loss.
    Fill(400, { -32768 });
    ResamplerState state {};
    // The step is twice the pitch, so 0x8000 moves on by 0x10000, one whole sample. The first
    // output sees just the four silent history samples; the impulse enters at the last tap on the
    // second and leaves after the fifth, which lists the row backwards.
    audio_exec_resample(AUDIO_EXEC_INIT, 0x8000, &state, 400, 0);
    const std::vector<int16_t> out = Read(0, kBlock);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 6),
              (std::vector<int16_t> { 0, 33, -3398, -26285, -3129, 0 }));
    EXPECT_TRUE(std::all_of(out.begin() + 6, out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(state.phase, 0);
}

TEST_F(Executor, ResamplingAtPitchZeroFiltersTheSameFourSamplesAndStaysPut) {
    ResamplerState state { { 1000, 2000, 3000, 4000 }, 0x2400 };
    // A step of 0 keeps the filter on the history, so the input at 400 plays no part.
    audio_exec_resample(0, 0, &state, 400, 0);
    const std::vector<int16_t> out = Read(0, kBlock);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](int16_t s) { return s == out[0]; }));
    // Row 9 (phase 0x2400 >> 10) over the history.
    EXPECT_EQ(out[0], ((1233 * 1000 + 0x4000) >> 15) + ((25291 * 2000 + 0x4000) >> 15) +
                          ((6347 * 3000 + 0x4000) >> 15) + ((-118 * 4000 + 0x4000) >> 15));
    EXPECT_EQ(std::vector<int16_t>(state.history, state.history + 4),
              (std::vector<int16_t> { 1000, 2000, 3000, 4000 }));
    EXPECT_EQ(state.phase, 0x2400);
}

TEST_F(Executor, ResamplingAtDoubleSpeedReadsTwoSamplesPerOutput) {
    std::vector<int16_t> ramp(400);
    std::iota(ramp.begin(), ramp.end(), int16_t { 0 });
    Fill(400, ramp);
    ResamplerState state {};
    audio_exec_resample(AUDIO_EXEC_INIT, 0xFFFF, &state, 400, 0);
    // Step 0x1FFFE: the read position moves 367 samples and the phase ends one step short.
    EXPECT_EQ(state.phase, static_cast<uint16_t>(0x10000 - kBlock * 2));
    // The read position starts at the four history samples, so after 367 samples it stands on ramp
    // value 367 - 4 = 363.
    EXPECT_EQ(state.history[0], 363);
}

TEST_F(Executor, AnEnvelopeRampThatWouldOvershootLandsOnItsTargetAtTheBlocksEnd) {
    Fill(0, std::vector<int16_t>(kBlock, 32767));
    // A rate covers 8 samples, so this one would add about 4096 per sample and pass 184 at once.
    // The ramp is spread over the block instead: 184 / 184 = 1 per sample.
    audio_exec_set_volume(AUDIO_EXEC_VOL_LEFT, 184, 32767, 0);
    audio_exec_set_volume(AUDIO_EXEC_VOL_START_GAINS, 0, 32767, 0);
    audio_exec_set_volume(AUDIO_EXEC_VOL_RIGHT, 184, 32767, 0);
    EnvMixerState state {};
    audio_exec_envmixer(AUDIO_EXEC_INIT, &state, 0);
    // Volumes are held with 16 fraction bits, hence the factor 65536. The step drops to 0 on
    // arrival, so the next block holds the level.
    EXPECT_EQ(state.volumeLeft, 184 * 65536);
    EXPECT_EQ(state.stepLeft, 0);
    EXPECT_EQ(state.volumeRight, 184 * 65536);
    // The 184th step (sample 182, as pairs are visited swapped) plays at the target.
    EXPECT_EQ(audio_exec_sample(AUDIO_EXEC_MAIN_LEFT + 2 * 182), (184 * 32767) >> 15);
    // Volume 183 gives 182 after the shift. On the first step the volume is 1, and 32767 >> 15 is
    // 0, so silence there is rounding.
    EXPECT_EQ(audio_exec_sample(AUDIO_EXEC_MAIN_LEFT + 2 * 183), (183 * 32767) >> 15);
    // Step 0 went first, on sample 1.
    EXPECT_EQ(audio_exec_sample(AUDIO_EXEC_MAIN_LEFT + 2 * 1), 0);
    // The last start gain feeds the auxiliary bus and was set to 0.
    EXPECT_EQ(audio_exec_sample(AUDIO_EXEC_AUX_LEFT + 2 * 182), 0);
}

TEST_F(Executor, ASlowEnvelopeRampKeepsItsRateAndGoesOnFromItsState) {
    audio_exec_set_volume(AUDIO_EXEC_VOL_LEFT, 1000, 0, 16384); // 0.25 per 8 samples
    audio_exec_set_volume(AUDIO_EXEC_VOL_START_GAINS, 0, 32767, 32767);
    audio_exec_set_volume(AUDIO_EXEC_VOL_RIGHT, 0, 0, 0);
    EnvMixerState state {};
    audio_exec_envmixer(AUDIO_EXEC_INIT, &state, 0);
    EXPECT_EQ(state.stepLeft, 16384 >> 3);
    // 16384 >> 3 is 2048 per sample, and 184 * 2048 / 65536 is a volume of 5.75, far below the
    // target of 1000, so the rate stays as given.
    EXPECT_EQ(state.volumeLeft, 184 * (16384 >> 3));
    EXPECT_EQ(state.stepRight, 0);
    // Without the initialise flag the ramp goes on from the saved state, so a second block doubles
    // the volume to 11.5.
    audio_exec_envmixer(0, &state, 0);
    EXPECT_EQ(state.volumeLeft, 2 * 184 * (16384 >> 3));
}

TEST_F(Executor, MixScalesTheOutputAndAddsTheGainedInput) {
    struct Case {
        int16_t out;
        int16_t in;
        int16_t gain;
        int16_t result;
    };
    // The old output is scaled by 32767 / 32768 and rounded: 1000 stays 1000, but 32767 drops to
    // 32766. A gain of -32768 is exactly -1, so 100 and 200 give -100. Sums too large are clamped,
    // as two full-scale inputs show.
    const std::vector<Case> cases = {
        { 100, 200, -32768, -100 },   { -32768, 1, -32768, -32768 },  { 32767, -1, -32768, 32767 },
        { 32767, 0, 32767, 32766 },   { 1000, 0, 32767, 1000 },       { -32768, 0, 32767, -32767 },
        { 0, 32767, 16384, 16384 },   { 32767, 32767, 32767, 32767 }, { 0, -32768, 32767, -32767 },
        { 0, -32767, 32767, -32766 },
    };
    for (const Case& c : cases) {
        Fill(0, std::vector<int16_t>(kBlock, c.in));
        Fill(368, std::vector<int16_t>(kBlock, c.out));
        audio_exec_mix(c.gain, 0, 368);
        EXPECT_EQ(Read(368, kBlock), std::vector<int16_t>(kBlock, c.result)) << c.out << " " << c.in << " " << c.gain;
    }
}

TEST_F(Executor, ThePoleFilterFeedsBackCoefficientEightAndKeepsItsLastOutput) {
    std::array<int16_t, 16> coefficients {};
    // Feedback is in units of 1/16384, so 8192 halves the previous output. It sits at index 8, the
    // first entry synth_lowpass_init fills with a share of the cutoff.
    coefficients[8] = 8192;
    audio_exec_load_book(32, coefficients.data());
    std::vector<int16_t> impulse(kBlock, 0);
    impulse[0] = 16384;
    Fill(368, impulse);
    // The 999 must be ignored under the initialise flag, or the first output would not be 16384.
    int16_t state = 999;
    audio_exec_pole_filter(AUDIO_EXEC_INIT, 16384, 1, &state);
    EXPECT_EQ(Read(368, 4), (std::vector<int16_t> { 16384, 8192, 4096, 2048 }));
    EXPECT_EQ(state, 0);
    Fill(368, std::vector<int16_t>(kBlock, 0));
    // With silent input the output is the saved value halved again and again, which proves that
    // the state is read.
    state = 4000;
    audio_exec_pole_filter(0, 16384, 1, &state);
    EXPECT_EQ(Read(368, 2), (std::vector<int16_t> { 2000, 1000 }));
}

TEST_F(Executor, InterleaveWritesMainLeftAndRightAsStereoFrames) {
    std::vector<int16_t> left(kBlock);
    std::vector<int16_t> right(kBlock);
    // Left runs from 1 to 184 and right from -500 to -317. The ranges never meet, so swapped
    // channels would show.
    std::iota(left.begin(), left.end(), int16_t { 1 });
    std::iota(right.begin(), right.end(), int16_t { -500 });
    Fill(AUDIO_EXEC_MAIN_LEFT, left);
    Fill(AUDIO_EXEC_MAIN_RIGHT, right);
    audio_exec_interleave();
    const std::vector<int16_t> frames = Read(0, 2 * kBlock);
    EXPECT_EQ(audiotest::Channel(frames, 0), left);
    EXPECT_EQ(audiotest::Channel(frames, 1), right);
}

TEST_F(Executor, RangesPastTheSampleMemoryAreClippedAndReadAsZero) {
    std::array<uint8_t, 64> bytes;
    bytes.fill(0xAB);
    // Just the last 4 of these 64 bytes fit, and the rest must be dropped instead of wrapping to
    // address 0.
    audio_exec_load_buffer(bytes.data(), AUDIO_EXEC_MEMORY_BYTES - 4, 64);
    EXPECT_EQ(static_cast<uint16_t>(audio_exec_sample(AUDIO_EXEC_MEMORY_BYTES - 2)), 0xABAB);
    EXPECT_EQ(audio_exec_sample(AUDIO_EXEC_MEMORY_BYTES), 0);
    std::array<uint8_t, 16> saved;
    saved.fill(0x11);
    audio_exec_save_buffer(AUDIO_EXEC_MEMORY_BYTES - 4, saved.data(), 16);
    EXPECT_EQ(saved[0], 0xAB);
    // The target was filled with 0x11, so a 0 here proves that the part past the end is written as
    // zeros and not skipped.
    EXPECT_EQ(saved[4], 0);
    // The clear wipes the last sample, which held 0xABAB; the move and the resample then run close
    // to the ends of the memory.
    audio_exec_clear(AUDIO_EXEC_MEMORY_BYTES - 2, 4096);
    audio_exec_move(0, AUDIO_EXEC_MEMORY_BYTES - 16, 4096);
    ResamplerState state {};
    audio_exec_resample(AUDIO_EXEC_INIT, 0x8000, &state, 2, 11);
    EXPECT_EQ(audio_exec_sample(AUDIO_EXEC_MEMORY_BYTES - 2), 0);
}

} // namespace

}  // namespace executor_test
