#pragma once
// Zip files and archive entries written by the tests themselves.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <zip.h>

namespace qztest {

struct ZipEntry {
    // A name ending in "/" makes a directory entry.
    std::string name;
    std::string bytes;
    int32_t compression = ZIP_CM_DEFLATE;
};

// Writes a new zip file holding the entries in order; throws on failure.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);
// A "version" entry: the byte-order flag, then the version in that order.
std::string VersionEntry(uint8_t byteOrder, uint32_t version);
// The offset of the first entry's data in a zip written by WriteZip.
size_t FirstEntryDataOffset(const std::string& zipBytes);

} // namespace qztest
