#pragma once
// Which console release the game archive "qz.v2k" was extracted from, and which port
// version stamped an archive.
#include <cstdint>
#include <memory>
#include <string>

namespace Corran {
class Archive;
}

// What BaseGameVersion_ReadPortVersion finds in an archive.
enum BaseGamePortVersion : int {
    // No readable "portVersion" entry (or no readable archive).
    PORT_VERSION_NONE = 0,
    // This port's version, 1.2.
    PORT_VERSION_SAME = 1,
    // Another port version.
    PORT_VERSION_OTHER = 2,
};

// The path of "qz.v2k" in the application directories when that file exists; else
// empty.
std::string BaseGameVersion_GetArchivePath();
// The loaded archive with that path; null when none is loaded or there is no
// framework context or resource manager.
std::shared_ptr<Corran::Archive> BaseGameVersion_FindLoadedArchive(const std::string& path);
// Reads the release code from the archive's "version" entry (bytes 1 to 4, most
// significant first): through the loaded archive when there is one, else straight from
// the file. False when any piece is missing.
bool BaseGameVersion_ReadArchiveVersion(const std::string& path, uint32_t* version);
// True for the four known release codes in either byte order; *normalized receives
// the code in its usual order.
bool BaseGameVersion_NormalizeRomCode(uint32_t code, uint32_t* normalized);
// The known release name of a code ("US 1.0", "US 1.1", "PAL", "JP"); null otherwise.
const char* BaseGameVersion_GetLabel(uint32_t code);
// "jp", "pal" or "us" for the base version ("us" when it is unknown).
std::string BaseGameVersion_GetRegionName();
// The archive's port version: PORT_VERSION_NONE, _SAME or _OTHER.
int BaseGameVersion_ReadPortVersion(const std::string& path);
// The same for an archive already opened, read through it.
int BaseGameVersion_ReadPortVersion(Corran::Archive& archive);

namespace Quorvane {
// The release code of "qz.v2k", cached once known; 0 while unknown.
uint32_t GetBaseVersion();
} // namespace Quorvane
