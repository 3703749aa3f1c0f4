// The synthesizer's cost: one 736-sample frame of 24 looping voices through the game's
// reverb on one core (reported as a multiple of real time at 22,003 Hz); the audio
// thread's whole frame over banks built from an archive; and the executor's decode,
// resample and envelope mix per 184-sample block.
#include "game_audio/AudioScene.h"
#include "game_audio/PlayerBank.h"
#include "game_audio/SequenceBytes.h"

#include "Audio/AudioExecutor.h"
#include "core1/audio.h"
#include "core1/audiolib/seqplayer.h"
#include "core1/audiolib/sndplayer.h"
#include "core1/audiolib/synthfx.h"
#include "core1/audiomgr.h"
#include "corran/utils/DmaRegion.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kFrame = 736;
constexpr double kOutputRate = 22003.0;
constexpr int32_t kBlock = AUDIO_EXEC_BLOCK;

void BM_SynthFrame24VoicesReverb(benchmark::State& state) {
    std::vector<int16_t> samples = audiotest::Sine(41.3, 4096, 12000);
    const std::vector<int16_t> high = audiotest::Sine(9.7, 4096, 5000);
    // high is indexed up to the size of samples, so both waves must be made with the same length,
    // here 4096.
    for (size_t i = 0; i < samples.size(); i++) {
        samples[i] = static_cast<int16_t>(samples[i] + high[i]);
    }
    // Encoded as a looping wave, so the voices keep sounding however many iterations the library
    // decides to run.
    const auto wave = audiotest::EncodeWave(samples, 1024, 4096, -1);
    audiotest::SynthScene scene(SYNTH_FX_CUSTOM);
    scene.AddClient([] { return 10'000'000; });
    for (int32_t v = 0; v < 24; v++) {
        // Every voice gets its own settings: the last one has 0.5 + 0.06 * 23 = 1.88 as its factor
        // and 115 and 92 as its byte values, which fit uint8_t.
        scene.Play(&wave->table, 0.5f + 0.06f * static_cast<float>(v), 12000, static_cast<uint8_t>(v * 5),
                   static_cast<uint8_t>(v * 4));
    }
    // Two int16_t per output sample, one for each stereo channel.
    std::vector<int16_t> out(2 * kFrame);
    for (auto _ : state) {
        int32_t commands = 0;
        synth_frame_build(0, &commands, out.data(), kFrame);
        benchmark::DoNotOptimize(out.data());
    }
    // One iteration yields 736 / 22003 s, about 33.4 ms of sound. The library multiplies this by
    // the iterations and divides by the time taken, so a frame built in 0.1 ms reads as about 334.
    state.counters["realtime_multiple"] =
        benchmark::Counter(kFrame / kOutputRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SynthFrame24VoicesReverb)->Unit(benchmark::kMicrosecond);

// Voices the synthesizer has given out.
int32_t VoicesInUse() {
    int32_t count = 0;
    // The walk begins at next because allocatedVoices is the list's head inside the synthesizer
    // and not a voice itself.
    for (const AudioListNode* node = synth_get()->allocatedVoices.next; node != nullptr; node = node->next) {
        count++;
    }
    return count;
}

// A running total that is not reset; a benchmark has to take the difference between two readings.
uint64_t sSamplesOut = 0;

// Answers as if the output had nothing left to play, so the backlog is the same for each frame.
uint32_t NothingQueued() {
    return 0;
}

int32_t CountSamples(const int16_t*, uint32_t bytes) {
    // A stereo sample takes four bytes, so 2944 bytes count as 736 samples. The sound itself is
    // dropped.
    sSamplesOut += bytes / 4;
    return 0;
}

// Copies nothing and posts the reply before returning, so whoever waits on the queue finds the
// message there. OS_MESG_NOBLOCK means that a full queue refuses the message instead of stalling
// the caller.
void ReplyAtOnce(const void*, const void*, MesgQueue* reply, OSMesg message) {
    osSendMesg(reply, message, OS_MESG_NOBLOCK);
}

// The audio thread's frame as the game makes it: the audio manager's tick (the cache of
// sample windows over the waves, the game's reverb), running the sound player's handler
// with 22 looping sound effects at spread pitches, pans and effect mixes, and a
// sequence player's handler playing a two-channel melody (started again when it ends),
// so that all 24 voices sound. Reported as a multiple of real time.
void BM_AudioThreadFrame(benchmark::State& state) {
    constexpr int32_t kWaves = 8;
    constexpr int32_t kLoops = 22;
    // Held by pointer so that each wave stays in place while the vector grows: the recipes keep
    // the addresses of the tables, and the storage is registered by address.
    std::vector<std::unique_ptr<audiotest::Wave>> waves;
    std::vector<audiotest::SoundRecipe> loops;
    for (int32_t i = 0; i < kWaves; i++) {
        // Periods run from 20 to 20 + 7.3 * 7 = 71.1 samples, so the eight waves differ in
        // content.
        const double period = 20.0 + 7.3 * i;
        waves.push_back(audiotest::EncodeWave(audiotest::Sine(period, 8192, 9000), 0, 8192, -1));
        dma_region_register(waves.back()->storage.data(), waves.back()->storage.size());
        audiotest::SoundRecipe loop;
        loop.envelope = { 10000, -1, 20000, 127, 127 };
        loop.keyMap = { 0, 0, 0, static_cast<uint8_t>(i % 8), 60, 0 };
        loop.wave = &waves.back()->table;
        loops.push_back(loop);
    }
    // A local whose address is handed to the audio manager; it must live until the hooks are set
    // back to null at the end.
    const AudioOutputHooks hooks { NothingQueued, CountSamples, ReplyAtOnce };
    audio_manager_set_output_hooks(&hooks);
    // The heap has to exist first, as both player configurations below take it from
    // audio_heap_get.
    audio_heap_create();
    audio_manager_init();

    audiotest::PlayerBank effects;
    effects.Instrument(loops);
    const SoundPlayerConfig effectsConfig { kLoops + kWaves, 256, 24, audio_heap_get() };
    audiotest::PlayerBank instruments;
    audiotest::SoundRecipe lead;
    lead.envelope = { 20000, 400000, 60000, 127, 70 };
    lead.wave = &waves.front()->table;
    instruments.Instrument({ lead });
    SeqPlayer music {};
    const SeqPlayerConfig musicConfig { 24, 85, 16, 0, audio_heap_get(), nullptr, nullptr, nullptr };
    const audiotest::Bytes melody = audiotest::Melody();
    CompactSeq sequence {};
    if (!sfx_player_init(&effectsConfig) || !seqplayer_init(&music, &musicConfig) ||
        !cseq_init(&sequence, melody.data(), static_cast<uint32_t>(melody.size()))) {
        state.SkipWithError("the players were not set up");
        return;
    }
    // Bank and sequence are posted ahead of the start, since playing needs both.
    seqplayer_post_bank(&music, instruments.Bank());
    seqplayer_post_sequence(&music, &sequence);
    seqplayer_post_play(&music);
    std::vector<SoundHandle> handles(kLoops);
    for (int32_t i = 0; i < kLoops; i++) {
        SoundHandle& handle = handles[static_cast<size_t>(i)];
        // Sound numbers start at 1 and wrap after the eight waves: loop 8 plays sound 1 again, at
        // another pitch. Over the 22 loops the pitch rises from 0.6 to 1.23, the pan to 105 and
        // the effect mix to 84.
        sfx_player_start(effects.Bank(), 1 + i % kWaves, &handle);
        sfx_voice_set_pitch(handle, 0.6f + 0.03f * static_cast<float>(i));
        sfx_voice_set_pan(handle, i * 5);
        sfx_voice_set_fxmix(handle, i * 4);
    }
    // Every loop past its attack and the melody under way.
    for (int32_t frame = 0; frame < 30; frame++) {
        audio_thread_tick();
    }
    // Read after the warm-up, so its 30 untimed frames stay out of the result.
    const uint64_t before = sSamplesOut;
    for (auto _ : state) {
        // A finished melody would leave its voices silent and make the remaining iterations
        // cheaper than the frame to be measured.
        if (music.state == SEQP_STOPPED) {
            seqplayer_post_play(&music);
        }
        audio_thread_tick();
    }
    // This counter and the next read the synthesizer, so they must come before synth_uninstall.
    state.counters["voices"] = VoicesInUse();
    // Samples divided by the output rate are seconds of sound, and the rate flag divides those by
    // the time taken: 3 s of sound made in 0.03 s reads as 100.
    state.counters["realtime_multiple"] = benchmark::Counter(
        static_cast<double>(sSamplesOut - before) / static_cast<double>(synth_get()->outputRate),
        benchmark::Counter::kIsRate);
    synth_uninstall();
    audio_manager_set_output_hooks(nullptr);
    // The registered regions lie in the waves' storage, which is released when this function
    // returns.
    dma_regions_clear();
}
BENCHMARK(BM_AudioThreadFrame)->Unit(benchmark::kMicrosecond);

void BM_ExecutorDecode(benchmark::State& state) {
    const auto wave = audiotest::EncodeWave(audiotest::Sine(37.5, 192, 20000));
    // The size is in bytes, two for each book entry. Book and input are loaded once, outside the
    // timed loop, so that decoding alone is measured.
    audio_exec_load_book(static_cast<uint32_t>(wave->bookEntries.size() * 2), wave->bookEntries.data());
    audio_exec_load_buffer(wave->table.base, 0, wave->table.length);
    AdpcmState adpcm {};
    for (auto _ : state) {
        audio_exec_adpcm(0, &adpcm, 2 * kBlock, 0, AUDIO_EXEC_DECODE);
        benchmark::DoNotOptimize(adpcm);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ExecutorDecode);

void BM_ExecutorResample(benchmark::State& state) {
    ResamplerState resampler {};
    for (auto _ : state) {
        audio_exec_resample(0, 0xC000, &resampler, AUDIO_EXEC_DECODE + 32, 0);
        // Puts the fractional position back to zero, so that each iteration resamples from the
        // same starting point.
        resampler.phase = 0;
        benchmark::DoNotOptimize(resampler);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ExecutorResample);

void BM_ExecutorEnvelopeMix(benchmark::State& state) {
    audio_exec_set_volume(AUDIO_EXEC_VOL_LEFT, 20000, 40, 0);
    audio_exec_set_volume(AUDIO_EXEC_VOL_START_GAINS, 100, 30000, 9000);
    audio_exec_set_volume(AUDIO_EXEC_VOL_RIGHT, 15000, 30, 0);
    EnvMixerState mixer {};
    for (auto _ : state) {
        // AUDIO_EXEC_INIT starts each pass from the volumes set above instead of continuing the
        // ramps held in mixer, which keeps the work equal between iterations.
        audio_exec_envmixer(AUDIO_EXEC_INIT, &mixer, 100);
        benchmark::DoNotOptimize(mixer);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ExecutorEnvelopeMix);

} // namespace

BENCHMARK_MAIN();
