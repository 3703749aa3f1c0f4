/*
 * Hashes a null-terminated path with a table-driven CRC-64, highest bit first, starting from all
 * ones and without a final inversion. The bytes count as they stand, so letter case and separators
 * change the result.
 */
#include "bytestream/PathHash.h"

#include <array>

namespace {

constexpr uint64_t kPolynomial = 0x42F0E1EBA9EA3693ull;

constexpr std::array<uint64_t, 256> MakeTable() {
    std::array<uint64_t, 256> table {};
    for (uint64_t i = 0; i < 256; i++) {
        uint64_t crc = i << 56;
        for (int bit = 0; bit < 8; bit++) {
            crc = (crc & (1ull << 63)) != 0 ? (crc << 1) ^ kPolynomial : crc << 1;
        }
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint64_t, 256> kTable = MakeTable();

} // namespace

uint64_t crc64_path_hash(const char* path) {
    uint64_t crc = ~0ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p != 0; p++) {
        // The top byte XOR the input byte stays within 0 to 255, the table's range.
        crc = (crc << 8) ^ kTable[(crc >> 56) ^ *p];
    }
    return crc;
}
