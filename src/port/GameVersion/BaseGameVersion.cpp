/*
 * Identifies the game release behind the base archive and tells whether an archive was made by the
 * same port version as this build. For the release, the archive is located, its version entry is
 * read from the mounted archive or else straight from the zip file, and the code is matched in
 * either byte order against a table of known releases. Only a successful match is cached, so a
 * failed lookup is repeated on the next call. The port version check is independent and compares
 * the first four bytes of another entry.
 */
#include "BaseGameVersion.h"

#include "EngineVersion.h"

#include "Resource/ContextResources.h"
#include "bytestream/ByteFields.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/ZipDirectory.h"
#include "streams/ByteOrder.h"

#include <spdlog/spdlog.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

constexpr const char* kBaseArchiveName = "qz.v2k";
constexpr const char* kVersionEntry = "version";
constexpr const char* kPortVersionEntry = "portVersion";
// One leading byte, which is skipped, then the release code as four big-endian bytes.
constexpr size_t kVersionEntrySize = 5;
// This build's major and minor numbers as big-endian 16-bit values; archives that
// differ only in the patch number are of the same version.
constexpr std::array<uint8_t, 4> kThisPortVersion = { static_cast<uint8_t>(kPortVersionMajor >> 8),
                                                      static_cast<uint8_t>(kPortVersionMajor & 0xFF),
                                                      static_cast<uint8_t>(kPortVersionMinor >> 8),
                                                      static_cast<uint8_t>(kPortVersionMinor & 0xFF) };

struct KnownRelease {
    uint32_t code;
    const char* label;
    const char* region;
};

constexpr std::array<KnownRelease, 4> kKnownReleases = { {
    { 0x0693BFA4, "US 1.0", "us" },
    { 0xAC5975CD, "US 1.1", "us" },
    { 0xB1CC3F73, "PAL", "pal" },
    { 0x20D56851, "JP", "jp" },
} };

// Written without a lock: every writer stores the same value.
uint32_t sBaseVersion = 0;
// A separate flag, so that the 0 returned after a failed lookup is not taken for a cached answer.
bool sBaseVersionCached = false;

const KnownRelease* FindRelease(uint32_t code) {
    for (const KnownRelease& release : kKnownReleases) {
        if (release.code == code) {
            return &release;
        }
    }
    return nullptr;
}

// Archives are mounted under relative or absolute paths; compare one form.
std::filesystem::path SamePathForm(const std::string& path) {
    std::error_code error;
    // When no absolute path can be made, the path is compared as given. The normalisation is
    // purely textual, so "a/./b" equals "a/b" but symbolic links are not resolved.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal();
}

// Up to size bytes of an entry of a zip file opened read-only; the count read, or -1.
int64_t ReadZipEntry(const std::string& path, const char* entry, uint8_t* out, size_t size) {
    std::string fault;
    zip_t* archive = Corran::OpenSizedZip(path, fault);
    if (archive == nullptr) {
        return -1;
    }
    int64_t count = -1;
    if (zip_file_t* file = zip_fopen(archive, entry, 0)) {
        // A read error also yields -1, and an entry shorter than size yields a smaller count, so
        // callers compare the count with what they need.
        count = zip_fread(file, out, size);
        zip_fclose(file);
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return count;
}

} // namespace

std::string BaseGameVersion_GetArchivePath() {
    const std::string path = Corran::Context::FindFileInAppDirectories(kBaseArchiveName);
    std::error_code error;
    // The error code overload returns false instead of throwing, so a missing file, a directory
    // and a failed query all give an empty path.
    return std::filesystem::is_regular_file(path, error) ? path : "";
}

// Returns null both when there is no archive manager and when no mounted archive has this path.
// Callers then have to open the file themselves.
std::shared_ptr<Corran::Archive> BaseGameVersion_FindLoadedArchive(const std::string& path) {
    const auto archives = ContextResources_Archives();
    if (archives == nullptr) {
        return nullptr;
    }
    const std::filesystem::path wanted = SamePathForm(path);
    const auto loaded = archives->GetArchives();
    for (const auto& archive : *loaded) {
        if (archive != nullptr && SamePathForm(archive->GetPath()) == wanted) {
            return archive;
        }
    }
    return nullptr;
}

bool BaseGameVersion_ReadArchiveVersion(const std::string& path, uint32_t* version) {
    if (version == nullptr) {
        return false;
    }
    // A mounted archive has the final say: if its entry is missing or shorter than five bytes the
    // read fails, without a second try through the zip file. On failure the output is left
    // untouched.
    if (const auto archive = BaseGameVersion_FindLoadedArchive(path)) {
        const auto file = archive->LoadFile(kVersionEntry);
        if (file == nullptr || !file->IsLoaded || file->Buffer == nullptr || file->Buffer->size() <= 4) {
            return false;
        }
        *version = Bytestream::LoadBigEndian<uint32_t>(reinterpret_cast<const uint8_t*>(file->Buffer->data()) + 1);
        return true;
    }
    std::array<uint8_t, kVersionEntrySize> bytes {};
    if (ReadZipEntry(path, kVersionEntry, bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size())) {
        return false;
    }
    *version = Bytestream::LoadBigEndian<uint32_t>(bytes.data() + 1);
    return true;
}

bool BaseGameVersion_NormalizeRomCode(uint32_t code, uint32_t* normalized) {
    // The code is tried as given first, then byte-swapped: 0xA4BF9306 is unknown, but swapped it
    // is 0x0693BFA4, "US 1.0". The output is written only on a match and may be null when just the
    // answer matters.
    for (const uint32_t candidate : { code, QLN::SwapBytes(code) }) {
        if (FindRelease(candidate) != nullptr) {
            if (normalized != nullptr) {
                *normalized = candidate;
            }
            return true;
        }
    }
    return false;
}

// Expects a code already in the table's byte order; an unknown code gives null.
const char* BaseGameVersion_GetLabel(uint32_t code) {
    const KnownRelease* release = FindRelease(code);
    return release != nullptr ? release->label : nullptr;
}

std::string BaseGameVersion_GetRegionName() {
    const KnownRelease* release = FindRelease(Quorvane::GetBaseVersion());
    // An unidentified base archive, whose version is 0, falls back to "us".
    return release != nullptr ? release->region : "us";
}

int BaseGameVersion_ReadPortVersion(const std::string& path) {
    std::array<uint8_t, kThisPortVersion.size()> bytes {};
    // A missing or short entry counts as no version at all. Bytes after the fourth are not read,
    // so a longer entry can still match.
    if (ReadZipEntry(path, kPortVersionEntry, bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size())) {
        return PORT_VERSION_NONE;
    }
    return bytes == kThisPortVersion ? PORT_VERSION_SAME : PORT_VERSION_OTHER;
}

int BaseGameVersion_ReadPortVersion(Corran::Archive& archive) {
    const auto file = archive.LoadFile(std::string(kPortVersionEntry));
    if (file == nullptr || !file->IsLoaded || file->Buffer == nullptr ||
        file->Buffer->size() < kThisPortVersion.size()) {
        return PORT_VERSION_NONE;
    }
    const bool same = std::equal(kThisPortVersion.begin(), kThisPortVersion.end(), file->Buffer->begin(),
                                 [](uint8_t want, char got) { return want == static_cast<uint8_t>(got); });
    return same ? PORT_VERSION_SAME : PORT_VERSION_OTHER;
}

namespace Quorvane {

uint32_t GetBaseVersion() {
    if (sBaseVersionCached) {
        return sBaseVersion;
    }
    const std::string path = BaseGameVersion_GetArchivePath();
    uint32_t code = 0;
    uint32_t normalized = 0;
    if (path.empty() || !BaseGameVersion_ReadArchiveVersion(path, &code) ||
        !BaseGameVersion_NormalizeRomCode(code, &normalized)) {
        // Nothing has been cached at this point, so callers get 0 as the sign of an unidentified
        // release.
        return sBaseVersion;
    }
    // Stores the table's form of the code, so later lookups by this value find the release
    // directly.
    sBaseVersion = normalized;
    sBaseVersionCached = true;
    SPDLOG_INFO("[BaseGameVersion] Base qz.v2k is {}", BaseGameVersion_GetLabel(normalized));
    return sBaseVersion;
}

} // namespace Quorvane
