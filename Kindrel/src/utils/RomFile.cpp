/*
 * Loads a whole ROM image into memory, or returns a record with an error and a message. The size
 * is taken and held against the cap before memory is reserved, so an oversized file costs no
 * allocation.
 */
#include "utils/RomFile.h"

#include <fmt/format.h>
#include <fstream>
#include <system_error>

namespace QZ64 {

namespace {

// The bytes are empty in a failure, so a partly filled buffer never reaches the caller.
RomFile Failure(RomFileError error, std::string message) {
    return RomFile { {}, error, std::move(message) };
}

} // namespace

RomFile ReadRomFile(const std::filesystem::path& path) {
    std::error_code error;
    // A folder or a device opens on some systems but holds no image.
    if (!std::filesystem::is_regular_file(path, error)) {
        return Failure(RomFileError::CannotOpen, fmt::format("The ROM file '{}' is not a file", path.string()));
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opening at the end makes the position the file's size. A failed open and a failed tellg both
    // give -1 and share one error.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        return Failure(RomFileError::CannotOpen, fmt::format("The ROM file '{}' cannot be opened", path.string()));
    }
    if (static_cast<uint64_t>(size) > MaxRomFileBytes) {
        return Failure(RomFileError::TooLarge,
                       fmt::format("The ROM file '{}' is {} bytes, more than the largest known ROM ({} bytes)",
                                   path.string(), size, MaxRomFileBytes));
    }
    RomFile rom;
    rom.bytes.resize(static_cast<size_t>(size));
    // The stream still stands at the end from measuring.
    in.seekg(0, std::ios::beg);
    // A file that became shorter since it was measured fails here, as read wants the full count.
    if (!in.read(reinterpret_cast<char*>(rom.bytes.data()), size)) {
        return Failure(RomFileError::CannotRead, fmt::format("The ROM file '{}' could not be read", path.string()));
    }
    return rom;
}

} // namespace QZ64
