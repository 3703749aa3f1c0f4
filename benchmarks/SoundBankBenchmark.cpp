// The search for a sound bank that a modified ROM moved: one pass over a 32 MiB ROM
// of noise holding decoys with the bank file's signature every 4 KiB (half of them
// also with a plausible header) and the bank itself near the end. Reports the
// offsets that passed the signature test ("signatures") and the banks found
// ("candidates").
// A ROM of bank file headers every 8 bytes, searched for a bank as large as the ROM.
// The console ADPCM codec on ten seconds of a tone: samples per second and, as
// "realtime", the multiple of playing time at the banks' 22050 Hz.
#include "factories/qz64/AdpcmCodec.h"
#include "factories/qz64/SoundfontFactory.h"
#include "factories/qz64/SoundfontModdingExporter.h"
#include "kindrel_sounds/BankWriter.h"
#include "utils/ExtractorLog.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr size_t kRomSize = 32u << 20;
constexpr uint32_t kBankOffset = kRomSize - 0x10000;

struct SearchRom {
    soundtest::Bytes image;
    uint32_t bankSize = 0;
    size_t signatures = 0;
};

const SearchRom& MovedBankRom() {
    static const SearchRom rom = [] {
        QZ64::ExtractorLog()->set_level(spdlog::level::off);
        spdlog::set_level(spdlog::level::off);
        SearchRom made;
        made.image.resize(kRomSize);
        uint32_t state = 0x12345678;
        for (uint8_t& byte : made.image) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(state >> 24);
        }
        const soundtest::SyntheticBank bank = soundtest::MakeSyntheticBank();
        made.bankSize = static_cast<uint32_t>(bank.ctl.size());
        for (size_t at = 0; at + 8 <= kRomSize; at += 4096) {
            // "B1", one bank, then a first bank offset inside (odd pages) or past the file.
            const soundtest::Bytes decoy = { 0x42, 0x31, 0, 1, 0, 0, (at / 4096) % 2 ? uint8_t(0) : uint8_t(0xFF), 8 };
            std::copy(decoy.begin(), decoy.end(), made.image.begin() + static_cast<ptrdiff_t>(at));
        }
        std::copy(bank.ctl.begin(), bank.ctl.end(), made.image.begin() + kBankOffset);
        std::copy(bank.tbl.begin(), bank.tbl.end(), made.image.begin() + kBankOffset + 0x1000);
        for (size_t at = 0; at + 8 <= kRomSize; at += 8) {
            made.signatures += made.image[at] == 0x42 && made.image[at + 1] == 0x31;
        }
        return made;
    }();
    return rom;
}

void BM_SearchMovedSoundBank(benchmark::State& state) {
    const SearchRom& rom = MovedBankRom();
    size_t candidates = 0;
    for (auto _ : state) {
        const std::vector<uint32_t> found = QZ64::FindSoundfontCtlCandidates(rom.image, rom.bankSize);
        candidates = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rom.image.size()));
    state.counters["signatures"] = static_cast<double>(rom.signatures);
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_SearchMovedSoundBank)->Unit(benchmark::kMillisecond);

// A hostile ROM of 4 MiB whose every 8 bytes start a bank file header with no bank,
// searched for a bank file as large as the ROM: each place is tested without copying
// the bank's size of bytes.
void BM_SearchHostileSoundBankRom(benchmark::State& state) {
    constexpr size_t kHostileSize = 4u << 20;
    soundtest::Bytes image(kHostileSize, 0);
    for (size_t at = 0; at + 8 <= kHostileSize; at += 8) {
        image[at] = 0x42;
        image[at + 1] = 0x31;
        image[at + 3] = 1;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(QZ64::FindSoundfontCtlCandidates(image, static_cast<uint32_t>(kHostileSize)));
    }
    state.counters["places"] = static_cast<double>(kHostileSize / 8);
}
BENCHMARK(BM_SearchHostileSoundBankRom)->Unit(benchmark::kMillisecond);

constexpr double kBankRate = 22050;

const std::vector<int16_t>& TenSecondTone() {
    static const std::vector<int16_t> samples = [] {
        std::vector<int16_t> made(static_cast<size_t>(kBankRate * 10));
        for (size_t n = 0; n < made.size(); ++n) {
            made[n] = static_cast<int16_t>(12000 * std::sin(n * 0.07) + 3000 * std::sin(n * 0.31));
        }
        return made;
    }();
    return samples;
}

void ReportRate(benchmark::State& state, size_t samples) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * samples));
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(samples) / kBankRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AdpcmDecode(benchmark::State& state) {
    const QZ64::AdpcmEncoding encoding = QZ64::AdpcmEncode(TenSecondTone(), 1, -1);
    const QZ64::SoundfontAdpcmBook book { encoding.order, encoding.predictors, encoding.book };
    size_t decoded = 0;
    for (auto _ : state) {
        const std::vector<int16_t> samples = QZ64::DecodeSampleToPcm(encoding.frames, book);
        decoded = samples.size();
        benchmark::DoNotOptimize(samples.data());
    }
    ReportRate(state, decoded);
}
BENCHMARK(BM_AdpcmDecode)->Unit(benchmark::kMillisecond);

void BM_AdpcmEncode(benchmark::State& state) {
    const std::vector<int16_t>& samples = TenSecondTone();
    for (auto _ : state) {
        const QZ64::AdpcmEncoding encoding = QZ64::AdpcmEncode(samples, 1, -1);
        benchmark::DoNotOptimize(encoding.frames.data());
    }
    ReportRate(state, samples.size());
}
BENCHMARK(BM_AdpcmEncode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
