#pragma once
// A zip file's central directory as its end records declare it, read before libzip
// reads the directory itself: libzip files every entry the directory lists, so the
// count and the bytes are checked against the caps first, and a directory that cannot
// be what it declares is refused with the reason.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct zip;

namespace Corran {

// The most bytes a zip archive's central directory may hold: the game's own archive
// lists a few thousand entries in well under a megabyte.
constexpr uint64_t kMaxZipDirectoryBytes = 32ull << 20;

struct ZipDirectorySize {
    uint64_t entries = 0;
    uint64_t bytes = 0;
    // Why the file is refused; empty when its directory may be read.
    std::string fault;
};

// Reads count bytes at offset into out; false when they cannot be read.
using ZipByteReader = std::function<bool(uint64_t offset, size_t count, uint8_t* out)>;

// Sizes the directory of a zip file of fileSize bytes from every end record in its
// last 64 KiB (libzip tries each one it finds), zip64 ones included. An empty file
// has an empty directory. The size is the largest that any record declares.
ZipDirectorySize SizeZipDirectory(const ZipByteReader& read, uint64_t fileSize);
// The same for the zip file at path, which the caller has found to be a regular file.
ZipDirectorySize SizeZipFile(const std::string& path);
// Opens the zip file at path read-only once it is found to be a regular file whose
// directory is sized within the caps; null, with fault set, otherwise.
zip* OpenSizedZip(const std::string& path, std::string& fault);

} // namespace Corran
