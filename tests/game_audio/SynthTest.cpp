// The synthesizer driver, its voices and buses, rendering wave tables made by the
// extractor's ADPCM encoder into PCM frames.
#include "AudioScene.h"

#include "core1/audiolib/pvoice.h"
#include "core1/audiolib/synthfx.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace synth_test {

namespace {

using audiotest::SynthScene;

// With SYNTH_BLOCK_SAMPLES at 184, one frame is four whole blocks. The goldens at the end depend
// on that: four frames must give 16 entries.
constexpr int32_t kFrame = 736;
constexpr int32_t kBlock = SYNTH_BLOCK_SAMPLES;

// A client's return value is the delay to its next run in microseconds. Ten seconds is about
// 220,030 samples, far past what these tests render, so this client runs once and from then on
// just keeps the synthesizer rendering.
int32_t Idle() {
    return 10'000'000;
}

// A sine of period 32 looping for ever over all its 1024 samples.
std::unique_ptr<audiotest::Wave> LoopingSine(double amplitude = 16000) {
    // The 1024 samples hold exactly 32 periods, so the jump from the end back to sample 0 leaves
    // no step in the wave.
    return audiotest::EncodeWave(audiotest::Sine(32, 1024, amplitude), 0, 1024, -1);
}

// The result is interleaved stereo, left first: each frame adds 2 x 736 values. Rendering moves
// the scene's clock on, so a second call continues where the first stopped.
std::vector<int16_t> RenderFrames(SynthScene& scene, int32_t frames) {
    std::vector<int16_t> all;
    for (int32_t i = 0; i < frames; i++) {
        const std::vector<int16_t> frame = scene.Render(kFrame);
        all.insert(all.end(), frame.begin(), frame.end());
    }
    return all;
}

bool Silent(const std::vector<int16_t>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
}

TEST(Synth, AnAudioHeapTooSmallIsAClearErrorAndTheFramesStaySilent) {
    for (const int32_t heapBytes : { 512, 8192, 20000 }) {
        // The capture has to exist before the scene, because the error is logged while the scene
        // is being built.
        qztest::LogCapture log;
        SynthScene scene(SYNTH_FX_CUSTOM, 24, heapBytes);
        EXPECT_FALSE(scene.Installed()) << heapBytes;
        EXPECT_EQ(synth_get(), nullptr);
        EXPECT_TRUE(log.Contains("[Audio] the audio heap has no room for the synthesizer")) << log.Text();
        // A client is added even here, so the silence checked below comes from the failed setup
        // and not from the absence of a client.
        scene.AddClient(Idle);
        SynthVoice voice {};
        const SynthVoiceConfig config { 5, 0, 0 };
        // With no synthesizer installed the allocation answers 0 and the voice stays empty; the
        // volume call after it must tolerate such a voice.
        EXPECT_EQ(synth_voice_alloc(&voice, &config), 0);
        synth_voice_set_volume(&voice, 100, 0);
        // Starting from -1 shows that the render really reported a count of 0 and did not just
        // leave the variable alone.
        int32_t commands = -1;
        EXPECT_TRUE(Silent(scene.Render(kFrame, &commands)));
        EXPECT_EQ(commands, 0);
    }
}

TEST(Synth, WithoutAClientNothingIsRendered) {
    SynthScene scene;
    ASSERT_TRUE(scene.Installed());
    int32_t commands = -1;
    scene.Render(kFrame, &commands);
    EXPECT_EQ(commands, 0);
    // The clock stands still too: a frame without a client does not count as time passed.
    EXPECT_EQ(scene.Synth().currentSample, 0u);
}

TEST(Synth, AClientRunsInTheFirstFrameThatReachesItsDueTimeOnA16SampleBase) {
    SynthScene scene;
    std::vector<uint32_t> bases;
    scene.AddClient([&] {
        bases.push_back(synth_get()->updateTimeBase);
        return 50'000; // 1100 samples at 22003 Hz
    });
    int32_t commands = 0;
    scene.Render(kFrame, &commands);
    EXPECT_EQ(bases, (std::vector<uint32_t> { 0 }));
    EXPECT_GT(commands, 0);
    scene.Render(kFrame);
    // The second run is due at sample 1100, inside the frame covering 736 to 1471. Its time base
    // is rounded down to a multiple of 16: 1100 = 68 x 16 + 12 gives 1088.
    EXPECT_EQ(bases, (std::vector<uint32_t> { 0, 1088 }));
    scene.Render(kFrame);
    // The delay is added to the unrounded due time: 1100 + 1100 = 2200, which rounds down to 2192.
    // Adding it to the rounded base would give 2188 and so 2176, and the error would grow with
    // each run.
    EXPECT_EQ(bases, (std::vector<uint32_t> { 0, 1088, 2200 & ~15u }));
}

// A delay of 0 makes the client due again at the same sample, so time would not advance. The cap
// of 4096 runs breaks the loop, and the frame is still rendered and the case logged.
TEST(Synth, AClientThatAlwaysAsksToRunAgainAtOnceCannotHoldTheFrame) {
    qztest::LogCapture log;
    SynthScene scene;
    int32_t runs = 0;
    scene.AddClient([&] {
        runs++;
        return 0;
    });
    int32_t commands = 0;
    scene.Render(kFrame, &commands);
    EXPECT_EQ(runs, 4096);
    EXPECT_GT(commands, 0);
    EXPECT_TRUE(log.Contains("asked to run 4096 times in one frame"));
}

TEST(Synth, TheSoundPlayerRunsFirstThenSequencePlayersInSlotOrder) {
    SynthScene scene;
    std::vector<char> order;
    scene.AddClient([&] {
        order.push_back('a');
        return 1'000'000;
    });
    scene.AddClient([&] {
        order.push_back('b');
        return 1'000'000;
    });
    // The sound player's client is registered last, yet must come first in the order. All three
    // are due at sample 0, so the order shows the rank of the clients and not their due times.
    audiotest::TestClient sound;
    sound.run = [&] {
        order.push_back('s');
        return 1'000'000;
    };
    sound.client.argument = &sound;
    // The handler is a plain function pointer and can't capture, so it finds its object through
    // the argument set just above. That object must stay alive while the scene renders.
    sound.client.handler = [](void* argument) { return static_cast<audiotest::TestClient*>(argument)->run(); };
    synth_sound_client_add(&sound.client);
    scene.Render(kFrame);
    EXPECT_EQ(order, (std::vector<char> { 's', 'a', 'b' }));
}

TEST(Synth, VoicesAreStolenFromTheLastOwnerOfLowestPriorityAndNeverTwice) {
    // The pool has two physical voices, so the first two allocations empty it and each later one
    // must steal or fail.
    SynthScene scene(SYNTH_FX_NONE, 2);
    SynthVoice voices[5] {};
    const SynthVoiceConfig normal { 5, 0, 0 };
    const SynthVoiceConfig low { 3, 0, 0 };
    const SynthVoiceConfig high { 10, 0, 0 };
    EXPECT_EQ(synth_voice_alloc(&voices[0], &normal), 1);
    EXPECT_EQ(synth_voice_alloc(&voices[1], &normal), 1);
    // Priority 3 is below both owners' 5, so nothing may be stolen. Equal priority is enough, as
    // the next allocation shows.
    EXPECT_EQ(synth_voice_alloc(&voices[2], &low), 0);
    PhysVoice* first = voices[0].pvoice;
    EXPECT_EQ(synth_voice_alloc(&voices[2], &normal), 1);
    EXPECT_EQ(voices[2].pvoice, first);
    EXPECT_EQ(voices[0].pvoice, nullptr);
    // The stolen physical voice goes to its new owner at once, but first has to finish with the
    // old sound: a volume change is queued, then a stop once the delay is over. Nothing has been
    // rendered, so the time base is 0 and the stop's time equals the delay itself.
    EXPECT_EQ(first->stealDelay, SYNTH_STEAL_DELAY);
    ASSERT_NE(first->updateHead, nullptr);
    EXPECT_EQ(first->updateHead->kind, VOICE_UPDATE_VOLUME);
    EXPECT_EQ(first->updateTail->kind, VOICE_UPDATE_STOP);
    EXPECT_EQ(first->updateTail->time, static_cast<uint32_t>(SYNTH_STEAL_DELAY));
    // The voice now held by voices[2] has the lower priority of 5 but is still in its steal delay,
    // so voices[1] loses its own instead.
    EXPECT_EQ(synth_voice_alloc(&voices[3], &high), 1);
    EXPECT_EQ(voices[1].pvoice, nullptr);
    // Both physical voices are now in their steal delay, so even priority 10 gets nothing.
    EXPECT_EQ(synth_voice_alloc(&voices[4], &high), 0);
    // Updates of a stolen voice's new owner wait out the steal delay.
    synth_voice_set_pan(&voices[2], 10);
    EXPECT_EQ(first->updateTail->time, static_cast<uint32_t>(SYNTH_STEAL_DELAY));
    // Operations on a voice without a physical voice do nothing.
    synth_voice_stop(&voices[4]);
    synth_voice_free(&voices[4]);
}

TEST(Synth, AFreedVoiceIsReusedFirstAndAStolenOneOnlyAfterItsDelay) {
    SynthScene scene(SYNTH_FX_NONE, 2);
    // The steal delay runs down as frames are rendered, and a frame without a client renders
    // nothing.
    scene.AddClient(Idle);
    SynthVoice a {};
    SynthVoice b {};
    SynthVoice c {};
    const SynthVoiceConfig config { 5, 0, 0 };
    synth_voice_alloc(&a, &config);
    synth_voice_alloc(&b, &config);
    PhysVoice* freed = b.pvoice;
    synth_voice_free(&b);
    EXPECT_EQ(synth_voice_alloc(&c, &config), 1);
    EXPECT_EQ(c.pvoice, freed);
    SynthVoice d {};
    // Voices a and c hold the whole pool at the same priority, so this allocation has to take a
    // voice from one of them.
    synth_voice_alloc(&d, &config); // steals
    PhysVoice* stolen = d.pvoice;
    synth_voice_free(&d);
    // Freeing a stolen voice does not cut its delay short; the frame rendered next has to use it
    // up.
    EXPECT_EQ(stolen->stealDelay, SYNTH_STEAL_DELAY);
    scene.Render(kFrame);
    EXPECT_EQ(stolen->stealDelay, 0);
    SynthVoice e {};
    EXPECT_EQ(synth_voice_alloc(&e, &config), 1);
    EXPECT_EQ(e.pvoice, stolen);
}

// Renders one block of the voice alone; answers whether it reached the main bus.
bool RenderBlockAudibly(PhysVoice* voice, uint32_t blockStart) {
    // Clears four adjacent block-sized buffers of 16-bit samples, beginning with the left main
    // bus. Rendering adds to what is there, so sound left by an earlier call would otherwise count
    // as audible.
    audio_exec_clear(AUDIO_EXEC_MAIN_LEFT, 4 * kBlock * 2);
    pvoice_render(voice, blockStart, 0);
    for (uint32_t i = 0; i < kBlock; i++) {
        // Addresses are in bytes, hence the step of 2 per sample. Only the left channel is read,
        // so the voice must not be panned fully right.
        if (audio_exec_sample(AUDIO_EXEC_MAIN_LEFT + 2 * i) != 0) {
            return true;
        }
    }
    return false;
}

TEST(Synth, AnUpdateAppliesAtTheNearestBlockBoundary) {
    const auto wave = LoopingSine();
    // Offset 91 puts the start at sample 459, nearer to the boundary at 368 than to the one at
    // 552, so the first block already sounds. Offset 92 is exactly half a block and goes to the
    // later boundary.
    for (const auto& [offset, audibleFirst] : { std::pair { 91u, true }, std::pair { 92u, false } }) {
        SynthScene scene;
        scene.Synth().updateTimeBase = 2 * kBlock + offset;
        SynthVoice& voice = scene.Play(&wave->table, 1.0f, 30000, 0, 0);
        PhysVoice* pvoice = voice.pvoice;
        // The voice is rendered directly, without a client or a frame. The two blocks must be
        // rendered in rising order, as the voice keeps its queue and position between calls.
        EXPECT_EQ(RenderBlockAudibly(pvoice, 2 * kBlock), audibleFirst) << offset;
        EXPECT_TRUE(RenderBlockAudibly(pvoice, 3 * kBlock)) << offset;
    }
}

TEST(Synth, AVolumeChangeAtTheStartsBoundaryRampsInTheFirstRenderedBlock) {
    const auto wave = LoopingSine();
    SynthScene scene;
    SynthVoice& voice = scene.Play(&wave->table, 1.0f, 1000, 0, 0);
    // Both updates fall on time 0: the start at volume 1000 and the ramp to 20000. The ramp must
    // begin from the start's volume within the same block, neither lost nor put off to the next.
    synth_voice_set_volume(&voice, 20000, 100'000);
    PhysVoice* pvoice = voice.pvoice;
    pvoice_render(pvoice, 0, 0);
    EXPECT_EQ(pvoice->volume, 20000);
    EXPECT_EQ(pvoice->envState->targetLeft, (gPanTable[0] * 20000) >> 15);
    // The running volume carries 16 fraction bits, so 1000 x 65536 is the starting level. Being
    // above it after one block proves the ramp has begun.
    EXPECT_GT(pvoice->envState->volumeLeft, 1000 * 65536);
    // The 2200 samples fall just short of 12 blocks of 184, so the ramp is stretched to 2208.
    EXPECT_EQ(pvoice->rampLength, 2208); // 100 ms: 2208 samples on whole blocks
}

TEST(Synth, APitchAboveTheLimitPlaysAtTheLimitAndIsStoredAsPlayed) {
    const auto wave = LoopingSine();
    for (const auto& [requested, played] :
         { std::pair { 2.5f, 65534.0 / 32768 }, std::pair { 1.0f, 1.0 }, std::pair { 0.75f, 0.75 } }) {
        SynthScene scene;
        scene.AddClient(Idle);
        SynthVoice& voice = scene.Play(&wave->table, requested, 30000, 0, 0);
        const std::vector<int16_t> left = audiotest::Channel(RenderFrames(scene, 7), 0);
        // Skips the first frame, where the sound starts, and takes 4096 samples. Seven frames give
        // 5152 per channel, enough for the end at 4832.
        const std::vector<int16_t> window(left.begin() + 736, left.begin() + 736 + 4096);
        // Frequencies are in cycles per sample. A pitch of 2.5 is held to 65534 / 32768 = 1.99994,
        // so the peak lies near 0.0625 and not at 0.078.
        const double expected = played / 32;
        EXPECT_NEAR(audiotest::PeakFrequency(window, expected * 0.8, expected * 1.2), expected, 1.0 / 4096)
            << requested;
        EXPECT_EQ(voice.pvoice->pitch, static_cast<float>(played)) << requested;
    }
}

TEST(Synth, CentsOfAnOctaveGiveTheRatiosTheVoicesPlay) {
    // The expected ratios are slightly off the true 2 and 0.5, and the tolerances are tight enough
    // to reject those: 2 is 0.00006 away where 0.00001 is allowed.
    EXPECT_NEAR(audio_cents_to_ratio(1200), 2.00006, 1e-5);
    EXPECT_NEAR(audio_cents_to_ratio(-1200), 0.500007, 1e-6);
}

TEST(Synth, APanTakesTheLeftGainFromItsEntryAndTheRightFromEntry127MinusIt) {
    const auto wave = LoopingSine(20000);
    double fullLeft = 0;
    // Pan 0 has to come first, since its left level is the reference for the other two.
    for (const uint8_t pan : { 0, 64, 127 }) {
        SynthScene scene;
        scene.AddClient(Idle);
        scene.Play(&wave->table, 1.0f, 32767, pan, 0);
        const std::vector<int16_t> frames = RenderFrames(scene, 3);
        const double left = audiotest::Rms(audiotest::Channel(frames, 0));
        const double right = audiotest::Rms(audiotest::Channel(frames, 1));
        if (pan == 0) {
            fullLeft = left;
            EXPECT_EQ(right, 0.0);
        } else if (pan == 64) {
            // At 64 the channels differ a little: left uses entry 64, 23026, and right uses entry
            // 127 - 64 = 63, 23313.
            EXPECT_NEAR(left / fullLeft, 23026.0 / 32767, 2e-3);
            EXPECT_NEAR(right / fullLeft, 23313.0 / 32767, 2e-3);
        } else {
            EXPECT_EQ(left, 0.0);
            EXPECT_NEAR(right / fullLeft, 1.0, 2e-3);
        }
    }
}

// The voice's decoded samples at unity pitch, block by block.
std::vector<int16_t> DecodedBlocks(const BankWaveTable* table, int32_t blocks) {
    SynthScene scene;
    SynthVoice& voice = scene.Play(table, 1.0f, 100, 0, 0, true);
    std::vector<int16_t> decoded;
    for (int32_t block = 0; block < blocks; block++) {
        pvoice_render(voice.pvoice, static_cast<uint32_t>(block * kBlock), 0);
        for (uint32_t i = 0; i < kBlock; i++) {
            // Address 0 holds the voice's samples before its volume is applied, which is why they
            // can equal the decoded wave exactly although the voice plays at volume 100.
            decoded.push_back(audio_exec_sample(2 * i));
        }
    }
    return decoded;
}

// Joins half-open ranges of the decoded wave, end excluded, to spell out the order in which a loop
// should play them.
std::vector<int16_t> Splice(const std::vector<int16_t>& decoded,
                            std::initializer_list<std::pair<size_t, size_t>> runs) {
    std::vector<int16_t> out;
    for (const auto& [begin, end] : runs) {
        out.insert(out.end(), decoded.begin() + static_cast<std::ptrdiff_t>(begin),
                   decoded.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return out;
}

TEST(Synth, ALoopCountOfTwoPlaysTheLoopTwiceMoreThenRunsToTheEndAndSilence) {
    std::vector<int16_t> samples = audiotest::Sine(23.7, 400, 9000);
    const std::vector<int16_t> other = audiotest::Sine(7.3, 400, 6000);
    for (size_t i = 0; i < samples.size(); i++) {
        // The peaks add up to at most 15000, so the sum fits 16 bits.
        samples[i] = static_cast<int16_t>(samples[i] + other[i]);
    }
    const auto wave = audiotest::EncodeWave(samples, 100, 228, 2);
    const std::vector<int16_t> played = DecodedBlocks(&wave->table, 5);
    // The first pass runs through the loop's end, then come two more passes of 128 samples and the
    // tail: 228 + 128 + 128 + 172 = 656. Five blocks are 920 samples, so the last 264 must be
    // zeros.
    std::vector<int16_t> expected = Splice(wave->decoded, { { 0, 228 }, { 100, 228 }, { 100, 228 }, { 228, 400 } });
    expected.resize(played.size(), 0);
    for (size_t i = 0; i < played.size(); i++) {
        ASSERT_EQ(played[i], expected[i]) << i;
    }
}

TEST(Synth, ALoopCountOfMinusOneLoopsForEver) {
    const auto wave = audiotest::EncodeWave(audiotest::Sine(19.1, 300, 12000), 40, 200, -1);
    const std::vector<int16_t> played = DecodedBlocks(&wave->table, 12);
    for (size_t i = 0; i < played.size(); i++) {
        // The loop covers samples 40 to 199, 160 in all. Position 200 maps back to 40, and so does
        // 360.
        const size_t source = i < 200 ? i : 40 + (i - 200) % 160;
        ASSERT_EQ(played[i], wave->decoded[source]) << i;
    }
}

TEST(Synth, ALoopOutsideTheSamplesIsPlayedThrough) {
    // The loop's end at 500 lies beyond the 160 samples, so the loop is ignored despite its
    // endless count: the wave plays once and the rest of the two blocks is silent.
    auto wave = audiotest::EncodeWave(audiotest::Sine(19.1, 160, 12000), 100, 500, -1);
    const std::vector<int16_t> played = DecodedBlocks(&wave->table, 2);
    std::vector<int16_t> expected = wave->decoded;
    expected.resize(played.size(), 0);
    EXPECT_EQ(played, expected);
}

TEST(Synth, FrameSizesOffTheBlockEndWithinTheFrame) {
    const auto wave = LoopingSine();
    SynthScene scene;
    scene.AddClient(Idle);
    scene.Play(&wave->table, 1.0f, 30000, 64, 0);
    int32_t commands = 0;
    // 200 samples are one block and 16 more. The output is cut to 200 stereo pairs and the clock
    // advances by 200, not by the two whole blocks needed to cover them.
    const std::vector<int16_t> frame = scene.Render(200, &commands);
    EXPECT_EQ(frame.size(), 400u);
    EXPECT_FALSE(Silent(frame));
    EXPECT_EQ(scene.Synth().currentSample, 200u);
}

// Level over both channels of a looping sine. An fxmix of 0 sends the voice dry; at 127 nothing of
// the dry signal is left, so the result is the effect's output alone.
double RenderedRms(uint8_t effectType, uint8_t fxmix, const int32_t* custom = nullptr) {
    const auto wave = LoopingSine();
    SynthScene scene(effectType, 24, 0x42000, 256, custom);
    // ASSERT_TRUE can't be used here, because it returns without a value and this function has to
    // return a double.
    EXPECT_TRUE(scene.Installed());
    scene.AddClient(Idle);
    scene.Play(&wave->table, 1.0f, 30000, 30, fxmix);
    return audiotest::Rms(RenderFrames(scene, 4));
}

TEST(SynthBuses, WithoutAnEffectTheWetSendReachesTheMainBusUnprocessed) {
    EXPECT_NEAR(RenderedRms(SYNTH_FX_NONE, 127) / RenderedRms(SYNTH_FX_NONE, 0), 1.0, 0.01);
}

TEST(SynthBuses, AnUnknownEffectTypeHasNoSectionsAndItsWetSignalIsSilence) {
    EXPECT_EQ(RenderedRms(7, 127), 0.0);
    SynthScene scene(7);
    ASSERT_TRUE(scene.Installed());
    // The effect object still exists for an unknown type; it merely has no sections to produce
    // sound.
    EXPECT_EQ(scene.Synth().auxBus.effect->sectionCount, 0);
}

TEST(SynthBuses, TheGamesReverbModulatesOnlyItsLastSectionAndFiltersAllButTheFirst) {
    SynthScene scene(SYNTH_FX_CUSTOM);
    ASSERT_TRUE(scene.Installed());
    const ReverbEffect* fx = scene.Synth().auxBus.effect;
    ASSERT_EQ(fx->sectionCount, 6);
    EXPECT_EQ(fx->length, 6400u);
    for (int32_t i = 0; i < 6; i++) {
        EXPECT_EQ(fx->sections[i].modulator != nullptr, i == 5) << i;
        EXPECT_EQ(fx->sections[i].lowpass != nullptr, i != 0) << i;
    }
    // The gain is 16384 - 8832 = 7552.
    EXPECT_EQ(fx->sections[5].lowpass->gain, 0x4000 - 17664 / 2);
    const double wet = RenderedRms(SYNTH_FX_CUSTOM, 127);
    EXPECT_GT(wet, 0.0);
    // A level unlike the unprocessed one shows that the signal went through the reverb and was not
    // just passed on.
    EXPECT_NE(wet, RenderedRms(SYNTH_FX_NONE, 127));
}

TEST(SynthBuses, EveryBuiltInReverbRendersWithinItsLine) {
    for (uint8_t type = 1; type <= 5; type++) {
        EXPECT_GT(RenderedRms(type, 100), 0.0) << int(type);
    }
}

TEST(SynthBuses, AWritePositionOnTheLinesEndStaysThereUntilTheNextSave) {
    // clang-format off
    const int32_t table[] = { 1, 4 * kBlock, 0, 400, 0, 0, 16000, 0, 0, 0 };
    // clang-format on
    SynthScene scene(SYNTH_FX_CUSTOM, 24, 0x42000, 256, table);
    scene.AddClient(Idle);
    const ReverbEffect* fx = scene.Synth().auxBus.effect;
    ASSERT_EQ(fx->sectionCount, 1);
    scene.Render(kFrame);
    // The line is 4 x 184 = 736 samples, so one frame fills it exactly. The position rests at 736
    // and is not wrapped to 0 yet.
    EXPECT_EQ(fx->writePosition, 4u * kBlock);
    scene.Render(kBlock);
    // The next save wraps first and then writes one block, giving 184 and not 920.
    EXPECT_EQ(fx->writePosition, static_cast<uint32_t>(kBlock));
}

TEST(SynthBuses, ATableWhoseTapsLeaveItsLineIsRefusedAndSilent) {
    qztest::LogCapture log;
    // clang-format off
    const int32_t table[] = { 1, 1000, 0, 1200, 9000, -9000, 16000, 0, 0, 0 };
    // clang-format on
    EXPECT_EQ(RenderedRms(SYNTH_FX_CUSTOM, 127, table), 0.0);
    EXPECT_TRUE(log.Contains("taps outside its line"));
}

// Per-block sum, sum of squares and FNV-1a hash of the bytes of a fixed scene: three
// voices at different pitches, pans and sends through the game's reverb.
struct BlockGolden {
    int64_t sum;
    // Needs 64 bits: the squares of one block's 368 values run to over 14 billion in the goldens.
    int64_t squares;
    uint32_t hash;
};

std::vector<BlockGolden> SceneGoldens() {
    std::vector<int16_t> mixed = audiotest::Sine(41.3, 2048, 12000);
    const std::vector<int16_t> high = audiotest::Sine(9.7, 2048, 5000);
    for (size_t i = 0; i < mixed.size(); i++) {
        mixed[i] = static_cast<int16_t>(mixed[i] + high[i]);
    }
    const auto a = audiotest::EncodeWave(mixed, 512, 2048, -1);
    const auto b = audiotest::EncodeWave(audiotest::Sine(27.1, 700, 20000));
    SynthScene scene(SYNTH_FX_CUSTOM);
    int run = 0;
    scene.AddClient([&] {
        // The voices start inside the client's first run, so all of them share the time base 0.
        // Later runs, every 40 ms, change nothing but still exercise the scheduling.
        if (run++ == 0) {
            scene.Play(&a->table, 1.3f, 26000, 20, 40);
            scene.Play(&b->table, 0.61f, 30000, 100, 90);
            SynthVoice& third = scene.Play(&a->table, audio_cents_to_ratio(-700), 18000, 64, 127);
            // The third voice's volume falls from 18000 to 4000 over about 1320 samples, so the
            // goldens cover a ramp as well as steady levels.
            synth_voice_set_volume(&third, 4000, 60'000);
        }
        return 40'000;
    });
    std::vector<BlockGolden> goldens;
    const std::vector<int16_t> samples = RenderFrames(scene, 4);
    // Four frames are 5888 values, and 2 x 184 values per block make 16 blocks.
    for (size_t block = 0; block < samples.size() / (2 * kBlock); block++) {
        BlockGolden golden { 0, 0, 2166136261u };
        for (size_t i = 0; i < 2 * kBlock; i++) {
            const int16_t s = samples[block * 2 * kBlock + i];
            golden.sum += s;
            golden.squares += static_cast<int64_t>(s) * s;
            const auto bits = static_cast<uint16_t>(s);
            // The low byte is hashed first by explicit shifts, so the hash does not depend on the
            // host's byte order.
            for (const uint8_t byte : { static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8) }) {
                golden.hash = (golden.hash ^ byte) * 16777619u;
            }
        }
        goldens.push_back(golden);
    }
    return goldens;
}

TEST(SynthGoldens, EveryBlockOfAFixedSceneIsExact) {
    // clang-format off
    const std::vector<BlockGolden> expected = {
        { 77779, 12195634225, 0xB85AD1AFu },  { 68685, 14296458195, 0xB95C73C9u },
        { 30441, 13012133957, 0x72E89810u },  { -18080, 12716590520, 0x96E392E1u },
        { -19145, 13909810009, 0x935BB09Au }, { 23326, 11358274308, 0xA5A929C7u },
        { -17265, 9999748691, 0x77570BA4u },  { -47039, 7334250117, 0x6B8285E3u },
        { -28265, 7668501767, 0xAA382F5Fu },  { 51869, 7089837415, 0x11C4029Cu },
        { 23669, 7629048119, 0x3859B0B8u },   { -61873, 7198999561, 0x8C514B2Bu },
        { -43280, 7360258894, 0xB68B19CDu },  { 70634, 7531546012, 0x62AE58D4u },
        { 61262, 7684591856, 0x8BABC4A2u },   { -48555, 7270213893, 0x37AA288Eu },
    };
    // clang-format on
    const std::vector<BlockGolden> goldens = SceneGoldens();
    // This must stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(goldens.size(), expected.size());
    for (size_t block = 0; block < goldens.size(); block++) {
        // The sum and squares hint at what changed, such as an offset or a level, while the hash
        // also catches reordered or swapped samples that leave both totals alike.
        EXPECT_EQ(goldens[block].sum, expected[block].sum) << block;
        EXPECT_EQ(goldens[block].squares, expected[block].squares) << block;
        EXPECT_EQ(goldens[block].hash, expected[block].hash) << block;
    }
    // A second run from the same start is the same.
    const std::vector<BlockGolden> again = SceneGoldens();
    EXPECT_EQ(again.back().hash, goldens.back().hash);
}

} // namespace

}  // namespace synth_test
