/*
 * Packs in-memory entries into zip files through libzip and reads such files back whole, so that a
 * test can compare both sides as plain strings. The write path throws on failure, while an archive
 * that cannot be opened for reading yields an empty result. Two helpers work on raw bytes without
 * libzip: one builds a version entry, the other finds where the first entry's data starts.
 */
#include "support/ZipFixture.h"

#include <stdexcept>
#include <utility>

namespace qztest {

void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    int error = 0;
    zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + path.string());
    }
    for (const auto& entry : entries) {
        if (!entry.name.empty() && entry.name.back() == '/') {
            zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A successful add hands the source to the archive; only after a failed one is it
            // still ours to free.
            zip_source_free(source);
        }
        if (index < 0 || zip_set_file_compression(archive, index, entry.compression, 0) != 0) {
            zip_discard(archive);
            throw std::runtime_error("cannot add " + entry.name);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        throw std::runtime_error("cannot save " + path.string());
    }
}

std::vector<ZipEntry> ReadZip(const std::filesystem::path& path) {
    std::vector<ZipEntry> entries;
    int error = 0;
    zip_t* archive = zip_open(path.string().c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; i++) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        ZipEntry& entry = entries.emplace_back();
        // The name belongs to the archive, so it is copied before zip_discard.
        entry.name = stat.name;
        entry.bytes.assign(stat.size, '\0');
        entry.compression = stat.comp_method;
        if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(file, entry.bytes.data(), entry.bytes.size());
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return entries;
}

std::map<std::string, std::string> ReadZipByName(const std::filesystem::path& path) {
    std::map<std::string, std::string> entries;
    for (ZipEntry& entry : ReadZip(path)) {
        // With duplicate names the later entry's bytes win.
        entries[entry.name] = std::move(entry.bytes);
    }
    return entries;
}

std::string VersionEntry(uint8_t byteOrder, uint32_t version) {
    std::string bytes(1, static_cast<char>(byteOrder));
    for (int i = 0; i < 4; i++) {
        // A nonzero flag puts the high byte first: 0x01020304 is stored as 01 02 03 04, and with
        // flag 0 as 04 03 02 01.
        const int shift = byteOrder != 0 ? 24 - 8 * i : 8 * i;
        bytes.push_back(static_cast<char>((version >> shift) & 0xFF));
    }
    return bytes;
}

size_t FirstEntryDataOffset(const std::string& zipBytes) {
    const auto u16 = [&](size_t at) {
        // Going through uint8_t keeps bytes of 0x80 and above from being sign-extended into the
        // sum.
        return static_cast<size_t>(static_cast<uint8_t>(zipBytes[at])) |
               static_cast<size_t>(static_cast<uint8_t>(zipBytes[at + 1])) << 8;
    };
    // Local file header: 30 fixed bytes, then the name and the extra field.
    return 30 + u16(26) + u16(28);
}

} // namespace qztest
