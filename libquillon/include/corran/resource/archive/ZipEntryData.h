#pragma once
// A zip entry's data as read raw from its archive, expanded and checked apart from
// the archive's handle: readers of one archive take its one handle in turn, and
// each expands what it read while the next one reads.
#include <cstdint>
#include <string>
#include <vector>

namespace Corran {

enum class EntryDataFault {
    None,
    // The deflate stream cannot be decoded; the reason says why.
    Broken,
    // The data ends before the size the entry declares.
    EndsEarly,
    // The data goes on past the size the entry declares.
    RunsPast,
    ChecksumDiffers,
};

// Expands the raw deflate stream deflated into out, which must come to exactly size
// bytes whose CRC-32 is crc. out grows with the bytes that actually arrive, so a
// declared size that the data does not back costs no memory. reason is set for Broken.
EntryDataFault InflateEntryData(const std::vector<char>& deflated, uint64_t size, uint32_t crc, std::vector<char>& out,
                                std::string& reason);
// Whether the CRC-32 of data is crc.
bool MatchesChecksum(const std::vector<char>& data, uint32_t crc);

} // namespace Corran
