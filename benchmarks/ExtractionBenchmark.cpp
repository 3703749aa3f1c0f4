// Extraction of ROMs made in memory, in a Release build:
// - BM_ExtractSyntheticRom: a 16 MiB ROM with an asset table of 3000 slots (maps,
//   demo recordings and blobs, half of them compressed) turned into an archive, next
//   to `unzip -t` of that archive plus `sha1sum` of the ROM, the cost of merely
//   reading the same bytes back ("ratio" = extraction / (unzip + sha1sum), in wall
//   time; "cpu_ratio" the same in processor time, all threads, which a loaded
//   machine disturbs less).
// - BM_ExtractCompressedRom: a ROM whose slots are all compressed and large, so that
//   decoding and deflating dominate; the run's workers (decoding ahead, deflating
//   the archive's entries) are one (Arg 1) or all but one hardware thread (Arg 0).
// - BM_WriteArchive: the archive writer alone, 3000 and 20000 entries, reported as
//   milliseconds per 1000 entries (the same for both when writing is linear). Each
//   entry is made just before it is added, as in an extraction: entries made all
//   at once beforehand would be read back from memory cold at 20000 and not at 3000.
// Each extraction reports its peak resident memory, the time spent writing the
// archive after the last asset was exported (mostly waiting for the workers'
// deflating) and the processor time of the extracting thread alone ("CPU").
#include "Companion.h"
#include "archive/ZWrapper.h"
#include "factories/qz64/QZAssetFactory.h"
#include "support/Files.h"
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
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kTableOffset = 0x20000;
constexpr size_t kRomSize = 16 * 0x100000;
constexpr int kSlots = 3000;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

std::vector<uint8_t> Recording(uint32_t seed) {
    std::vector<uint8_t> bytes;
    qztest::AppendBE32(bytes, 6 * 40);
    for (uint32_t i = 0; i < 6 * 40; i++) {
        bytes.push_back(static_cast<uint8_t>(i * 7 + seed));
    }
    return bytes;
}

// Bytes that compress about as well as the game's data.
std::vector<uint8_t> BlobBytes(size_t size, int seed) {
    std::vector<uint8_t> blob(size);
    for (size_t b = 0; b < blob.size(); b++) {
        blob[b] = static_cast<uint8_t>((b * 31 + seed) >> (b % 3));
    }
    return blob;
}

std::vector<uint8_t> RomWithTable(const qztest::SyntheticAssetTable& table) {
    std::vector<uint8_t> rom = qztest::SyntheticRom().Image();
    table.WriteInto(rom, kTableOffset);
    rom.resize(std::max(rom.size(), kRomSize));
    return rom;
}

// Runs of maps (2), recordings (4) and blobs (8), the runs between them one slot each.
const std::vector<uint8_t>& MixedRom() {
    static const std::vector<uint8_t> image = [] {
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
            table.slots.push_back({ 3, BlobBytes(2048, i), i % 2 == 0 });
        }
        return RomWithTable(table);
    }();
    return image;
}

// Blobs only, every one compressed and 32 KiB inflated: about 12 MiB to inflate and
// to deflate again into the archive. Seven one-slot runs lead to the eighth, the blobs'.
const std::vector<uint8_t>& CompressedRom() {
    static const std::vector<uint8_t> image = [] {
        qztest::SyntheticAssetTable table;
        for (uint16_t run = 0; run < 7; run++) {
            table.slots.push_back({ static_cast<uint16_t>(run % 2 == 0 ? 1 : 3), { 1, 2, 3, 4 }, false });
        }
        for (int i = 0; i < 400; i++) {
            table.slots.push_back({ 3, BlobBytes(32 * 1024, i), true });
        }
        return RomWithTable(table);
    }();
    return image;
}

void WriteSources(const std::vector<uint8_t>& image) {
    const qztest::SyntheticRom rom;
    YAML::Node entry = rom.Config()[rom.Sha1()];
    entry["config"]["logging"] = "ERROR";
    YAML::Node config;
    config[sha1::HashHex(image.data(), image.size())] = entry;
    qztest::SyntheticRom::WriteSourceTree("src", config,
                                          YAML::Load("aQZAssetTable: {type: QZ64:ASSET_TABLE, offset: 0x20000}"));
}

// One whole extraction of image into "out/test.v2k"; returns the seconds it took and,
// in archiveSeconds, those from the start of archive writing to the end.
double Extract(const std::vector<uint8_t>& image, size_t threads, double& archiveSeconds) {
    QZ64::Decompressor::ClearCache();
    auto driver = std::make_unique<QZ64::Companion>(image, QZ64::ArchiveType::V2K, false, false, "src", "out");
    QZ64::Companion::Instance = driver.get();
    driver->SetWorkerThreads(threads);
    std::atomic<int64_t> writingTicks = 0;
    driver->SetStageCallback([&](int stage) {
        if (stage == QZ64::Companion::WritingArchiveStage) {
            writingTicks = Clock::now().time_since_epoch().count();
        }
    });
    const Clock::time_point start = Clock::now();
    driver->Init(QZ64::ExportType::Binary, nullptr, true);
    const Clock::time_point end = Clock::now();
    QZ64::Companion::Instance = nullptr;
    if (writingTicks != 0) {
        archiveSeconds += Seconds(end - Clock::time_point(Clock::duration(writingTicks.load())));
    }
    return Seconds(end - start);
}

// Processor seconds used so far by this process (who = RUSAGE_SELF) or its
// finished children (RUSAGE_CHILDREN).
double CpuSeconds(int who) {
    rusage usage {};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double RunCommand(benchmark::State& state, const std::string& command) {
    const Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError(("failed: " + command).c_str());
    }
    return Seconds(Clock::now() - start);
}

void ReportPeakMemory(benchmark::State& state) {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ExtractSyntheticRom(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    qztest::TempDir dir;
    const std::vector<uint8_t>& image = MixedRom();
    WriteSources(image);
    qztest::WriteFile("rom.z64", std::string(image.begin(), image.end()));
    double extraction = 0;
    double archive = 0;
    double unzip = 0;
    double sha1sum = 0;
    double extractionCpu = 0;
    double commandsCpu = 0;
    for (auto _ : state) {
        const double selfCpu = CpuSeconds(RUSAGE_SELF);
        const double seconds = Extract(image, 0, archive);
        extractionCpu += CpuSeconds(RUSAGE_SELF) - selfCpu;
        extraction += seconds;
        state.SetIterationTime(seconds);
        const double childrenCpu = CpuSeconds(RUSAGE_CHILDREN);
        unzip += RunCommand(state, "unzip -tqq out/test.v2k > /dev/null");
        sha1sum += RunCommand(state, "sha1sum rom.z64 > /dev/null");
        commandsCpu += CpuSeconds(RUSAGE_CHILDREN) - childrenCpu;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["extraction_ms"] = extraction * 1000.0 / runs;
    state.counters["archive_write_ms"] = archive * 1000.0 / runs;
    state.counters["unzip_t_ms"] = unzip * 1000.0 / runs;
    state.counters["sha1sum_ms"] = sha1sum * 1000.0 / runs;
    state.counters["ratio"] = unzip + sha1sum > 0 ? extraction / (unzip + sha1sum) : 0;
    state.counters["extraction_cpu_ms"] = extractionCpu * 1000.0 / runs;
    state.counters["unzip_sha1sum_cpu_ms"] = commandsCpu * 1000.0 / runs;
    state.counters["cpu_ratio"] = commandsCpu > 0 ? extractionCpu / commandsCpu : 0;
    state.counters["archive_mib"] =
        static_cast<double>(std::filesystem::file_size("out/test.v2k")) / (1024.0 * 1024.0);
    ReportPeakMemory(state);
}
BENCHMARK(BM_ExtractSyntheticRom)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ExtractCompressedRom(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    qztest::TempDir dir;
    const std::vector<uint8_t>& image = CompressedRom();
    WriteSources(image);
    const size_t threads = static_cast<size_t>(state.range(0));
    double archive = 0;
    for (auto _ : state) {
        state.SetIterationTime(Extract(image, threads, archive));
    }
    state.counters["archive_write_ms"] = benchmark::Counter(archive * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["workers"] =
        static_cast<double>(threads != 0 ? threads : QZ64::PredecompressionThreads());
    ReportPeakMemory(state);
}
BENCHMARK(BM_ExtractCompressedRom)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Entries of 1 KiB to 4 KiB, each made just before it is added, as the extraction
// exports them (only adding and closing are timed).
void BM_WriteArchive(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    qztest::TempDir dir;
    const auto entries = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        Clock::duration writing {};
        QZ64::ZWrapper writer("out.v2k", QZ64::PredecompressionThreads());
        writer.CreateArchive();
        for (int i = 0; i < entries; i++) {
            const std::vector<uint8_t> bytes = BlobBytes(1024 + static_cast<size_t>(i % 4) * 1024, i);
            std::vector<char> payload(bytes.begin(), bytes.end());
            const Clock::time_point start = Clock::now();
            writer.AddFile("assets/entry" + std::to_string(i), std::move(payload));
            writing += Clock::now() - start;
        }
        const Clock::time_point closing = Clock::now();
        writer.Close();
        writing += Clock::now() - closing;
        seconds += Seconds(writing);
        state.SetIterationTime(Seconds(writing));
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["ms_per_1000_entries"] = seconds * 1000.0 / runs / (entries / 1000.0);
}
BENCHMARK(BM_WriteArchive)->Arg(3000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
