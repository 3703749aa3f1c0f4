#pragma once
// Reading a ROM image from its file, bounded by the largest ROM any known kind of ROM
// reaches, so that a wrong or hostile file is refused before it is held in memory.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QZ64 {

// 64 MiB: the whole cartridge space, which the romhacks that carry custom code fill
// up to their code blob's end.
inline constexpr uint64_t MaxRomFileBytes = 0x4000000;

enum class RomFileError {
    None,
    CannotOpen, // missing, not a regular file, or not readable
    TooLarge,   // larger than MaxRomFileBytes; nothing was read
    CannotRead, // the read stopped early
};

struct RomFile {
    std::vector<uint8_t> bytes;
    RomFileError error = RomFileError::None;
    // Says what went wrong and names the path; empty without an error.
    std::string message;
};

// The whole file at path, read in one piece after its size is checked.
RomFile ReadRomFile(const std::filesystem::path& path);

} // namespace QZ64
