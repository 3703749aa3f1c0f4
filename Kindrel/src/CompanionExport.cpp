/*
 * Writes parsed results out as archive entries, modding files or source text, depending on
 * mExportType. ProcessExportFile exports the current file's assets one by one through ExportAsset,
 * and ExportSubFiles does the same for sub-files, or splits them among worker threads in the
 * modding and XML modes. ReleaseFileData and DisposeReleasedData then hand finished data to a
 * background task for destruction. FinishArchive comes last for an archive, since it closes it.
 */
#include "Companion.h"

#include "archive/BinaryWrapper.h"
#include "factories/ExportText.h"
#include "utils/ExtractorLog.h"
#include "utils/OutputFiles.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace QZ64 {

namespace {

std::string WithForwardSlashes(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

} // namespace

// The workers read every parse result (an exporter looks symbols up in other files), so
// while they run the results stay as they are: each export works on its own copy of its
// asset's node and name, and the names exporters chose are stored once all have joined.
struct Companion::ParallelExportContext {
    std::filesystem::path basePath;
    // Held only while folders are created; the file writes themselves run side by side.
    std::mutex directoryMutex;
    // Guards both mModdingMap and the renamed list below.
    std::mutex moddingMapMutex;
    // The pointers lead into the vectors of mParseResults, so those must not grow or move until
    // the names are stored.
    std::vector<std::pair<ParseResultData*, std::string>> renamed;
};

void Companion::WriteArchiveEntry(const std::string& name, std::vector<char> data) {
    mArchive->AddFile(name, std::move(data));
}

// Moves the bytes out and empties the queue, so a second call writes nothing twice.
void Companion::WriteQueuedExtraFiles(const std::filesystem::path& directory) {
    for (auto& [name, bytes] : mExtraFiles) {
        WriteArchiveEntry(WithForwardSlashes((directory / name).generic_string()), std::move(bytes));
    }
    mExtraFiles.clear();
}

// Exports one asset in the current mode. It reads mCurrentOutputPath and mExtraFiles, so the
// caller sets the path first and clears the queue between assets.
void Companion::ExportAsset(ParseResultData& result, BaseFactory& factory, BaseExporter& exporter) {
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    switch (mExportType) {
        case ExportType::Binary: {
            const auto noExportEntry = FindYamlEntry(result.node, "no_export");
            const bool noExport = noExportEntry && noExportEntry->as<bool>();
            if (!noExport && !(mDialogPack && factory.BelongsToDialogPack())) {
                // The exporter may rename the entry; a local copy keeps result.name unchanged in
                // this mode.
                std::string name = result.name;
                exporter.Export(stream, *result.data, name, result.node, &name);
                const std::string bytes = stream.str();
                WriteArchiveEntry(name, std::vector<char>(bytes.begin(), bytes.end()));
            }
            // Runs even for an asset whose own entry is left out, because its parser or exporter
            // may have queued extra files.
            WriteQueuedExtraFiles(mCurrentOutputPath);
            break;
        }
        case ExportType::Modding:
        case ExportType::XML: {
            // Taken before the call, since Export can overwrite result.name and the modding map
            // needs the old name as its key.
            const std::string before = result.name;
            exporter.Export(stream, *result.data, result.name, result.node, &result.name);
            const std::string bytes = stream.str();
            // An exporter that writes nothing gets no file, no map entry and no extra files.
            if (bytes.empty()) {
                break;
            }
            const std::filesystem::path file = mOutputPath + "/" + result.name;
            CreateParentDirectory(file);
            mModdingMap[before] = result.name;
            WriteOutputFile(file, bytes);
            for (const auto& [name, extra] : mExtraFiles) {
                const std::filesystem::path target =
                    std::filesystem::path(mOutputPath) / mCurrentOutputPath / WithForwardSlashes(name);
                CreateParentDirectory(target);
                WriteOutputFile(target, std::string(extra.begin(), extra.end()));
            }
            break;
        }
        case ExportType::Header:
        case ExportType::Code: {
            const ExportResult exported = exporter.Export(stream, *result.data, result.name, result.node, &result.name);
            // Only collects the text here; ProcessExportFile writes it out through
            // WriteSourceOutput after the last asset.
            AddSourceEntry(result, factory, FlattenSymbolFolders(stream.str()), exported);
            break;
        }
    }
}

// Writes the whole map each time. ProcessExportFile calls this after each file, so every later
// call replaces the list with a fuller one.
void Companion::WriteModdingConfig() {
    YAML::Node assets(YAML::NodeType::Map);
    for (const auto& [before, after] : mModdingMap) {
        assets[before] = after;
    }
    YAML::Node config;
    config["assets"] = assets;
    // A run that exported no file has not made the folder yet.
    const std::filesystem::path file = std::filesystem::path(mOutputPath) / "modding.yml";
    CreateParentDirectory(file);
    WriteOutputFile(file, YAML::Dump(config));
}

void Companion::ExportSubFiles(const std::filesystem::path& basePath) {
    if (mExportType == ExportType::Modding || mExportType == ExportType::XML) {
        const size_t count = mSubFiles.size();
        // Leaves one core free but uses at least one thread. hardware_concurrency may return 0,
        // and the inner max keeps the subtraction from wrapping around.
        const size_t threads = std::max<size_t>(1, std::max(1u, std::thread::hardware_concurrency()) - 1);
        KINDREL_LOG_INFO("Exporting {} sub-files using {} threads", count, threads);
        // Rounds up so that no sub-file is left over. For 20 sub-files and 7 threads the chunk is
        // 3: six workers take 18 and the seventh takes 2.
        const size_t chunk = (count + threads - 1) / threads;
        ParallelExportContext context { basePath, {}, {}, {} };
        std::vector<std::thread> workers;
        for (size_t k = 0; k < threads; k++) {
            const size_t first = k * chunk;
            const size_t last = std::min(count, (k + 1) * chunk);
            // With fewer sub-files than threads the later ranges are empty and start no worker.
            if (first < last) {
                workers.emplace_back([this, &context, first, last] { ParallelExportWorker(context, first, last); });
            }
        }
        // The workers hold context by reference and read the result names, so all must end before
        // the names below change.
        for (auto& worker : workers) {
            worker.join();
        }
        for (auto& [result, name] : context.renamed) {
            result->name = std::move(name);
        }
        KINDREL_LOG_INFO("Parallel export complete: {} modded assets", mModdingMap.size());
        if (mWriteOutput) {
            WriteModdingConfig();
        }
        return;
    }

    // The loop walks a copy, so it stays valid if mSubFiles changes during an export.
    const std::vector<std::string> subFiles = mSubFiles;
    for (size_t i = 0; i < subFiles.size(); i++) {
        const std::string& name = subFiles[i];
        // ProcessExportFile and ExportAsset take the file and its folder from these two fields.
        mCurrentOutputPath = basePath / name;
        mCurrentFile = name;
        if (mProcessedFiles.contains(name)) {
            continue;
        }
        // Stands outside the try block, so a stop request ends the loop instead of being counted
        // as a failed sub-file.
        ThrowIfStopped();
        try {
            ProcessExportFile();
        } catch (const std::exception& error) {
            KINDREL_LOG_ERROR("Sub-file export failed [{}] {}: {}", i, name, error.what());
            mFailedAssets++;
        } catch (...) {
            KINDREL_LOG_ERROR("Sub-file export crashed [{}] {}", i, name);
            mFailedAssets++;
        }
        // Failed sub-files are entered too, so they are not tried again and AddSubFileAsset
        // refuses their names.
        if (mWriteOutput) {
            mProcessedFiles.insert(name);
        }
    }
}

// Exports sub-files first up to, but not including, last. Exceptions are caught per sub-file,
// because one that left a thread would end the program; the rest of that sub-file's assets are
// skipped and the worker goes on with the next.
void Companion::ParallelExportWorker(ParallelExportContext& context, size_t first, size_t last) {
    for (size_t i = first; i < last; i++) {
        const std::string& name = mSubFiles[i];
        try {
            const auto results = mParseResults.find(name);
            if (results == mParseResults.end() || results->second.empty()) {
                continue;
            }
            for (ParseResultData& result : results->second) {
                const auto factory = GetFactory(result.type);
                const auto exporter = factory ? GetExporter(**factory) : std::nullopt;
                if (!exporter) {
                    continue;
                }
                const std::string before = result.name;
                std::string assetName = result.name;
                YAML::Node node = YAML::Clone(result.node);
                std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
                // Declared before Export and read after it, so each asset's extra files stay apart
                // from mExtraFiles, which the one-by-one path uses.
                WorkerExtraFiles extras;
                (*exporter)->Export(stream, *result.data, assetName, node, &assetName);
                {
                    std::lock_guard lock(context.moddingMapMutex);
                    // Recorded even when nothing was written, as the one-by-one path also keeps
                    // the new name then.
                    context.renamed.emplace_back(&result, assetName);
                }
                const std::string bytes = stream.str();
                if (bytes.empty()) {
                    continue;
                }
                const std::filesystem::path file = mOutputPath + "/" + assetName;
                {
                    std::lock_guard lock(context.directoryMutex);
                    CreateParentDirectory(file);
                }
                WriteOutputFile(file, bytes);
                // An exporter names its extra files by its symbol's folder: they stand
                // beside the file it wrote.
                for (const auto& [name, extra] : extras.files) {
                    const std::filesystem::path target =
                        file.parent_path() / std::filesystem::path(WithForwardSlashes(name)).filename();
                    WriteOutputFile(target, std::string(extra.begin(), extra.end()));
                }
                // Taken last, so a failed write leaves no entry pointing to a file that is not
                // there.
                std::lock_guard lock(context.moddingMapMutex);
                mModdingMap[before] = assetName;
            }
            if (mProgress != nullptr) {
                mProgress->fetch_add(1);
            }
        } catch (const std::exception& error) {
            KINDREL_LOG_ERROR("Sub-file export failed [{}] {}: {}", i, name, error.what());
            mFailedAssets++;
        } catch (...) {
            KINDREL_LOG_ERROR("Sub-file export crashed [{}] {}", i, name);
            mFailedAssets++;
        }
    }
}

// Unlinks the file's data from the maps without destroying it, which is quick. Files that others
// refer to stay, since lookups still reach them through mExternalFiles.
void Companion::ReleaseFileData(const std::string& file) {
    if (!mRunExternalFiles.contains(file)) {
        mReleased.push_back({ mParseResults.extract(file), mAddressMap.extract(file), mNodeTypeCache.extract(file) });
    }
}

void Companion::DisposeReleasedData() {
    // Waiting first means at most one disposal task runs, so released data cannot pile up across
    // several.
    WaitForDisposal();
    if (mReleased.empty()) {
        return;
    }
    std::vector<ReleasedFile> batch;
    batch.swap(mReleased);
    try {
        mDisposal = std::async(std::launch::async, [batch = std::move(batch)]() mutable { batch.clear(); });
    } catch (const std::system_error&) {
        // Without a thread the batch is destroyed here, with the task that held it.
    }
}

void Companion::WaitForDisposal() {
    if (mDisposal.valid()) {
        // get() leaves the future invalid, so further calls return at once, and it rethrows
        // anything the task threw.
        mDisposal.get();
    }
}

// Meant to run once: it moves the bytes out of mOrderedExtraFiles and closes the archive.
void Companion::FinishArchive() {
    KINDREL_LOG_INFO("Writing version file");
    WriteArchiveEntry("version", mVersionEntry);
    for (auto& [name, bytes] : mOrderedExtraFiles) {
        WriteArchiveEntry(name, std::move(bytes));
    }
    SetStatusText("Writing archive to disk...");
    if (mStageCallback) {
        mStageCallback(WritingArchiveStage);
    }
    // From here the progress counters count the archive's entries.
    mArchive->SetWriteProgress([this](uint64_t written, uint64_t total) {
        if (mProgress != nullptr) {
            mProgress->store(written);
        }
        if (mTotal != nullptr) {
            mTotal->store(total);
        }
    });
    mArchive->SetStopCheck(mStopRequested);
    mArchive->Close();
    // Reached only if Close did not throw.
    mArchiveWritten = true;
}

void Companion::ProcessExportFile() {
    bool wroteSource = false;
    const auto results = mParseResults.find(mCurrentFile);
    if (results != mParseResults.end()) {
        for (ParseResultData& result : results->second) {
            // A copy, because the export may rename the result and the error text should give the
            // name it started with.
            const std::string name = result.name;
            SetStatusText("Exporting: " + name);
            if (mProgress != nullptr) {
                mProgress->fetch_add(1);
            }
            const auto factory = GetFactory(result.type);
            const auto exporter = factory ? GetExporter(**factory) : std::nullopt;
            if (!exporter) {
                continue;
            }
            try {
                if (mWriteOutput) {
                    ExportAsset(result, **factory, **exporter);
                }
            } catch (const std::exception& error) {
                throw std::runtime_error("Error exporting " + name + ": " + error.what());
            }
            // Drops extra files left in the queue, so that they are not written as part of the
            // next asset.
            mExtraFiles.clear();
        }
    }

    if (mWriteOutput) {
        if (mExportType == ExportType::Modding || mExportType == ExportType::XML) {
            WriteModdingConfig();
        } else if (mExportType == ExportType::Header || mExportType == ExportType::Code) {
            wroteSource = WriteSourceOutput();
        }
    }

    const bool sourceMode = mExportType == ExportType::Header || mExportType == ExportType::Code;
    // Binary runs set no flag, so NodeHasChanges goes on returning true for them. A source run
    // sets one only if WriteSourceOutput reported success. An exporter that threw has already left
    // this method, so its file stays unmarked.
    if (mExportType == ExportType::Binary || (sourceMode && !wroteSource)) {
        return;
    }
    // Marks only entries that the change test made: with modding on it makes none.
    const std::string key = RelativeToSource(mCurrentFile);
    if (mHashCache.IsMap() && std::as_const(mHashCache)[key].IsDefined()) {
        mHashCache[key]["extracted"][ExportTypeToString(mExportType)] = true;
    }
}

} // namespace QZ64
