// The surround matrix decoder on one audio frame of the game (736 stereo frames of
// music-like signal), in nanoseconds per stereo frame against the real-time budget of
// one frame period at 22,000 Hz (45.45 µs).
#include "corran/audio/SoundMatrixDecoder.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int32_t kSampleRate = 22000;
constexpr size_t kFrame = 736;
// Seconds.
constexpr double kFramePeriod = 1.0 / kSampleRate;

// Two sines an irrational ratio apart on each side, so no two frames repeat.
std::vector<int16_t> Signal() {
    std::vector<int16_t> samples(kFrame * 2);
    for (size_t i = 0; i < kFrame; i++) {
        const double t = static_cast<double>(i) / kSampleRate;
        samples[i * 2] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 220 * t) +
                                              6000 * std::sin(2 * std::numbers::pi * 220 * std::numbers::sqrt2 * t));
        samples[i * 2 + 1] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 330 * t) +
                                                  6000 * std::sin(2 * std::numbers::pi * 90 * t));
    }
    return samples;
}

void BM_SurroundDecoderFrame(benchmark::State& state) {
    Corran::SoundMatrixDecoder decoder(kSampleRate);
    const std::vector<int16_t> input = Signal();
    for (auto _ : state) {
        const auto out = decoder.Process(input.data(), input.size() * sizeof(int16_t));
        benchmark::DoNotOptimize(out.second);
        benchmark::ClobberMemory();
    }
    const auto frames = static_cast<double>(state.iterations() * kFrame);
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    // Seconds per stereo frame, beside the frame period they must stay well inside.
    state.counters["time_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frame_period"] = kFramePeriod;
}
BENCHMARK(BM_SurroundDecoderFrame);

} // namespace
