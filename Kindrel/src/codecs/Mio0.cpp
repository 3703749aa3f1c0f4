/*
 * Reads and writes MIO0 blocks. Mio0Decode has Mio0ReadHeader check the header, then moves three
 * cursors through the block: flag bits from byte 16, back-references and literals from the
 * header's offsets. Each cursor is checked against the block before it is read, and output ends at
 * the decoded size. Encoding is left to LzEncodeBlock.
 */
#include "codecs/Mio0.h"

#include "bytestream/ByteFields.h"
#include "codecs/LzBlockEncoder.h"
#include "utils/ByteFault.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace QZ64 {

namespace {

constexpr size_t kHeaderSize = 16;
// Two bytes and one flag bit make at most 18 bytes of output.
constexpr uint64_t kMaxExpansion = 9;

} // namespace

// A block without the magic is turned down silently; only one that claims to be MIO0 and breaks a
// rule is logged.
int Mio0ReadHeader(const uint8_t* block, size_t blockSize, Mio0Header* header) {
    if (blockSize < 4 || std::memcmp(block, "MIO0", 4) != 0) {
        return 0;
    }
    if (blockSize < kHeaderSize) {
        LogByteFault(fmt::format("[MIO0] Header needs 0x10 bytes, the block has 0x{:X}", blockSize));
        return 0;
    }
    // Read into a local, so the caller's header stays untouched when a check below fails.
    const Mio0Header read { Bytestream::LoadBigEndian<uint32_t>(block + 4), Bytestream::LoadBigEndian<uint32_t>(block + 8), Bytestream::LoadBigEndian<uint32_t>(block + 12) };
    if (read.backRefOffset > blockSize || read.literalOffset > blockSize) {
        LogByteFault(fmt::format("[MIO0] Stream offsets 0x{:X} and 0x{:X} lie past the block of 0x{:X} bytes",
                                 read.backRefOffset, read.literalOffset, blockSize));
        return 0;
    }
    // A block of 32 bytes may claim at most 288; the product is 64-bit.
    if (read.decodedSize > blockSize * kMaxExpansion) {
        LogByteFault(fmt::format("[MIO0] Decoded size 0x{:X} is more than a block of 0x{:X} bytes can hold",
                                 read.decodedSize, blockSize));
        return 0;
    }
    *header = read;
    return 1;
}

int64_t Mio0Decode(const uint8_t* block, size_t blockSize, uint8_t* out, size_t outSize, uint32_t* consumed) {
    // Mio0ReadHeader returns 0 for a missing magic and for a bad header alike, so this test is
    // what tells -2 from -1.
    if (blockSize < 4 || std::memcmp(block, "MIO0", 4) != 0) {
        return -2;
    }
    Mio0Header header;
    if (Mio0ReadHeader(block, blockSize, &header) == 0) {
        return -1;
    }
    // With this settled, the loop needs no further check on out, because produced stays below
    // decodedSize at each write.
    if (header.decodedSize > outSize) {
        LogByteFault(
            fmt::format("[MIO0] Decoded size 0x{:X} exceeds the output of 0x{:X} bytes", header.decodedSize, outSize));
        return -1;
    }

    size_t flagBit = 0;
    size_t backRefAt = header.backRefOffset;
    size_t literalAt = header.literalOffset;
    size_t produced = 0;
    while (produced < header.decodedSize) {
        // Flag bit 10 is found in byte 17 under the mask 0x20.
        const size_t flagByte = kHeaderSize + flagBit / 8;
        if (flagByte >= blockSize) {
            LogByteFault(fmt::format("[MIO0] Flag bits run past the block of 0x{:X} bytes", blockSize));
            return -1;
        }
        const bool literal = (block[flagByte] & (0x80 >> (flagBit % 8))) != 0;
        flagBit++;
        if (literal) {
            if (literalAt >= blockSize) {
                LogByteFault(fmt::format("[MIO0] Literal stream runs past the block of 0x{:X} bytes", blockSize));
                return -1;
            }
            out[produced++] = block[literalAt++];
            continue;
        }
        if (!FitsIn(backRefAt, 2, blockSize)) {
            LogByteFault(fmt::format("[MIO0] Back-reference stream runs past the block of 0x{:X} bytes", blockSize));
            return -1;
        }
        const uint16_t token = Bytestream::LoadBigEndian<uint16_t>(block + backRefAt);
        backRefAt += 2;
        // The token 0x212B means length 5 at distance 300.
        const size_t length = (token >> 12) + 3;
        const size_t distance = (token & 0xFFF) + 1;
        // A distance equal to produced reaches the first output byte, the farthest allowed.
        if (distance > produced) {
            LogByteFault(fmt::format("[MIO0] Back-reference at output 0x{:X} reaches 0x{:X} bytes before the start",
                                     produced, distance - produced));
            return -1;
        }
        // A last reference that runs past the decoded size stops there.
        const size_t end = std::min<size_t>(produced + length, header.decodedSize);
        // Copied one byte at a time, going up, because source and target may overlap: distance 1
        // repeats the last byte, which a block copy would not do.
        for (; produced < end; produced++) {
            out[produced] = out[produced - distance];
        }
    }
    // Reached on success only; a failed decode leaves consumed as it was.
    if (consumed != nullptr) {
        *consumed = static_cast<uint32_t>(literalAt);
    }
    return static_cast<int64_t>(produced);
}

std::vector<uint8_t> Mio0Encode(const uint8_t* data, uint32_t length) {
    return LzEncodeBlock(data, length, "MIO0", LzBackRefForm::Mio0);
}

} // namespace QZ64
