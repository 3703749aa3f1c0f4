// Resource manager: a cache hit, and loading many small entries of one zip archive
// on the loading pool.
#include "corran/Context.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/factory/BlobFactory.h"
#include "corran/utils/ThreadPool.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <spdlog/spdlog.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

constexpr int kEntryCount = 2000;
constexpr size_t kPayloadSize = 256;
constexpr uint32_t kBlobType = 0x4F424C42;
// As many threads as the program keeps free of the loading pool.
constexpr uint32_t kReservedThreads = 3;

std::string EntryPath(int index) {
    return "entries/" + std::to_string(index);
}

// A blob entry: the 64-byte header (little-endian), the count, then the payload.
std::string BlobEntry(int index) {
    std::string bytes(64, '\0');
    for (int i = 0; i < 4; i++) {
        bytes[4 + i] = static_cast<char>(kBlobType >> (8 * i));
    }
    for (int i = 0; i < 4; i++) {
        bytes.push_back(static_cast<char>(kPayloadSize >> (8 * i)));
    }
    bytes.append(kPayloadSize, static_cast<char>(index));
    return bytes;
}

void WriteArchive(const std::filesystem::path& path) {
    int error = 0;
    zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + path.string());
    }
    std::vector<std::string> entries;
    entries.reserve(kEntryCount);
    for (int i = 0; i < kEntryCount; i++) {
        entries.push_back(BlobEntry(i));
        zip_source_t* source = zip_source_buffer(archive, entries.back().data(), entries.back().size(), 0);
        if (zip_file_add(archive, EntryPath(i).c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add an entry");
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot save " + path.string());
    }
}

// A framework context whose resource manager serves one archive of kEntryCount
// blobs, made in a temporary directory for the whole run.
class Fixture {
  public:
    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }

    std::shared_ptr<Corran::ResourceManager> Manager() { return Corran::Context::GetInstance()->GetResourceManager(); }

  private:
    Fixture() : mDirectory(std::filesystem::temp_directory_path() / ("qz-bench-" + std::to_string(getpid()))) {
        // The logger's statics outlive this object, whose destructor still logs.
        spdlog::default_logger();
        std::filesystem::create_directories(mDirectory);
        const auto archive = mDirectory / "entries.v2k";
        WriteArchive(archive);
        auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitResourceManager({ archive.string() }, {}, kReservedThreads, true);
        Manager()->GetResourceLoader()->RegisterResourceFactory(std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(),
                                                                Corran::ResourceFormat::Binary, "Blob", kBlobType, 0);
    }

    ~Fixture() {
        Corran::Context::DestroyInstance();
        std::filesystem::remove_all(mDirectory);
    }

    std::filesystem::path mDirectory;
};

void BM_CacheHit(benchmark::State& state) {
    const auto manager = Fixture::Get().Manager();
    if (manager->LoadResource(EntryPath(0)) == nullptr) {
        state.SkipWithError("the entry does not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->LoadResource(EntryPath(0)));
    }
}
BENCHMARK(BM_CacheHit);

// Every entry queued at once, each as its own task of the loading pool.
void BM_ParallelLoad(benchmark::State& state) {
    const auto manager = Fixture::Get().Manager();
    std::vector<std::shared_future<std::shared_ptr<Corran::IResource>>> loads;
    loads.reserve(kEntryCount);
    for (auto _ : state) {
        state.PauseTiming();
        manager->UnloadResources("entries/*");
        loads.clear();
        state.ResumeTiming();
        for (int i = 0; i < kEntryCount; i++) {
            loads.push_back(manager->LoadResourceAsync(Corran::ResourceIdentifier(EntryPath(i), 0, nullptr)));
        }
        for (const auto& load : loads) {
            if (load.get() == nullptr) {
                state.SkipWithError("an entry did not load");
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntryCount);
    state.counters["workers"] =
        static_cast<double>(Corran::ThreadPool::WorkerCountFor(std::thread::hardware_concurrency(), kReservedThreads));
}
BENCHMARK(BM_ParallelLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same entries as one set load, which runs its members on a single worker.
void BM_SetLoad(benchmark::State& state) {
    const auto manager = Fixture::Get().Manager();
    for (auto _ : state) {
        state.PauseTiming();
        manager->UnloadResources("entries/*");
        state.ResumeTiming();
        if (manager->LoadResources("entries/*")->size() != kEntryCount) {
            state.SkipWithError("the set is incomplete");
        }
    }
    state.SetItemsProcessed(state.iterations() * kEntryCount);
}
BENCHMARK(BM_SetLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
