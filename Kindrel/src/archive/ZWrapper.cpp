#include "archive/ZWrapper.h"

#include "archive/EntryDeflater.h"
#include "utils/DriverState.h"
#include "utils/ExtractorLog.h"
#include "utils/OutputFiles.h"

#include "bytestream/ReplaceFile.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <zip.h>

namespace QZ64 {

namespace {

// The bytes of a zip archive without entries: its end-of-central-directory record.
constexpr char kEmptyZip[22] = { 'P', 'K', 5, 6 };

// True for a relative name none of whose parts climbs out of the folder it is put in.
bool StaysInside(const std::filesystem::path& name) {
    if (name.empty() || name.has_root_path()) {
        return false;
    }
    for (const auto& part : name) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Turns the zip library's share of the archive written into whole entries. The
// library advances its share by one entry's part as each entry is written.
struct EntryProgress {
    const BinaryWrapper::WriteProgress& report;
    uint64_t total;
    uint64_t written = 0;
};

void ReportEntries(zip_t*, double share, void* state) {
    auto& progress = *static_cast<EntryProgress*>(state);
    const auto written = std::min(progress.total, static_cast<uint64_t>(share * progress.total + 1e-6));
    if (written != progress.written) {
        progress.written = written;
        progress.report(written, progress.total);
    }
}

struct StopState {
    const StopCheck& stopRequested;
    bool stopped = false;
};

int StopWriting(zip_t*, void* state) {
    auto& stop = *static_cast<StopState*>(state);
    stop.stopped = stop.stopped || stop.stopRequested();
    return stop.stopped ? 1 : 0;
}

} // namespace

ZWrapper::ZWrapper(const std::string& path, size_t threads)
    : BinaryWrapper(path), mThreads(threads) {}

ZWrapper::~ZWrapper() {
    if (mZip != nullptr && mOpen) {
        zip_discard(mZip);
    }
    zip_source_free(mMemory);
    if (mTemp != nullptr && !mFinalized) {
        mTemp->Close();
        mLayer->Remove(mTempPath);
    }
}

int32_t ZWrapper::CreateArchive() {
    // The file is made now, so that the path's folder is known to be writable and
    // the temporary name is taken while the archive is open.
    RemoveLeftOutputFiles(mPath);
    std::filesystem::path temporary;
    std::error_code createError;
    mLayer = &Bytestream::ActiveFileLayer();
    mTemp = mLayer->CreateBeside(mPath, temporary, createError);
    mTempPath = temporary.string();
    const bool created = mTemp != nullptr;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = created ? zip_source_buffer_create(nullptr, 0, 0, &error) : nullptr;
    zip_t* zip = memory != nullptr ? zip_open_from_source(memory, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (zip == nullptr) {
        zip_source_free(memory);
        throw std::runtime_error("[ZWrapper] Could not open '" + mTempPath + "' for writing");
    }
    // Kept past zip_close, which completes the archive in it.
    zip_source_keep(memory);
    mMemory = memory;
    mZip = zip;
    mOpen = true;
    mDeflater = std::make_unique<EntryDeflater>(mThreads);
    KINDREL_LOG_INFO("Loaded ZIP (V2K) archive: {}", mPath);
    return 0;
}

void ZWrapper::WriteDebugCopy(const std::string& name, const std::vector<char>& data) {
    KINDREL_LOG_INFO("Creating debug file: debug/{}", name);
    if (!StaysInside(name)) {
        KINDREL_LOG_ERROR("[ZWrapper] Debug copy of '{}' refused: the name leads outside 'debug/'", name);
        return;
    }
    const std::filesystem::path target = std::filesystem::path("debug") / name;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

bool ZWrapper::AddFile(const std::string& name, std::vector<char> data) {
    if (GetDriverState().IsDebug()) {
        WriteDebugCopy(name, data);
    }
    std::lock_guard lock(mMutex);
    if (!mOpen) {
        throw std::runtime_error("[ZWrapper] Cannot add '" + name + "': the archive is not open");
    }
    const size_t size = data.size();
    zip_source_t* source = mDeflater->Add(mZip, std::move(data));
    if (source == nullptr || zip_file_add(mZip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        KINDREL_LOG_ERROR("[ZWrapper] Failed to add '{}' ({} bytes)", name, size);
        throw std::runtime_error("[ZWrapper] Failed to add '" + name + "'");
    }
    return true;
}

bool ZWrapper::SaveBytes(const char* bytes, size_t size) {
    return !mTemp->Write(std::string_view(bytes, size));
}

bool ZWrapper::SaveMemory() {
    if (zip_source_open(mMemory) != 0) {
        return false;
    }
    std::vector<char> chunk(1 << 20);
    zip_int64_t count = 0;
    bool written = true;
    while (written && (count = zip_source_read(mMemory, chunk.data(), chunk.size())) > 0) {
        written = !mTemp->Write(std::string_view(chunk.data(), static_cast<size_t>(count)));
    }
    zip_source_close(mMemory);
    return written && count == 0;
}

int32_t ZWrapper::Close() {
    std::lock_guard lock(mMutex);
    if (mZip == nullptr || !mOpen) {
        return -1;
    }
    const zip_int64_t entries = zip_get_num_entries(mZip, 0);
    const bool hasEntries = entries > 0;
    EntryProgress progress { mWriteProgress, static_cast<uint64_t>(std::max<zip_int64_t>(entries, 0)) };
    if (mWriteProgress) {
        mWriteProgress(0, progress.total);
        // Called again for every half entry's share, so no entry boundary is missed.
        const double precision = hasEntries ? 0.5 / static_cast<double>(entries) : 1.0;
        zip_register_progress_callback_with_state(mZip, precision, ReportEntries, nullptr, &progress);
    }
    StopState stop { mStopRequested };
    if (mStopRequested) {
        zip_register_cancel_callback_with_state(mZip, StopWriting, nullptr, &stop);
    }
    const bool written = zip_close(mZip) == 0;
    if (!written) {
        zip_discard(mZip);
    }
    mZip = nullptr;
    mOpen = false;
    mDeflater.reset();
    // A stop that came as the zip library finished is honoured all the same.
    if (stop.stopped) {
        throw RunStopped();
    }
    if (!written) {
        throw std::runtime_error("[ZWrapper] Failed to finalize '" + mPath + "'");
    }
    // The zip library leaves no bytes for an archive without entries.
    const bool saved = hasEntries ? SaveMemory() : SaveBytes(kEmptyZip, sizeof(kEmptyZip));
    zip_source_free(mMemory);
    mMemory = nullptr;
    if (!saved) {
        throw std::runtime_error("[ZWrapper] Could not write '" + mTempPath + "'");
    }
    // On the device before it takes the archive's name: a power loss after the move must
    // not leave a "qz.v2k" that is short of its entries.
    const Bytestream::ReplaceResult committed = Bytestream::CommitReplacement(*mLayer, *mTemp, mTempPath, mPath);
    if (committed.failure == Bytestream::ReplaceFailure::Write) {
        throw std::runtime_error("[ZWrapper] Could not write '" + mTempPath +
                                 "' to the disk: " + committed.error.message());
    }
    if (!committed) {
        throw std::runtime_error("[ZWrapper] Could not move '" + mTempPath + "' to '" + mPath +
                                 "': " + committed.error.message());
    }
    KINDREL_LOG_INFO("[ZWrapper] '{}' is on the disk as '{}'", mTempPath, mPath);
    if (committed.folderError) {
        KINDREL_LOG_WARN("[ZWrapper] Could not flush the folder of '{}': {}", mPath, committed.folderError.message());
    }
    mFinalized = true;
    if (mWriteProgress && progress.written != progress.total) {
        mWriteProgress(progress.total, progress.total);
    }
    return 0;
}

} // namespace QZ64
