// The romhack analysis over a 64 MiB ROM made in memory: oversize classification, the
// custom-code scan (which walks the whole ROM when the overlay's hooks have no backing
// blob), and the ROM's SHA-1 next to the system's sha1sum over the same bytes. The
// SHA-1 run (libcrypto's) reports "ours_ms", "sha1sum_ms" and "ratio" (ours / sha1sum).
#include "factories/qz64/RomhackAnalysis.h"
#include "kindrel_romhack/RomhackRoms.h"
#include "utils/ExtractorLog.h"
#include "utils/Sha1.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace romhacktest;

// A tool build with four overlay hooks into high RAM and nothing that backs them, the
// blob region after 0x3F00000 erased to 0xFF.
const Bytes& HackRom() {
    static const Bytes rom = [] {
        // The scan's warnings would drown the figures.
        QZ64::ExtractorLog()->set_level(spdlog::level::off);
        spdlog::set_level(spdlog::level::off);
        Bytes image(64 * kMiB, 0);
        for (size_t at = 0x100000; at < 0x3F00000; at++) {
            image[at] = static_cast<uint8_t>(at * 2654435761u >> 24);
        }
        std::fill(image.begin() + 0x3F00000, image.end(), 0xFF);
        PlaceOverlay(image, 0x1010000,
                     ToolOverlay({ Jal(0x80400000), Jal(0x80400010), Jal(0x80400020), Jal(0x80400030) }));
        return image;
    }();
    return rom;
}

void BM_ClassifyOversizedRom(benchmark::State& state) {
    const Bytes& rom = HackRom();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QZ64::ClassifyOversizedRom(rom));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rom.size()));
}
BENCHMARK(BM_ClassifyOversizedRom)->Unit(benchmark::kMillisecond);

void BM_CustomCodeScan(benchmark::State& state) {
    const Bytes& rom = HackRom();
    uint16_t kind = 0;
    std::string sha1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QZ64::GetInjectedCodeSha1(rom, kind, sha1));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rom.size()));
}
BENCHMARK(BM_CustomCodeScan)->Unit(benchmark::kMillisecond);

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_Sha1AgainstSha1sum(benchmark::State& state) {
    const Bytes& rom = HackRom();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qz_romhack_benchmark.z64";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(rom.data()), rom.size());
    const std::string command = "sha1sum '" + file.string() + "' > /dev/null";

    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        uint8_t digest[20];
        QZ64::Sha1Digest(rom.data(), rom.size(), digest);
        benchmark::DoNotOptimize(digest);
        const auto between = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("sha1sum failed");
            break;
        }
        const auto end = std::chrono::steady_clock::now();
        ours += Milliseconds(between - start);
        theirs += Milliseconds(end - between);
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
    }
    std::filesystem::remove(file);
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ours_ms"] = ours / runs;
    state.counters["sha1sum_ms"] = theirs / runs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rom.size()));
}
BENCHMARK(BM_Sha1AgainstSha1sum)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
