#include "corran/resource/archive/V2kArchive.h"

#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/ZipDirectory.h"
#include "corran/resource/archive/ZipEntryData.h"
#include "corran/utils/LogText.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <algorithm>
#include <atomic>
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
// Nor does it need many more bytes than it expands to: data it cannot shrink costs at
// most 9 bits a byte (fixed codes), besides a few bytes of block headers.
constexpr zip_uint64_t kDeflateSlackBytes = 1024;

// Idle handles of every zip archive together that keep their file open.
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

// The methods whose expansion the size checks below bound; others (bzip2 expands
// millions of times) are refused.
bool IsReadableMethod(const zip_stat_t& stat) {
    return (stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
           (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
}

// Whether an entry's declared sizes can be true of an archive of archiveSize bytes:
// its compressed bytes lie inside the archive, a stored entry is as long as its
// compressed bytes and a deflated one expands no more, and shrinks no less, than
// deflate can: its compressed bytes are read whole before they are expanded.
bool IsEntrySizePlausible(const zip_stat_t& stat, uint64_t archiveSize) {
    if ((stat.valid & ZIP_STAT_COMP_SIZE) == 0 || stat.comp_size > archiveSize) {
        return false;
    }
    if (stat.comp_method == ZIP_CM_STORE) {
        return stat.size == stat.comp_size;
    }
    return stat.size / kMaxDeflateRatio <= stat.comp_size && stat.comp_size / 9 * 8 <= stat.size + kDeflateSlackBytes;
}

} // namespace

V2kArchive::V2kArchive(const std::string& path) : Archive(path), mSource(path) {}

V2kArchive::~V2kArchive() {
    SPDLOG_TRACE("destruct v2karchive: {}", EscapeForLog(GetPath()));
    Close();
}

zip* V2kArchive::TakeHandle() {
    if (!mListed) {
        return nullptr;
    }
    if (mHandle == nullptr || (mHasFile && !mSource.IsOpen())) {
        // Only a listed archive is opened again, and only as it was sized then: a file
        // put in its place since is not read.
        std::string fault;
        const bool reopened = IsAsSized(fault) && (mHandle == nullptr ? OpenHandle(fault) : mSource.PickUp(fault));
        if (!reopened) {
            if (!fault.empty()) {
                SPDLOG_ERROR("Failed to reopen zip file \"{}\": {}", EscapeForLog(GetPath()), fault);
            }
            return nullptr;
        }
    } else if (mCountedIdle) {
        sIdleHandles--;
        mCountedIdle = false;
    }
    return mHandle;
}

bool V2kArchive::OpenHandle(std::string& fault) {
    mHandle = mSource.OpenArchive(fault);
    mHasFile = mSource.IsOpen();
    return mHandle != nullptr;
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

void V2kArchive::ReturnHandle() {
    if (mSource.IsOpen()) {
        if (ReserveIdleHandle()) {
            mCountedIdle = true;
        } else {
            mSource.PutDown();
        }
    }
}

bool V2kArchive::DiscardHandle() {
    bool closed = true;
    if (mHandle != nullptr && zip_close(mHandle) == -1) {
        SPDLOG_ERROR("Failed to close zip file \"{}\"", EscapeForLog(GetPath()));
        // A handle that fails to close still owns its memory.
        zip_discard(mHandle);
        closed = false;
    }
    mHandle = nullptr;
    mSource.PutDown();
    if (mCountedIdle) {
        sIdleHandles--;
        mCountedIdle = false;
    }
    return closed;
}

bool V2kArchive::KeepsFileOpen() {
    std::lock_guard lock(mHandleMutex);
    return mSource.IsOpen();
}

bool V2kArchive::Open() {
    if (mListed) {
        return true;
    }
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
    std::lock_guard lock(mHandleMutex);
    std::string fault;
    if (!OpenHandle(fault)) {
        SPDLOG_ERROR("Failed to load zip file \"{}\": {}", EscapeForLog(GetPath()), fault);
        return false;
    }
    zip* handle = mHandle;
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
    ReturnHandle();
    return true;
}

bool V2kArchive::Close() {
    std::lock_guard lock(mHandleMutex);
    return DiscardHandle();
}

std::shared_ptr<File> V2kArchive::LoadFile(uint64_t hash) {
    const auto manager = GetContextArchiveManager();
    const std::string* path = manager != nullptr ? manager->HashToString(hash) : nullptr;
    return path != nullptr ? LoadFile(*path) : nullptr;
}

std::shared_ptr<File> V2kArchive::LoadFile(const std::string& path) {
    if (path.size() > kMaxEntryNameBytes || !IsRelativeEntryPath(path) || mRefusedEntries.contains(path)) {
        SPDLOG_TRACE("Refusing file {} of zip archive {}.", EscapeForLog(path), EscapeForLog(GetPath()));
        return nullptr;
    }
    // Whatever needs no handle is done before taking it.
    const uint64_t limit = EntryByteLimit(path);
    zip_stat_t stat;
    std::vector<char> stored;
    bool read = false;
    {
        // Each reader holds the handle for one entry and waits for no other meanwhile,
        // so the handle always comes back.
        std::lock_guard lock(mHandleMutex);
        zip* handle = TakeHandle();
        if (handle == nullptr) {
            SPDLOG_TRACE("Failed to open file {} from zip archive {}. Archive not open.", EscapeForLog(path),
                         EscapeForLog(GetPath()));
            return nullptr;
        }
        try {
            read = ReadStoredBytes(handle, path, limit, stat, stored);
        } catch (const std::exception& e) {
            SPDLOG_ERROR("Failed to read file {} from zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                         e.what());
        }
        // The next reader reads while this one expands what it read.
        ReturnHandle();
    }
    if (!read) {
        return nullptr;
    }
    try {
        return ExpandEntry(path, stat, stored);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("Failed to read file {} from zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                     e.what());
    }
    return nullptr;
}

bool V2kArchive::ReadStoredBytes(zip* handle, const std::string& path, uint64_t limit, zip_stat_t& stat,
                                 std::vector<char>& bytes) {
    const zip_int64_t index = zip_name_locate(handle, path.c_str(), 0);
    if (index < 0) {
        SPDLOG_TRACE("Failed to find file {} in zip archive  {}.", EscapeForLog(path), EscapeForLog(GetPath()));
        return false;
    }
    zip_stat_init(&stat);
    if (zip_stat_index(handle, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        SPDLOG_TRACE("Failed to get entry information for file {} in zip archive  {}.", EscapeForLog(path),
                     EscapeForLog(GetPath()));
        return false;
    }
    if (stat.size == 0) {
        SPDLOG_TRACE("Failed to load file {}; filesize 0", EscapeForLog(path));
        return false;
    }
    if (!IsReadableMethod(stat)) {
        SPDLOG_ERROR("Refusing file {} in zip archive {}: compression method {} (only stored and deflated entries "
                     "are read)",
                     EscapeForLog(path), EscapeForLog(GetPath()), stat.comp_method);
        return false;
    }
    if (!IsEntrySizePlausible(stat, mSource.ListedSize())) {
        SPDLOG_ERROR("Refusing file {} in zip archive {}: it declares {} bytes from {} compressed bytes",
                     EscapeForLog(path), EscapeForLog(GetPath()), stat.size, stat.comp_size);
        return false;
    }
    if (stat.size > limit) {
        SPDLOG_ERROR("Refusing file {} in zip archive {}: it declares {} bytes, more than the {} it may hold",
                     EscapeForLog(path), EscapeForLog(GetPath()), stat.size, limit);
        return false;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
        zip_fopen_index(handle, static_cast<zip_uint64_t>(index), ZIP_FL_COMPRESSED), &zip_fclose);
    if (entry == nullptr) {
        // Listed but not there to read: its header lies past the end of the file, or is no header.
        SPDLOG_WARN("Dropping file {} of zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                    zip_strerror(handle));
        return false;
    }
    // The buffer grows with the bytes that actually arrive, so a declared size that the
    // data does not back costs no memory.
    while (bytes.size() < stat.comp_size) {
        const size_t offset = bytes.size();
        bytes.resize(offset +
                     std::min<zip_uint64_t>(stat.comp_size - offset, std::max<size_t>(offset, kFirstReadBytes)));
        const zip_int64_t read = zip_fread(entry.get(), bytes.data() + offset, bytes.size() - offset);
        if (read != static_cast<zip_int64_t>(bytes.size() - offset)) {
            SPDLOG_WARN("Dropping file {} of zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                        read < 0 ? zip_file_strerror(entry.get()) : "its data ends early");
            return false;
        }
    }
    // Reading on to the end of the stored bytes also has libzip check what it checks.
    char extra = 0;
    const zip_int64_t beyond = zip_fread(entry.get(), &extra, 1);
    if (beyond != 0) {
        SPDLOG_ERROR("Refusing file {} in zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                     beyond > 0 ? fmt::format("its data runs past the {} bytes it declares", stat.size)
                                : std::string("its data does not match its checksum"));
        return false;
    }
    if (const int fault = zip_fclose(entry.release()); fault != 0) {
        SPDLOG_WARN("Dropping file {} of zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                    ZipErrorText(fault));
        return false;
    }
    return true;
}

std::shared_ptr<File> V2kArchive::ExpandEntry(const std::string& path, const zip_stat_t& stat,
                                              std::vector<char>& stored) {
    auto file = std::make_shared<File>();
    file->Buffer = std::make_shared<std::vector<char>>();
    std::string reason;
    EntryDataFault fault = EntryDataFault::None;
    if (stat.comp_method == ZIP_CM_STORE) {
        *file->Buffer = std::move(stored);
        fault = MatchesChecksum(*file->Buffer, stat.crc) ? EntryDataFault::None : EntryDataFault::ChecksumDiffers;
    } else {
        fault = InflateEntryData(stored, stat.size, stat.crc, *file->Buffer, reason);
    }
    // The data must end where the entry says and match its checksum: a stream longer
    // than declared is no entry of this archive.
    switch (fault) {
        case EntryDataFault::None:
            file->IsLoaded = true;
            return file;
        case EntryDataFault::Broken:
        case EntryDataFault::EndsEarly:
            SPDLOG_WARN("Dropping file {} of zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                        fault == EntryDataFault::Broken ? reason : std::string("its data ends early"));
            return nullptr;
        case EntryDataFault::RunsPast:
        case EntryDataFault::ChecksumDiffers:
            SPDLOG_ERROR("Refusing file {} in zip archive {}: {}", EscapeForLog(path), EscapeForLog(GetPath()),
                         fault == EntryDataFault::RunsPast
                             ? fmt::format("its data runs past the {} bytes it declares", stat.size)
                             : std::string("its data does not match its checksum"));
            return nullptr;
    }
    return nullptr;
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
        // Later reads must see the saved file, not the one the handle listed, and list
        // it as it is now sized.
        std::lock_guard lock(mHandleMutex);
        mSize = SizeZipFile(GetPath());
        DiscardHandle();
    }
    SPDLOG_INFO("Successfully wrote file: {}", EscapeForLog(path));
    IndexFile(path);
    return true;
}

} // namespace Corran
