#pragma once
// Zip central directories and end records built byte by byte, apart from libzip and
// from the program's reader, so that a test can make one declare what it likes.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qztest {

inline std::string LittleBytes(uint64_t value, size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; i++) {
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }
    return bytes;
}

// An end record declaring entries in a directory of size bytes at offset.
inline std::string ZipEndRecord(uint64_t entries, uint64_t size, uint64_t offset, const std::string& comment = "") {
    return LittleBytes(0x06054b50, 4) + LittleBytes(0, 4) + LittleBytes(entries, 2) + LittleBytes(entries, 2) +
           LittleBytes(size, 4) + LittleBytes(offset, 4) + LittleBytes(comment.size(), 2) + comment;
}

// A zip64 end record at position and its locator, then an end record that sends the
// reader to them.
inline std::string Zip64EndRecords(uint64_t position, uint64_t entries, uint64_t size, uint64_t offset) {
    const std::string record = LittleBytes(0x06064b50, 4) + LittleBytes(44, 8) + LittleBytes(45, 2) +
                               LittleBytes(45, 2) + LittleBytes(0, 8) + LittleBytes(entries, 8) +
                               LittleBytes(entries, 8) + LittleBytes(size, 8) + LittleBytes(offset, 8);
    const std::string locator =
        LittleBytes(0x07064b50, 4) + LittleBytes(0, 4) + LittleBytes(position, 8) + LittleBytes(1, 4);
    return record + locator + ZipEndRecord(0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
}

// One central directory entry: its 46-byte fixed part and the name.
inline std::string ZipDirectoryEntry(const std::string& name) {
    return LittleBytes(0x02014b50, 4) + std::string(24, '\0') + LittleBytes(name.size(), 2) + std::string(16, '\0') +
           name;
}

// The bytes of a zip without a comment, given a comment that holds an end record
// declaring a directory past the caps: libzip passes that record by and opens the zip
// by its real one, while a reader that sizes the directory first refuses the file.
inline std::string WithOversizedEndRecordHidden(std::string zip) {
    constexpr size_t kEndBytes = 22;
    if (zip.size() < kEndBytes || zip.compare(zip.size() - kEndBytes, 4, "PK\x05\x06", 4) != 0) {
        throw std::invalid_argument("the zip does not end in an end record without a comment");
    }
    const std::string hidden = ZipEndRecord(0, 0xFFFFFFFF, 0);
    zip.replace(zip.size() - 2, 2, LittleBytes(hidden.size(), 2));
    return zip + hidden;
}

} // namespace qztest
