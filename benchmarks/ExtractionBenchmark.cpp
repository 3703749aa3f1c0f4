// A whole extraction of a 16 MiB ROM made in memory: an asset table of 3000 slots
// (maps, demo recordings and blobs, half of them compressed) turned into an archive,
// with the table's decoding ahead on one worker (Arg 1) or on all but one hardware
// thread (Arg 0). Reports the wall time, the process's peak resident memory and the
// time from the start of archive writing to the end of the run.
#include "Companion.h"
#include "factories/qz64/QZAssetFactory.h"
#include "support/SyntheticAssetTable.h"
#include "support/SyntheticMap.h"
#include "support/SyntheticRom.h"
#include "support/TempDir.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/Sha1.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kTableOffset = 0x20000;
constexpr size_t kRomSize = 16 * 0x100000;
constexpr int kSlots = 3000;

std::vector<uint8_t> Recording(uint32_t seed) {
    std::vector<uint8_t> bytes;
    qztest::AppendBE32(bytes, 6 * 40);
    for (uint32_t i = 0; i < 6 * 40; i++) {
        bytes.push_back(static_cast<uint8_t>(i * 7 + seed));
    }
    return bytes;
}

// Runs of maps (2), recordings (4) and blobs (8), the runs between them one slot each.
const std::vector<uint8_t>& Image() {
    static const std::vector<uint8_t> image = [] {
        std::vector<uint8_t> rom = qztest::SyntheticRom().Image();
        const std::vector<uint8_t> map = qztest::MakeSyntheticMap().Rom();
        qztest::SyntheticAssetTable table;
        table.slots.push_back({ 1, { 0, 0, 0, 0x0C }, false });
        for (int i = 0; i < kSlots / 3; i++) {
            table.slots.push_back({ 3, map, i % 2 == 0 });
        }
        table.slots.push_back({ 1, { 0, 0, 0, 0x0C }, false });
        for (int i = 0; i < kSlots / 3; i++) {
            table.slots.push_back({ 3, Recording(i), i % 2 == 0 });
        }
        for (uint16_t run = 0; run < 4; run++) {
            table.slots.push_back({ static_cast<uint16_t>(run % 2 == 0 ? 1 : 3), { 1, 2, 3, 4 }, false });
        }
        for (int i = 0; i < kSlots / 3; i++) {
            std::vector<uint8_t> blob(2048);
            for (size_t b = 0; b < blob.size(); b++) {
                blob[b] = static_cast<uint8_t>((b * 31 + i) >> (b % 3));
            }
            table.slots.push_back({ 3, blob, i % 2 == 0 });
        }
        table.WriteInto(rom, kTableOffset);
        rom.resize(std::max(rom.size(), kRomSize));
        return rom;
    }();
    return image;
}

void WriteSources() {
    const std::vector<uint8_t>& image = Image();
    const qztest::SyntheticRom rom;
    YAML::Node entry = rom.Config()[rom.Sha1()];
    entry["config"]["logging"] = "ERROR";
    YAML::Node config;
    config[sha1::HashHex(image.data(), image.size())] = entry;
    qztest::SyntheticRom::WriteSourceTree("src", config,
                                          YAML::Load("aQZAssetTable: {type: QZ64:ASSET_TABLE, offset: 0x20000}"));
}

void BM_ExtractSyntheticRom(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    qztest::TempDir dir;
    WriteSources();
    const size_t threads = static_cast<size_t>(state.range(0));
    double archiveSeconds = 0;
    for (auto _ : state) {
        QZ64::Decompressor::ClearCache();
        auto driver = std::make_unique<QZ64::Companion>(Image(), QZ64::ArchiveType::V2K, false, false, "src", "out");
        QZ64::Companion::Instance = driver.get();
        driver->RegisterFactory("QZ64:ASSET_TABLE", std::make_shared<QZ64::QZAssetFactory>(threads));
        // The archive is written once the driver says so; a watcher notes when.
        std::atomic<bool> done = false;
        Clock::time_point writing {};
        std::thread watcher([&] {
            while (!done) {
                if (writing == Clock::time_point {} && driver->GetStatusText() == "Writing archive to disk...") {
                    writing = Clock::now();
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        driver->Init(QZ64::ExportType::Binary, nullptr, true);
        const Clock::time_point end = Clock::now();
        done = true;
        watcher.join();
        if (writing != Clock::time_point {}) {
            archiveSeconds += std::chrono::duration<double>(end - writing).count();
        }
        QZ64::Companion::Instance = nullptr;
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["archive_write_ms"] =
        benchmark::Counter(archiveSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["predecompress_threads"] =
        static_cast<double>(threads != 0 ? threads : QZ64::PredecompressionThreads());
}
BENCHMARK(BM_ExtractSyntheticRom)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
