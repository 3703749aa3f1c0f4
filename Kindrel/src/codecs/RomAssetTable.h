#pragma once
// ROM images whose code and data files sit MIO0-compressed behind a file table of
// 16-byte big-endian entries {target offset, ROM start, ROM end, flag (0 stored,
// 1 MIO0)}, ended by an entry whose target and end are both 0. The first entry
// describes the header and boot area: {0, 0, 0x1050 or 0x1060, 0}.
#include <cstdint>
#include <vector>

namespace QZ64 {

// The decompressed image: every file written at its target, each table entry
// rewritten in place to describe a stored file {target, target + size, 0}, and the
// boot checksum over bytes 0x1000-0x100FFF recomputed into bytes 0x10-0x17. Failures
// throw std::runtime_error ("Failed to find file table", "Invalid compression flag.
// There may be a problem with your ROM.", or a byte fault for an entry whose range
// ends below its start or lies outside the ROM, an image that would grow past eight
// times the ROM's size (or the checksummed area's, for smaller ROMs), or an image too
// short to checksum).
std::vector<uint8_t> DecompressRomAssetTable(std::vector<uint8_t> rom);

} // namespace QZ64
