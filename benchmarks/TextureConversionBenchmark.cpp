// Texel conversion speed per console format: a 256 x 256 image converted to RGBA.
// Bytes per second count the console texels read; the counter "texels" is the rate of
// RGBA texels written.
#include "yarro/texture_conversion.h"
#include "yarro/texture_state.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kEdge = 256;

struct Format {
    uint8_t format;
    uint8_t size;
};

void ConvertImage(benchmark::State& state, Format f) {
    const uint32_t lineBytes = kEdge * Yarro::TexelHalfBytes(f.size) / 2;
    std::vector<uint8_t> source(static_cast<size_t>(lineBytes) * kEdge);
    std::mt19937 random(7);
    for (uint8_t& byte : source) {
        byte = static_cast<uint8_t>(random());
    }
    std::vector<uint8_t> palette(512);
    for (uint8_t& byte : palette) {
        byte = static_cast<uint8_t>(random());
    }
    Yarro::TextureLoadState dp;
    dp.PaletteBank[0] = palette.data();
    dp.PaletteBank[1] = palette.data() + 256;
    std::vector<uint8_t> destination(static_cast<size_t>(kEdge) * kEdge * 4);
    for (auto _ : state) {
        Yarro::ConvertTexelsToRgba32(f.format, f.size, source.data(), lineBytes, kEdge, kEdge, dp, 3,
                                     destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
    state.counters["texels"] = benchmark::Counter(static_cast<double>(state.iterations()) * kEdge * kEdge,
                                                  benchmark::Counter::kIsRate);
}

void Resample(benchmark::State& state, uint32_t width, uint32_t height) {
    std::vector<uint8_t> source(static_cast<size_t>(kEdge) * kEdge * 4, 0x5A);
    std::vector<uint8_t> destination(static_cast<size_t>(width) * height * 4);
    for (auto _ : state) {
        Yarro::ResampleTexture(source.data(), kEdge, kEdge, destination.data(), width, height);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

using namespace Yarro;

BENCHMARK_CAPTURE(ConvertImage, rgba16, Format { G_IM_FMT_RGBA, G_IM_SIZ_16b });
BENCHMARK_CAPTURE(ConvertImage, rgba32, Format { G_IM_FMT_RGBA, G_IM_SIZ_32b });
BENCHMARK_CAPTURE(ConvertImage, ia4, Format { G_IM_FMT_IA, G_IM_SIZ_4b });
BENCHMARK_CAPTURE(ConvertImage, ia8, Format { G_IM_FMT_IA, G_IM_SIZ_8b });
BENCHMARK_CAPTURE(ConvertImage, ia16, Format { G_IM_FMT_IA, G_IM_SIZ_16b });
BENCHMARK_CAPTURE(ConvertImage, i4, Format { G_IM_FMT_I, G_IM_SIZ_4b });
BENCHMARK_CAPTURE(ConvertImage, i8, Format { G_IM_FMT_I, G_IM_SIZ_8b });
BENCHMARK_CAPTURE(ConvertImage, ci4, Format { G_IM_FMT_CI, G_IM_SIZ_4b });
BENCHMARK_CAPTURE(ConvertImage, ci8, Format { G_IM_FMT_CI, G_IM_SIZ_8b });
BENCHMARK_CAPTURE(Resample, halve, kEdge / 2, kEdge / 2);
BENCHMARK_CAPTURE(Resample, double, kEdge * 2, kEdge * 2);

} // namespace

BENCHMARK_MAIN();
