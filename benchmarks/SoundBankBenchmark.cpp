// The search for a sound bank that a modified ROM moved: one pass over a 32 MiB ROM
// of noise holding decoys with the bank file's signature every 4 KiB (half of them
// also with a plausible header) and the bank itself near the end. Reports the
// offsets that passed the signature test ("signatures") and the banks found
// ("candidates").
#include "factories/qz64/SoundfontFactory.h"
#include "kindrel_sounds/BankWriter.h"
#include "utils/ExtractorLog.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
