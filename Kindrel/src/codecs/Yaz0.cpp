/*
 * Unpacks a block in which flags, literals and back-references are interleaved, so a single cursor
 * walks the input from the end of the header. Each flag byte governs the next eight tokens, and
 * the loop ends as soon as the decoded size is reached, ignoring leftover flags and input. Once
 * the output exists, errors leave through the fail lambda, which logs and frees it.
 */
#include "codecs/Yaz0.h"

#include "bytestream/ByteFields.h"
#include "utils/ByteFault.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

namespace QZ64 {

namespace {

constexpr size_t kHeaderSize = 16;
// Three bytes and one flag bit make at most 273 bytes of output.
constexpr uint64_t kMaxExpansion = 88;

} // namespace

uint8_t* Yaz0Decode(const uint8_t* block, size_t blockSize, uint32_t* size) {
    if (blockSize < 4 || std::memcmp(block, "Yaz0", 4) != 0) {
        return nullptr;
    }
    if (blockSize < kHeaderSize) {
        LogByteFault(fmt::format("[Yaz0] Header needs 0x10 bytes, the block has 0x{:X}", blockSize));
        return nullptr;
    }
    const uint32_t decodedSize = Bytestream::LoadBigEndian<uint32_t>(block + 4);
    if (decodedSize > blockSize * kMaxExpansion) {
        LogByteFault(fmt::format("[Yaz0] Decoded size 0x{:X} is more than a block of 0x{:X} bytes can hold",
                                 decodedSize, blockSize));
        return nullptr;
    }
    // The buffer may start uninitialised because success is reported only after the loop has
    // written all decodedSize bytes. The minimum of one byte keeps an empty result non-null.
    uint8_t* out = static_cast<uint8_t*>(std::malloc(std::max<size_t>(decodedSize, 1)));
    if (out == nullptr) {
        return nullptr;
    }
    auto fail = [&](const std::string& message) -> uint8_t* {
        LogByteFault("[Yaz0] " + message);
        std::free(out);
        return nullptr;
    };
    auto pastEnd = [&] { return fail(fmt::format("Tokens run past the block of 0x{:X} bytes", blockSize)); };

    size_t at = kHeaderSize;
    uint8_t flags = 0;
    int flagsLeft = 0;
    size_t produced = 0;
    while (produced < decodedSize) {
        if (flagsLeft == 0) {
            if (at >= blockSize) {
                return pastEnd();
            }
            flags = block[at++];
            flagsLeft = 8;
        }
        const bool literal = (flags & 0x80) != 0;
        // The shift is done in int, so the cast drops the used bit and brings the next flag to the
        // top.
        flags = static_cast<uint8_t>(flags << 1);
        flagsLeft--;
        if (literal) {
            if (at >= blockSize) {
                return pastEnd();
            }
            out[produced++] = block[at++];
            continue;
        }
        if (!FitsIn(at, 2, blockSize)) {
            return pastEnd();
        }
        // Token 0x1002 copies 3 bytes from 3 back. Token 0x0002 takes its length from the byte
        // after it, so the cursor must pass the token first: a third byte of 0xFF gives 255 + 18 =
        // 273.
        const uint16_t token = Bytestream::LoadBigEndian<uint16_t>(block + at);
        at += 2;
        size_t length = token >> 12;
        if (length == 0) {
            if (at >= blockSize) {
                return pastEnd();
            }
            length = block[at++] + 18;
        } else {
            length += 2;
        }
        const size_t distance = (token & 0xFFF) + 1;
        if (distance > produced) {
            return fail(fmt::format("Back-reference at output 0x{:X} reaches 0x{:X} bytes before the start", produced,
                                    distance - produced));
        }
        // A last reference that runs past the decoded size stops there.
        const size_t end = std::min<size_t>(produced + length, decodedSize);
        // Bytes written earlier in this same copy can be its source, so the order must stay
        // ascending.
        for (; produced < end; produced++) {
            out[produced] = out[produced - distance];
        }
    }
    *size = decodedSize;
    return out;
}

} // namespace QZ64
