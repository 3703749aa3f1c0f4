#include "corran/resource/archive/V2kArchive.h"

#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/ZipDirectory.h"
#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <unordered_set>
#include <zip.h>

namespace Corran {

namespace {

// The first read of an entry; later reads double what has arrived.
constexpr size_t kFirstReadBytes = 64 * 1024;
// Deflate cannot expand data more than about 1032 times.
constexpr zip_uint64_t kMaxDeflateRatio = 1100;

// Idle handles waiting in the pools of every zip archive together.
std::atomic<size_t> sIdleHandles { 0 };

// Counts one more idle handle; false, counting nothing, when kMaxIdleHandles wait already.
bool ReserveIdleHandle() {
    size_t idle = sIdleHandles.load();
    while (idle < V2kArchive::kMaxIdleHandles) {
        if (sIdleHandles.compare_exchange_weak(idle, idle + 1)) {
            return true;
        }
    }
    return false;
}

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

uint64_t ArchiveFileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// The methods whose expansion the size checks below bound; others (bzip2 expands
// millions of times) are refused.
bool IsReadableMethod(const zip_stat_t& stat) {
    return (stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
           (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
}

// Whether an entry's declared sizes can be true of an archive of archiveSize bytes:
// its compressed bytes lie inside the archive, a stored entry is as long as its
// compressed bytes and a deflated one expands no more than deflate can.
bool IsEntrySizePlausible(const zip_stat_t& stat, uint64_t archiveSize) {
    if ((stat.valid & ZIP_STAT_COMP_SIZE) == 0 || stat.comp_size > archiveSize) {
        return false;
    }
    if (stat.comp_method == ZIP_CM_STORE) {
        return stat.size == stat.comp_size;
    }
    return stat.size / kMaxDeflateRatio <= stat.comp_size;
}

} // namespace

V2kArchive::V2kArchive(const std::string& path) : Archive(path) {}

V2kArchive::~V2kArchive() {
    SPDLOG_TRACE("destruct v2karchive: {}", EscapeForLog(GetPath()));
    Close();
}

zip* V2kArchive::TakeHandle() {
    std::lock_guard lock(mPoolMutex);
    if (mHandlePool.empty()) {
        // Only a listed archive is opened again, and only as it was sized then: a file
        // put in its place since is not read.
        if (!mListed) {
            return nullptr;
        }
        std::string fault;
        if (!IsAsSized(fault)) {
            if (fault.empty()) {
                return nullptr;
            }
            SPDLOG_ERROR("Failed to reopen zip file \"{}\": {}", EscapeForLog(GetPath()), fault);
            return nullptr;
        }
        return zip_open(GetPath().c_str(), ZIP_RDONLY, nullptr);
    }
    zip* handle = mHandlePool.back();
    mHandlePool.pop_back();
    sIdleHandles--;
    return handle;
}

bool V2kArchive::IsAsSized(std::string& fault) {
    // A named pipe put in the archive's place would hold the open.
    const UserFileResult check = CheckUserFile(GetPath());
    if (check.status != UserFileStatus::Read) {
        // A file gone since (the archive of a missing file among them) is no fault.
        fault = check.status == UserFileStatus::Missing ? "" : check.Reason(0);
        return false;
    }
    const ZipDirectorySize size = SizeZipFile(GetPath());
    if (!size.fault.empty()) {
        fault = size.fault;
        return false;
    }
    if (size.entries != mSize.entries || size.bytes != mSize.bytes) {
        fault = fmt::format("its directory changed since it was listed ({} entries in {} bytes, now {} in {})",
                            mSize.entries, mSize.bytes, size.entries, size.bytes);
        return false;
    }
    return true;
}

void V2kArchive::ReturnHandle(zip* handle) {
    if (handle == nullptr) {
        return;
    }
    if (!ReserveIdleHandle()) {
        // Read-only: nothing to save.
        zip_discard(handle);
        return;
    }
    std::lock_guard lock(mPoolMutex);
    mHandlePool.push_back(handle);
}

void V2kArchive::EmptyPool() {
    sIdleHandles -= mHandlePool.size();
    mHandlePool.clear();
}

size_t V2kArchive::GetHandlePoolSize() {
    std::lock_guard lock(mPoolMutex);
    return mHandlePool.size();
}

bool V2kArchive::Open() {
    // Archives come from the user's mods: a named pipe or a device under an archive's
    // name would hold the open (and the program) until a writer came.
    const UserFileResult check = CheckUserFile(GetPath());
    if (check.status != UserFileStatus::Read && check.status != UserFileStatus::Missing) {
        SPDLOG_ERROR("Failed to load zip file \"{}\": {}", EscapeForLog(GetPath()), check.Reason(0));
        return false;
    }
    if (check.status == UserFileStatus::Read) {
        mSize = SizeZipFile(GetPath());
        if (!mSize.fault.empty()) {
            SPDLOG_ERROR("Failed to load zip file \"{}\": {}", EscapeForLog(GetPath()), mSize.fault);
            return false;
        }
    }
    // The archive itself counts, so that many empty archives still add up.
    if (!TakeShare({ 1, mSize.entries, mSize.bytes, 0 })) {
        return false;
    }
    int error = 0;
    zip* handle = zip_open(GetPath().c_str(), ZIP_CREATE, &error);
    if (handle == nullptr) {
        SPDLOG_ERROR("Failed to load zip file \"{}\": {}", EscapeForLog(GetPath()), ZipErrorText(error));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(handle, 0);
    size_t longNames = 0;
    for (zip_int64_t i = 0; i < count; i++) {
        const char* name = zip_get_name(handle, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) {
            continue;
        }
        const std::string entry(name);
        if (entry.empty() || entry.back() == '/') {
            continue;
        }
        if (entry.size() > kMaxEntryNameBytes) {
            longNames++;
        } else if (!IsRelativeEntryPath(entry)) {
            SPDLOG_ERROR("Refusing entry \"{}\" of zip archive {}: its path leaves the archive", EscapeForLog(entry),
                         EscapeForLog(GetPath()));
        } else if (HasFile(entry)) {
            // Which of the two a reader would get depends on the reader: neither is served.
            SPDLOG_ERROR("Refusing entry \"{}\" of zip archive {}: the archive holds it twice", EscapeForLog(entry),
                         EscapeForLog(GetPath()));
            mRefusedEntries.insert(entry);
        } else {
            IndexFile(entry);
        }
    }
    if (longNames > 0) {
        SPDLOG_ERROR("Refusing {} entries of zip archive {}: their names are longer than {} bytes", longNames,
                     EscapeForLog(GetPath()), kMaxEntryNameBytes);
    }
    for (const auto& refused : mRefusedEntries) {
        UnindexFile(refused);
    }
    mListed = true;
    ReturnHandle(handle);
    return true;
}

bool V2kArchive::Close() {
    std::lock_guard lock(mPoolMutex);
    bool closed = true;
    for (zip* handle : mHandlePool) {
        if (zip_close(handle) == -1) {
            SPDLOG_ERROR("Failed to close pooled zip file \"{}\"", EscapeForLog(GetPath()));
            // A handle that fails to close still owns its memory.
            zip_discard(handle);
            closed = false;
        }
    }
    EmptyPool();
    return closed;
}

std::shared_ptr<File> V2kArchive::LoadFile(uint64_t hash) {
    const auto manager = GetContextArchiveManager();
    const std::string* path = manager != nullptr ? manager->HashToString(hash) : nullptr;
    return path != nullptr ? LoadFile(*path) : nullptr;
}

std::shared_ptr<File> V2kArchive::LoadFile(const std::string& path) {
    zip* handle = TakeHandle();
    if (handle == nullptr) {
        SPDLOG_TRACE("Failed to open file {} from zip archive {}. Archive not open.", EscapeForLog(path),
                     EscapeForLog(GetPath()));
        return nullptr;
    }
    std::shared_ptr<File> file;
    try {
        file = ReadEntry(handle, path);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed to read file {} from zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                     e.what());
    }
    ReturnHandle(handle);
    return file;
}

std::shared_ptr<File> V2kArchive::ReadEntry(zip* handle, const std::string& path) {
    if (path.size() > kMaxEntryNameBytes || !IsRelativeEntryPath(path) || mRefusedEntries.contains(path)) {
        SPDLOG_TRACE("Refusing file {} of zip archive {}.", EscapeForLog(path), EscapeForLog(GetPath()));
        return nullptr;
    }
    const zip_int64_t index = zip_name_locate(handle, path.c_str(), 0);
    if (index < 0) {
        SPDLOG_TRACE("Failed to find file {} in zip archive  {}.", EscapeForLog(path), EscapeForLog(GetPath()));
        return nullptr;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(handle, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        SPDLOG_TRACE("Failed to get entry information for file {} in zip archive  {}.", EscapeForLog(path),
                     EscapeForLog(GetPath()));
        return nullptr;
    }
    if (stat.size == 0) {
        SPDLOG_TRACE("Failed to load file {}; filesize 0", EscapeForLog(path));
        return nullptr;
    }
    if (!IsReadableMethod(stat)) {
        SPDLOG_ERROR("Refusing file {} in zip archive {}: compression method {} (only stored and deflated entries "
                     "are read)",
                     EscapeForLog(path), EscapeForLog(GetPath()), stat.comp_method);
        return nullptr;
    }
    if (!IsEntrySizePlausible(stat, ArchiveFileSize(GetPath()))) {
        SPDLOG_ERROR("Refusing file {} in zip archive {}: it declares {} bytes from {} compressed bytes",
                     EscapeForLog(path), EscapeForLog(GetPath()), stat.size, stat.comp_size);
        return nullptr;
    }
    if (stat.size > EntryByteLimit(path)) {
        SPDLOG_ERROR("Refusing file {} in zip archive {}: it declares {} bytes, more than the {} it may hold",
                     EscapeForLog(path), EscapeForLog(GetPath()), stat.size, EntryByteLimit(path));
        return nullptr;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
        zip_fopen_index(handle, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (entry == nullptr) {
        // Listed but not there to read: its header lies past the end of the file, or is no header.
        SPDLOG_WARN("Dropping file {} of zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                    zip_strerror(handle));
        return nullptr;
    }

    auto file = std::make_shared<File>();
    file->Buffer = std::make_shared<std::vector<char>>();
    // The buffer grows with the bytes that actually arrive, so a declared size that the
    // data does not back costs no memory.
    auto& buffer = *file->Buffer;
    while (buffer.size() < stat.size) {
        const size_t offset = buffer.size();
        buffer.resize(offset + std::min<zip_uint64_t>(stat.size - offset, std::max<size_t>(offset, kFirstReadBytes)));
        const zip_int64_t read = zip_fread(entry.get(), buffer.data() + offset, buffer.size() - offset);
        if (read != static_cast<zip_int64_t>(buffer.size() - offset)) {
            SPDLOG_WARN("Dropping file {} of zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                        read < 0 ? zip_file_strerror(entry.get()) : "its data ends early");
            return nullptr;
        }
    }
    // The stream must end where the entry says: reading on to its end also has the
    // checksum checked, and a stream longer than declared is no entry of this archive.
    char extra = 0;
    const zip_int64_t beyond = zip_fread(entry.get(), &extra, 1);
    if (beyond != 0) {
        SPDLOG_ERROR("Refusing file {} in zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                     beyond > 0 ? fmt::format("its data runs past the {} bytes it declares", stat.size)
                                : std::string("its data does not match its checksum"));
        return nullptr;
    }
    // Bytes that fail the entry's checks at close are not handed out.
    if (const int fault = zip_fclose(entry.release()); fault != 0) {
        SPDLOG_WARN("Dropping file {} of zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                    ZipErrorText(fault));
        return nullptr;
    }
    file->IsLoaded = true;
    return file;
}

bool V2kArchive::WriteFile(const std::string& path, const std::vector<char>& data) {
    if (!IsLoaded()) {
        SPDLOG_ERROR("Cannot write to zip: Archive is not open.");
        return false;
    }
    zip* handle = zip_open(GetPath().c_str(), ZIP_CREATE, nullptr);
    if (handle == nullptr) {
        SPDLOG_ERROR("Failed to open zip file \"{}\" for writing", EscapeForLog(GetPath()));
        return false;
    }
    zip_source_t* source = zip_source_buffer(handle, data.data(), data.size(), 0);
    if (source == nullptr) {
        SPDLOG_ERROR("Failed to create zip source for file \"{}\"", EscapeForLog(path));
        zip_discard(handle);
        return false;
    }
    if (zip_file_add(handle, path.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        SPDLOG_ERROR("Failed to add file \"{}\" to ZIP", EscapeForLog(path));
        zip_source_free(source);
        zip_discard(handle);
        return false;
    }
    if (zip_close(handle) != 0) {
        zip_error_t* error = zip_get_error(handle);
        SPDLOG_ERROR("Failed to save changes to zip archive: {} ({})", zip_error_strerror(error),
                     zip_error_code_zip(error));
        zip_discard(handle);
        return false;
    }

    {
        // Later reads must see the saved file, not the one the pooled handles opened,
        // and open it as it is now sized.
        std::lock_guard lock(mPoolMutex);
        mSize = SizeZipFile(GetPath());
        for (zip* pooled : mHandlePool) {
            if (zip_close(pooled) != 0) {
                zip_discard(pooled);
            }
        }
        EmptyPool();
    }
    SPDLOG_INFO("Successfully wrote file: {}", EscapeForLog(path));
    IndexFile(path);
    return true;
}

} // namespace Corran
