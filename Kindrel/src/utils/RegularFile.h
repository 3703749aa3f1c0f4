#pragma once
// Reading a file that may be anything its path leads to: it opens without waiting
// (a FIFO with no writer does not hold the run), is read only when it is a regular
// file, and never past a cap (a device that reads without end is not held in memory).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace QZ64 {

enum class RegularFileRead {
    Read,
    CannotOpen,
    NotRegular,
    TooLarge,
    CannotRead,
};

// The whole file at path into bytes when it is a regular file of at most maxBytes.
RegularFileRead ReadRegularFile(const std::filesystem::path& path, uint64_t maxBytes, std::vector<uint8_t>& bytes);

} // namespace QZ64
