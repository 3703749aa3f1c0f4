#include "corran/resource/archive/ZipDirectory.h"

#include "corran/resource/archive/Archive.h"
#include "corran/utils/filesystemtools/UserFile.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <vector>
#include <zip.h>

namespace Corran {

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr size_t kEndBytes = 22;
constexpr size_t kZip64LocatorBytes = 20;
constexpr size_t kZip64EndBytes = 56;
// libzip looks for end records in as many bytes at the end of the file: the longest
// comment, the record and a zip64 locator before it.
constexpr size_t kEndSearchBytes = 65535 + kEndBytes + kZip64LocatorBytes;
// Every entry of a central directory takes at least its fixed part.
constexpr uint64_t kMinDirectoryEntryBytes = 46;

uint64_t Little(const uint8_t* bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = count; i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// A field of the end record beside its zip64 value: the escape value stands for the
// zip64 one, and of two values the larger counts.
uint64_t Widened(uint64_t narrow, uint64_t escape, uint64_t wide) {
    return narrow == escape ? wide : std::max(narrow, wide);
}

// What one end record declares; recordStart is where the directory must end.
struct Declared {
    uint64_t entries = 0;
    uint64_t bytes = 0;
    uint64_t offset = 0;
    uint64_t recordStart = 0;
};

// The zip64 end record that the locator before the end record at position points to;
// an empty fault and nothing when there is no locator.
std::optional<Declared> ReadZip64Record(const ZipByteReader& read, uint64_t position, std::string& fault) {
    uint8_t locator[kZip64LocatorBytes];
    if (position < kZip64LocatorBytes || !read(position - kZip64LocatorBytes, sizeof locator, locator) ||
        Little(locator, 4) != kZip64LocatorSignature) {
        return std::nullopt;
    }
    const uint64_t recordOffset = Little(locator + 8, 8);
    uint8_t record[kZip64EndBytes];
    const uint64_t locatorStart = position - kZip64LocatorBytes;
    if (recordOffset > locatorStart || locatorStart - recordOffset < kZip64EndBytes ||
        !read(recordOffset, sizeof record, record) || Little(record, 4) != kZip64EndSignature) {
        fault = fmt::format("its zip64 end record at {} is missing", recordOffset);
        return std::nullopt;
    }
    return Declared { std::max(Little(record + 24, 8), Little(record + 32, 8)), Little(record + 40, 8),
                      Little(record + 48, 8), recordOffset };
}

// Why libzip would take too much from a directory so declared; empty when it would not.
std::string CapFault(const Declared& declared) {
    if (declared.entries > kMaxArchiveEntries) {
        return fmt::format("it declares {} entries, more than the {} an archive may hold", declared.entries,
                           kMaxArchiveEntries);
    }
    if (declared.bytes > kMaxZipDirectoryBytes) {
        return fmt::format("its directory declares {} bytes, more than the {} it may hold", declared.bytes,
                           kMaxZipDirectoryBytes);
    }
    return {};
}

// Why a directory so declared cannot be there; empty when it can.
std::string LieFault(const Declared& declared) {
    if (declared.offset > declared.recordStart || declared.bytes > declared.recordStart - declared.offset) {
        return fmt::format("its directory of {} bytes at {} runs past the end of the file", declared.bytes,
                           declared.offset);
    }
    if (declared.entries > declared.bytes / kMinDirectoryEntryBytes) {
        return fmt::format("its directory of {} bytes cannot hold the {} entries it declares", declared.bytes,
                           declared.entries);
    }
    return {};
}

} // namespace

ZipDirectorySize SizeZipDirectory(const ZipByteReader& read, uint64_t fileSize) {
    ZipDirectorySize size;
    if (fileSize == 0) {
        return size;
    }
    if (fileSize < kEndBytes) {
        size.fault = "it is too short to be a zip file";
        return size;
    }
    const uint64_t tailStart = fileSize - std::min<uint64_t>(fileSize, kEndSearchBytes);
    std::vector<uint8_t> tail(fileSize - tailStart);
    if (!read(tailStart, tail.size(), tail.data())) {
        size.fault = "its end could not be read";
        return size;
    }
    bool plausible = false;
    std::string lie = "it has no zip end record";
    for (size_t at = 0; at + kEndBytes <= tail.size(); at++) {
        const uint8_t* record = tail.data() + at;
        if (Little(record, 4) != kEndSignature) {
            continue;
        }
        const uint64_t position = tailStart + at;
        // Either record's count may be the one read: the larger one counts.
        Declared declared { std::max(Little(record + 8, 2), Little(record + 10, 2)), Little(record + 12, 4),
                            Little(record + 16, 4), position };
        std::string zip64Fault;
        if (const auto zip64 = ReadZip64Record(read, position, zip64Fault)) {
            const Declared wide { Widened(declared.entries, 0xFFFF, zip64->entries),
                                  Widened(declared.bytes, 0xFFFFFFFF, zip64->bytes), zip64->offset,
                                  zip64->recordStart };
            declared = wide;
        } else if (!zip64Fault.empty()) {
            // libzip gives up on this record without reading a directory.
            lie = std::move(zip64Fault);
            continue;
        }
        if (std::string fault = CapFault(declared); !fault.empty()) {
            size.fault = std::move(fault);
            return size;
        }
        if (std::string fault = LieFault(declared); !fault.empty()) {
            lie = std::move(fault);
            continue;
        }
        plausible = true;
        size.entries = std::max(size.entries, declared.entries);
        size.bytes = std::max(size.bytes, declared.bytes);
    }
    if (!plausible) {
        size = ZipDirectorySize { 0, 0, std::move(lie) };
    }
    return size;
}

ZipDirectorySize SizeZipFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return ZipDirectorySize { 0, 0, "it cannot be opened" };
    }
    const std::streamoff end = file.tellg();
    if (end < 0) {
        return ZipDirectorySize { 0, 0, "its size cannot be read" };
    }
    const auto read = [&file, end](uint64_t offset, size_t count, uint8_t* out) {
        if (offset > static_cast<uint64_t>(end) || count > static_cast<uint64_t>(end) - offset) {
            return false;
        }
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count)));
    };
    return SizeZipDirectory(read, static_cast<uint64_t>(end));
}

zip* OpenSizedZip(const std::string& path, std::string& fault) {
    const UserFileResult check = CheckUserFile(path);
    if (check.status != UserFileStatus::Read) {
        fault = check.Reason(0);
        return nullptr;
    }
    if (ZipDirectorySize size = SizeZipFile(path); !size.fault.empty()) {
        fault = std::move(size.fault);
        return nullptr;
    }
    int error = 0;
    zip* handle = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (handle == nullptr) {
        zip_error_t text;
        zip_error_init_with_code(&text, error);
        fault = zip_error_strerror(&text);
        zip_error_fini(&text);
    }
    return handle;
}

} // namespace Corran
