/*
 * Answers what the start-up extraction asks about the game archives on disk and lays out the mods
 * folder. DetectVRKVersion turns an archive name into a path and passes it to
 * ReadPortVersionFromVRK, which gives a marker value on failure and on success leaves the opened
 * archive with the engine. Existence tests take an error_code, so a lookup that fails counts as
 * "not there" instead of throwing.
 */
#include "Extractor/ExtractionArchives.h"

#include "Engine.h"
#include "EngineVersion.h"
#include "bytestream/ByteFields.h"
#include "corran/Context.h"
#include "corran/resource/archive/V2kArchive.h"
#include "corran/utils/LogText.h"

#include <fstream>
#include <spdlog/spdlog.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kPortVersionBytes = 6;

bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

} // namespace

// The unreadable marker 0.0.0 fails this test as long as the port's own version is not 0.0; that
// is how a damaged archive comes to count as outdated.
bool ArchivePortVersion_IsCompatible(const ArchivePortVersion& version) {
    return version.major == kPortVersionMajor && version.minor == kPortVersionMinor;
}

ArchivePortVersion ReadPortVersionFromVRK(const std::string& path) {
    auto archive = std::make_shared<Corran::V2kArchive>(path);
    archive->Load();
    if (!archive->IsLoaded()) {
        SPDLOG_WARN("Failed to open V2K for version reading: {}", Corran::EscapeForLog(path));
        return kArchiveUnreadable;
    }
    const auto entry = archive->LoadFile("portVersion");
    // A short entry is as unreadable as a missing one.
    if (entry == nullptr || !entry->IsLoaded || entry->Buffer == nullptr ||
        entry->Buffer->size() < kPortVersionBytes) {
        SPDLOG_WARN("Failed to read portVersion file from V2K: {}", Corran::EscapeForLog(path));
        return kArchiveUnreadable;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(entry->Buffer->data());
    // The bytes 00 01 00 02 00 03 give major 1, minor 2, patch 3.
    const ArchivePortVersion version { Bytestream::LoadBigEndian<uint16_t>(bytes),
                                       Bytestream::LoadBigEndian<uint16_t>(bytes + 2),
                                       Bytestream::LoadBigEndian<uint16_t>(bytes + 4) };
    // From here the engine holds the archive open, so code about to delete or rewrite the file
    // passes null to this setter first.
    GameEngine::SetPreOpenedBaseArchive(std::move(archive));
    return version;
}

ArchivePortVersion DetectVRKVersion(const std::string& name) {
    const std::string path = Corran::Context::FindFileInAppDirectories(name);
    if (!Exists(path)) {
        SPDLOG_WARN("V2K file not found at path: {}", Corran::EscapeForLog(path));
        return kArchiveMissing;
    }
    return ReadPortVersionFromVRK(path);
}

bool AnyBaseArchiveExists() {
    for (const std::string& name : GameEngine::GetBaseArchiveNames()) {
        if (Exists(Corran::Context::FindFileInAppDirectories(name))) {
            return true;
        }
    }
    return false;
}

void RemoveBaseArchives() {
    for (const std::string& name : GameEngine::GetBaseArchiveNames()) {
        // The lookup is repeated after each removal because another application directory may hold
        // a copy of the same name.
        for (std::string path = Corran::Context::FindFileInAppDirectories(name); Exists(path);
             path = Corran::Context::FindFileInAppDirectories(name)) {
            std::error_code error;
            if (!fs::remove(path, error) || error) {
                SPDLOG_ERROR("Couldn't remove outdated {}: {}", Corran::EscapeForLog(path),
                             error ? error.message() : std::string("it was not removed"));
                // Without leaving the loop here, the lookup would find the same undeletable file
                // forever.
                break;
            }
        }
    }
}

void CreateModsFolderOnFirstStart() {
    std::error_code error;
    if (fs::exists(Corran::Context::FindFileInAppDirectories("mods"), error)) {
        return;
    }
    const fs::path mods = Corran::Context::MakePathInAppDirectory("mods");
    if (!fs::create_directories(mods, error) || error) {
        return;
    }
    std::ofstream(mods / "custom_mod_files_go_here.txt").close();
    for (const char* folder : { "~romhacks", "~lang", "~shared" }) {
        if (!fs::create_directories(mods / folder, error) || error) {
            return;
        }
    }
}
