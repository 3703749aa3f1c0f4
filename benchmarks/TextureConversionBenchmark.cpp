// Texel conversion speed per console format, and for the colour-index formats per
// palette kind, beside a memcpy of the same output bytes into the same destination,
// timed in the same iterations. Counters: "texels/s" the conversion's rate, "memcpy_GB/s"
// the copy's, and "of_memcpy" the conversion's speed as a fraction of the copy's (the
// figure to compare across runs on a busy machine). The argument is the image edge: 256
// keeps source and output in the second-level cache, 4096 (64 MiB of output) is larger
// than the last-level cache. Times are processor time, so that waiting for a core on a
// shared machine does not count, and one iteration converts, then copies, a batch of
// images of four million texels or more. The resampling of mip levels is measured alone.
#include "yarro/texture_conversion.h"
#include "yarro/texture_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int64_t kTexelsPerBatch = int64_t { 1 } << 22;

// Where the palette banks of a colour-index image point.
enum class PaletteKind {
    None,
    // One 256-entry palette: the banks are the two halves of one 512-byte load.
    Full,
    // Two separately loaded banks.
    SplitBanks,
};

struct Case {
    uint8_t format;
    uint8_t size;
    // The tile's palette number: 4-bit indices read bank Palette >> 3.
    uint8_t palette;
    PaletteKind kind;
};

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    std::mt19937 random(seed);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

// Processor time of this process (wall time where std::clock measures that, as on Windows).
double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void ConvertImage(benchmark::State& state, Case c) {
    const auto edge = static_cast<uint32_t>(state.range(0));
    const uint32_t lineBytes = edge * Yarro::TexelHalfBytes(c.size) / 2;
    const size_t outputBytes = static_cast<size_t>(edge) * edge * 4;
    const std::vector<uint8_t> source = RandomBytes(static_cast<size_t>(lineBytes) * edge, 7);
    const std::vector<uint8_t> copySource = RandomBytes(outputBytes, 8);
    const std::vector<uint8_t> fullPalette = RandomBytes(512, 9);
    const std::vector<uint8_t> lowBank = RandomBytes(256, 10);
    const std::vector<uint8_t> highBank = RandomBytes(256, 11);
    Yarro::TextureLoadState dp;
    if (c.kind == PaletteKind::Full) {
        dp.PaletteBank[0] = fullPalette.data();
        dp.PaletteBank[1] = fullPalette.data() + 256;
    } else if (c.kind == PaletteKind::SplitBanks) {
        dp.PaletteBank[0] = lowBank.data();
        dp.PaletteBank[1] = highBank.data();
    }
    std::vector<uint8_t> destination(outputBytes);

    const int64_t batch = std::max<int64_t>(1, kTexelsPerBatch / (int64_t { edge } * edge));
    double convertSeconds = 0.0;
    double copySeconds = 0.0;
    for (auto _ : state) {
        const double start = ProcessorSeconds();
        for (int64_t i = 0; i < batch; i++) {
            Yarro::ConvertTexelsToRgba32(c.format, c.size, source.data(), lineBytes, edge, edge, dp, c.palette,
                                         destination.data());
            benchmark::DoNotOptimize(destination.data());
            benchmark::ClobberMemory();
        }
        const double converted = ProcessorSeconds();
        for (int64_t i = 0; i < batch; i++) {
            std::memcpy(destination.data(), copySource.data(), outputBytes);
            benchmark::DoNotOptimize(destination.data());
            benchmark::ClobberMemory();
        }
        const double copied = ProcessorSeconds();
        state.SetIterationTime(converted - start);
        convertSeconds += converted - start;
        copySeconds += copied - converted;
    }
    const auto images = static_cast<double>(state.iterations() * batch);
    state.counters["texels/s"] = images * edge * edge / convertSeconds;
    state.counters["memcpy_GB/s"] = images * static_cast<double>(outputBytes) / copySeconds / 1e9;
    state.counters["of_memcpy"] = copySeconds / convertSeconds;
}

void Resample(benchmark::State& state, uint32_t width, uint32_t height) {
    constexpr uint32_t kEdge = 256;
    std::vector<uint8_t> source(static_cast<size_t>(kEdge) * kEdge * 4, 0x5A);
    std::vector<uint8_t> destination(static_cast<size_t>(width) * height * 4);
    for (auto _ : state) {
        Yarro::ResampleTexture(source.data(), kEdge, kEdge, destination.data(), width, height);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}

using namespace Yarro;

#define CONVERT(name, ...)                                                                                             \
    BENCHMARK_CAPTURE(ConvertImage, name, Case { __VA_ARGS__ })->Arg(256)->Arg(4096)->UseManualTime()

CONVERT(rgba16, G_IM_FMT_RGBA, G_IM_SIZ_16b, 0, PaletteKind::None);
CONVERT(rgba32, G_IM_FMT_RGBA, G_IM_SIZ_32b, 0, PaletteKind::None);
CONVERT(ia4, G_IM_FMT_IA, G_IM_SIZ_4b, 0, PaletteKind::None);
CONVERT(ia8, G_IM_FMT_IA, G_IM_SIZ_8b, 0, PaletteKind::None);
CONVERT(ia16, G_IM_FMT_IA, G_IM_SIZ_16b, 0, PaletteKind::None);
CONVERT(i4, G_IM_FMT_I, G_IM_SIZ_4b, 0, PaletteKind::None);
CONVERT(i8, G_IM_FMT_I, G_IM_SIZ_8b, 0, PaletteKind::None);
// A 16-entry palette in the lower and in the upper bank.
CONVERT(ci4_bank0, G_IM_FMT_CI, G_IM_SIZ_4b, 3, PaletteKind::SplitBanks);
CONVERT(ci4_bank1, G_IM_FMT_CI, G_IM_SIZ_4b, 11, PaletteKind::SplitBanks);
CONVERT(ci8_full, G_IM_FMT_CI, G_IM_SIZ_8b, 0, PaletteKind::Full);
CONVERT(ci8_split, G_IM_FMT_CI, G_IM_SIZ_8b, 0, PaletteKind::SplitBanks);
BENCHMARK_CAPTURE(Resample, halve, 128, 128);
BENCHMARK_CAPTURE(Resample, double, 512, 512);

} // namespace

BENCHMARK_MAIN();
