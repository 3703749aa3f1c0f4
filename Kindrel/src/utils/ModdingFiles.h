#pragma once
// Files that modding files name (pictures, samples, side files). A modder's file may
// name only files inside the folder the modding files were read from: an absolute
// name, a drive, a ".." that climbs out, a link that leads out, and anything but a
// regular file (a folder, a device, a FIFO) are refused, and so is a file larger than
// its reader takes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace QZ64 {

// The most bytes a file named by a modding file may hold.
constexpr uint64_t kMaxModdingFileBytes = uint64_t { 64 } << 20;

// root / directory / name, once it is known to be a regular file inside root of at
// most maxBytes; nothing, with the reason, otherwise. directory is relative to root.
std::optional<std::filesystem::path> ResolveModdingFile(const std::filesystem::path& root,
                                                        const std::filesystem::path& directory, const std::string& name,
                                                        uint64_t maxBytes, std::string& reason);

// The bytes of the file ResolveModdingFile finds; false with the reason otherwise.
bool ReadModdingFile(const std::filesystem::path& root, const std::filesystem::path& directory,
                     const std::string& name, std::vector<uint8_t>& bytes, std::string& reason);

} // namespace QZ64
