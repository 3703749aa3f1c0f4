/*
 * Starts an extraction run and answers lookups made while it lasts. Init fixes the export mode,
 * fills the factory registry and then hands over to Process. Exporters are found through a cache
 * that holds for one mode and one set of factories, segments through per-node, per-file and
 * configured tables, and extra files wait in queues.
 */
#include "Companion.h"

#include "archive/BinaryWrapper.h"
#include "utils/ExtractorLog.h"

namespace QZ64 {

Companion* Companion::Instance = nullptr;

Companion::Companion(std::vector<uint8_t> rom, ArchiveType archiveType, bool debug, bool modding,
                     const std::string& sourceDirectory, const std::string& destination)
    : mRomData(std::move(rom)), mArchiveType(archiveType), mDebug(debug), mModding(modding),
      mSourceDirectory(sourceDirectory), mDestination(destination) {}

// Defaulted here, where BinaryWrapper is a complete type: the header only forward-declares it, and
// the unique_ptr member needs the full type to delete it.
Companion::~Companion() = default;

void Companion::Init(ExportType type, std::atomic<uint64_t>* progress, bool writeOutput) {
    mWriteOutput = writeOutput;
    ExtractorLog()->set_level(spdlog::level::debug);
    ExtractorLogSetPattern(ExtractorLogPattern);
    mExportType = type;
    // Factories registered before the run keep their type names.
    auto registered = std::move(mFactories);
    mFactories.clear();
    RegisterFactories();
    for (auto& [name, factory] : registered) {
        mFactories[name] = std::move(factory);
    }
    Process(progress);
}

void Companion::RegisterFactory(const std::string& type, std::shared_ptr<BaseFactory> factory) {
    // The cache is keyed by raw factory address. Replacing a factory may free it, and a new one
    // could then land on the same address.
    mRunExporters.clear();
    mFactories[type] = std::move(factory);
    KINDREL_LOG_INFO("Registered factory for {}", type);
}

std::optional<std::shared_ptr<BaseFactory>> Companion::GetFactory(const std::string& type) {
    const auto found = mFactories.find(type);
    if (found == mFactories.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::shared_ptr<BaseExporter>> Companion::GetExporter(BaseFactory& factory) const {
    if (const auto found = mRunExporters.find(&factory); found != mRunExporters.end()) {
        return found->second;
    }
    auto exporters = factory.GetExporter();
    const auto found = exporters.find(mExportType);
    if (found == exporters.end()) {
        return std::nullopt;
    }
    return found->second;
}

void Companion::FindRunExporters() {
    // GetExporter looks in this cache first, so entries left from an earlier mode would be
    // returned and kept.
    mRunExporters.clear();
    for (const auto& [type, factory] : mFactories) {
        if (auto exporter = GetExporter(*factory)) {
            mRunExporters.emplace(factory.get(), std::move(*exporter));
        }
    }
}

std::string Companion::GetStatusText() const {
    std::lock_guard lock(mStatusMutex);
    return mStatusText;
}

void Companion::SetStatusText(std::string text) {
    std::lock_guard lock(mStatusMutex);
    mStatusText = std::move(text);
}

std::optional<uint32_t> Companion::FindSegment(uint8_t segment) {
    // The first match wins: a segment at 0x1000 in mNodeSegments hides the same segment at 0x2000
    // in mConfigSegments.
    for (const auto* table : { &mNodeSegments, &mFileSegments, &mConfigSegments }) {
        const auto found = table->find(segment);
        if (found != table->end()) {
            return found->second;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<uint32_t, uint32_t>> Companion::GetSegmentOffset(uint8_t segment) {
    const auto file = mSegmentRanges.find(mCurrentFile);
    if (file == mSegmentRanges.end()) {
        return std::nullopt;
    }
    const auto found = file->second.find(segment);
    if (found == file->second.end()) {
        return std::nullopt;
    }
    return found->second;
}

namespace {

// Where the exporters on a worker of the parallel modding export queue their extra
// files; null elsewhere.
thread_local std::map<std::string, std::vector<char>>* tWorkerExtraFiles = nullptr;

} // namespace

// The queue is chosen per thread because mExtraFiles has no lock here; parallel workers must each
// fill a map of their own.
void Companion::AddExtraFile(const std::string& name, std::vector<char> data) {
    (tWorkerExtraFiles != nullptr ? *tWorkerExtraFiles : mExtraFiles)[name] = std::move(data);
}

Companion::WorkerExtraFiles::WorkerExtraFiles() {
    tWorkerExtraFiles = &files;
}

// Resets to null, not to an earlier value, so two of these must not overlap on one thread, and
// each must end on the thread that made it.
Companion::WorkerExtraFiles::~WorkerExtraFiles() {
    tWorkerExtraFiles = nullptr;
}

// A vector keeps call order and repeated names, where the map of AddExtraFile sorts and replaces.
void Companion::AddOrderedExtraFile(const std::string& name, std::vector<char> data) {
    mOrderedExtraFiles.emplace_back(name, std::move(data));
}

} // namespace QZ64
