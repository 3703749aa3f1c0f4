// The extractor's picture work per pixel: quantising a true-colour picture to 16 and
// 256 colours (colours few, so the palette is kept, and many, so the median cut runs),
// and writing then reading back a palettised PNG. The argument is the picture's edge.
#include "factories/qz64/ImageFiles.h"
#include "factories/qz64/PaletteQuantizer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

// distinctColours random opaque colours spread over an edge x edge picture.
QZ64::RgbaImage Picture(int edge, uint32_t distinctColours) {
    std::mt19937 random(7);
    std::vector<uint32_t> colours(distinctColours);
    for (uint32_t& colour : colours) {
        colour = random();
    }
    QZ64::RgbaImage picture { edge, edge, {} };
    picture.pixels.reserve(static_cast<size_t>(edge) * edge * 4);
    for (int p = 0; p < edge * edge; p++) {
        const uint32_t colour = colours[random() % distinctColours];
        picture.pixels.insert(picture.pixels.end(), { static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                                      static_cast<uint8_t>(colour >> 16), 255 });
    }
    return picture;
}

void Quantise(benchmark::State& state, uint32_t colours, uint32_t target) {
    const QZ64::RgbaImage picture = Picture(static_cast<int>(state.range(0)), colours);
    for (auto _ : state) {
        benchmark::DoNotOptimize(QZ64::QuantizePalette(picture, target));
    }
    state.counters["pixels/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * state.range(0) * state.range(0), benchmark::Counter::kIsRate);
}

void BM_QuantiseFewColours(benchmark::State& state) {
    Quantise(state, 12, 16);
}
void BM_QuantiseTo16(benchmark::State& state) {
    Quantise(state, 4000, 16);
}
void BM_QuantiseTo256(benchmark::State& state) {
    Quantise(state, 4000, 256);
}

void BM_IndexedPngRoundTrip(benchmark::State& state) {
    const int edge = static_cast<int>(state.range(0));
    QZ64::IndexedImage image { edge, edge, {}, {} };
    std::mt19937 random(3);
    for (int p = 0; p < edge * edge; p++) {
        image.indices.push_back(static_cast<uint8_t>(random() % 16));
    }
    image.palette.assign(16 * 4, 200);
    for (auto _ : state) {
        const std::vector<uint8_t> png = QZ64::WriteIndexedPng(image);
        QZ64::IndexedImage read;
        benchmark::DoNotOptimize(QZ64::ReadIndexedPng(png, read));
    }
    state.counters["pixels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * edge * edge, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_QuantiseFewColours)->Arg(64)->Arg(512);
BENCHMARK(BM_QuantiseTo16)->Arg(64)->Arg(512);
BENCHMARK(BM_QuantiseTo256)->Arg(64)->Arg(512);
BENCHMARK(BM_IndexedPngRoundTrip)->Arg(64)->Arg(512);

} // namespace

BENCHMARK_MAIN();
