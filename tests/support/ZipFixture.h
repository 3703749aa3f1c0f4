#pragma once
// Zip files and archive entries written by the tests themselves, and zip files read
// back whole.
#include <cstdint>
#include <filesystem>
#include <map>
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
// The entries of a zip file in the order they were written, each with its bytes and
// compression method; empty when the file cannot be opened as a zip.
std::vector<ZipEntry> ReadZip(const std::filesystem::path& path);
// The bytes of the entries of a zip file by name; empty when it cannot be opened.
std::map<std::string, std::string> ReadZipByName(const std::filesystem::path& path);
// The offset of the first entry's data in a zip written by WriteZip.
size_t FirstEntryDataOffset(const std::string& zipBytes);

} // namespace qztest
