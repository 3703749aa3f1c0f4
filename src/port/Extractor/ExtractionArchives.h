#pragma once
// The game archives as the start-up extraction finds them: their port version, whether
// any exists, removing outdated copies, and the mods folder of a first start.
#include <cstdint>
#include <filesystem>
#include <string>

struct ArchivePortVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t patch = 0;
    bool operator==(const ArchivePortVersion&) const = default;
};

// No archive of that name exists.
constexpr ArchivePortVersion kArchiveMissing { 0x7FFF, 0x7FFF, 0x7FFF };
// The archive exists but its version could not be read.
constexpr ArchivePortVersion kArchiveUnreadable { 0, 0, 0 };

// Archives of this port's major and minor version are current; the patch is not compared.
bool ArchivePortVersion_IsCompatible(const ArchivePortVersion& version);

// The version in the archive's "portVersion" entry (three big-endian 16-bit numbers).
// A readable archive is kept as the engine's pre-opened game archive.
ArchivePortVersion ReadPortVersionFromVRK(const std::string& path);
// The version of the archive of that name in the application directories.
ArchivePortVersion DetectVRKVersion(const std::string& name);
// Whether any of the engine's game archives exists in the application directories.
bool AnyBaseArchiveExists();
// Removes every copy of the game archives from the application directories; a copy
// that cannot be removed is logged and the next name is taken.
void RemoveBaseArchives();
// First start: "mods" with its note file and its "~romhacks", "~lang" and "~shared"
// folders; nothing when "mods" exists. File-system errors end it silently.
void CreateModsFolderOnFirstStart();
