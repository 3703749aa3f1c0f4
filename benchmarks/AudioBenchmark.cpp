// The synthesizer's cost: one 736-sample frame of 24 looping voices through the game's
// reverb on one core (reported as a multiple of real time at 22,003 Hz), and the
// executor's decode, resample and envelope mix per 184-sample block.
#include "game_audio/AudioScene.h"

#include "Audio/AudioExecutor.h"
#include "core1/audiolib/synthfx.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kFrame = 736;
constexpr double kOutputRate = 22003.0;
constexpr int32_t kBlock = AUDIO_EXEC_BLOCK;

void BM_SynthFrame24VoicesReverb(benchmark::State& state) {
    std::vector<int16_t> samples = audiotest::Sine(41.3, 4096, 12000);
    const std::vector<int16_t> high = audiotest::Sine(9.7, 4096, 5000);
    for (size_t i = 0; i < samples.size(); i++) {
        samples[i] = static_cast<int16_t>(samples[i] + high[i]);
    }
    const auto wave = audiotest::EncodeWave(samples, 1024, 4096, -1);
    audiotest::SynthScene scene(SYNTH_FX_CUSTOM);
    scene.AddClient([] { return 10'000'000; });
    for (int32_t v = 0; v < 24; v++) {
        scene.Play(&wave->table, 0.5f + 0.06f * static_cast<float>(v), 12000, static_cast<uint8_t>(v * 5),
                   static_cast<uint8_t>(v * 4));
    }
    std::vector<int16_t> out(2 * kFrame);
    for (auto _ : state) {
        int32_t commands = 0;
        synth_frame_build(0, &commands, out.data(), kFrame);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["realtime_multiple"] =
        benchmark::Counter(kFrame / kOutputRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SynthFrame24VoicesReverb)->Unit(benchmark::kMicrosecond);

void BM_ExecutorDecode(benchmark::State& state) {
    const auto wave = audiotest::EncodeWave(audiotest::Sine(37.5, 192, 20000));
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
        audio_exec_envmixer(AUDIO_EXEC_INIT, &mixer, 100);
        benchmark::DoNotOptimize(mixer);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ExecutorEnvelopeMix);

} // namespace

BENCHMARK_MAIN();
