#pragma once
// Zip files written from a driver's input with libzip, so that the archive readers
// see well-formed archives whose entries the input chose.
#include <filesystem>
#include <string>
#include <vector>
#include <zip.h>

namespace qzfuzz {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool deflated = false;
    // A folder entry ("name/"), which holds no bytes.
    bool directory = false;
    // Encrypted with AES-128 under a password the readers never have.
    bool encrypted = false;
};

// Writes the entries into a new zip at path, every entry dated 1980 so that the same
// entries give the same file; an entry libzip refuses (an empty or repeated name) is
// left out.
inline void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::filesystem::remove(path);
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (archive == nullptr) {
        return;
    }
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.directory) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_GUESS);
        } else if (zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0)) {
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zip_source_free(source);
            }
        }
        if (index < 0) {
            continue;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        zip_file_set_mtime(archive, at, 0, 0);
        zip_set_file_compression(archive, at, entry.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        if (entry.encrypted) {
            zip_file_set_encryption(archive, at, ZIP_EM_AES_128, "unknown");
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    }
}

} // namespace qzfuzz
