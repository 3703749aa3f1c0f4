/*
 * Unpacks and packs two block formats that differ only in their magic. Both decoders end in
 * YayDecode, which validates the header, allocates the output and runs one loop fed by three
 * cursors into the same block: flag words, back-references and data bytes, each advancing at its
 * own pace. Both encoders hand the work to LzEncodeBlock with the same back-reference form. A
 * decoded buffer belongs to the caller, while a failure after the allocation frees it first.
 */
#include "codecs/Yay.h"

#include "bytestream/ByteFields.h"
#include "codecs/LzBlockEncoder.h"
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

// A wrong magic is refused without a log line, so a caller can probe a block of unknown format.
// size is written only on success.
uint8_t* YayDecode(const uint8_t* block, size_t blockSize, const char (&magic)[5], uint32_t* size) {
    if (blockSize < 4 || std::memcmp(block, magic, 4) != 0) {
        return nullptr;
    }
    if (blockSize < kHeaderSize) {
        LogByteFault(fmt::format("[{}] Header needs 0x10 bytes, the block has 0x{:X}", magic, blockSize));
        return nullptr;
    }
    const uint32_t decodedSize = Bytestream::LoadBigEndian<uint32_t>(block + 4);
    size_t backRefAt = Bytestream::LoadBigEndian<uint32_t>(block + 8);
    size_t dataAt = Bytestream::LoadBigEndian<uint32_t>(block + 12);
    // An offset equal to blockSize passes, because a stream that no token uses may be empty; the
    // loop checks each read on its own.
    if (backRefAt > blockSize || dataAt > blockSize) {
        LogByteFault(fmt::format("[{}] Stream offsets 0x{:X} and 0x{:X} lie past the block of 0x{:X} bytes", magic,
                                 backRefAt, dataAt, blockSize));
        return nullptr;
    }
    // The densest token gives 273 / 3.125 = 87.36 bytes per input byte, rounded up to 88. A
    // 32-byte block may thus claim at most 2816 bytes, so a corrupt size field cannot cause a huge
    // allocation.
    if (decodedSize > blockSize * kMaxExpansion) {
        LogByteFault(fmt::format("[{}] Decoded size 0x{:X} is more than a block of 0x{:X} bytes can hold", magic,
                                 decodedSize, blockSize));
        return nullptr;
    }

    // At least one byte is requested, so that a decoded size of zero still gives a non-null
    // result, distinct from failure.
    uint8_t* out = static_cast<uint8_t*>(std::calloc(std::max<size_t>(decodedSize, 1), 1));
    if (out == nullptr) {
        return nullptr;
    }
    auto fail = [&](const std::string& message) -> uint8_t* {
        LogByteFault(fmt::format("[{}] {}", magic, message));
        std::free(out);
        return nullptr;
    };

    size_t flagAt = kHeaderSize;
    uint32_t flags = 0;
    int flagsLeft = 0;
    size_t produced = 0;
    while (produced < decodedSize) {
        if (flagsLeft == 0) {
            if (!FitsIn(flagAt, 4, blockSize)) {
                return fail(fmt::format("Flag words run past the block of 0x{:X} bytes", blockSize));
            }
            flags = Bytestream::LoadBigEndian<uint32_t>(block + flagAt);
            flagAt += 4;
            flagsLeft = 32;
        }
        const bool literal = (flags & 0x80000000u) != 0;
        flags <<= 1;
        flagsLeft--;
        if (literal) {
            if (dataAt >= blockSize) {
                return fail(fmt::format("Data stream runs past the block of 0x{:X} bytes", blockSize));
            }
            out[produced++] = block[dataAt++];
            continue;
        }
        if (!FitsIn(backRefAt, 2, blockSize)) {
            return fail(fmt::format("Back-reference stream runs past the block of 0x{:X} bytes", blockSize));
        }
        // Token 0x2005 means length 2 + 2 = 4 at distance 6; token 0x0005 with data byte 0x02
        // means length 2 + 18 = 20 at distance 6.
        const uint16_t token = Bytestream::LoadBigEndian<uint16_t>(block + backRefAt);
        backRefAt += 2;
        size_t length = token >> 12;
        if (length == 0) {
            if (dataAt >= blockSize) {
                return fail(fmt::format("Data stream runs past the block of 0x{:X} bytes", blockSize));
            }
            length = block[dataAt++] + 18;
        } else {
            length += 2;
        }
        const size_t distance = (token & 0xFFF) + 1;
        // Keeps produced - distance from wrapping below zero. It also means that the first token
        // of a block has to be a literal.
        if (distance > produced) {
            return fail(fmt::format("Back-reference at output 0x{:X} reaches 0x{:X} bytes before the start", produced,
                                    distance - produced));
        }
        // A last reference that runs past the decoded size stops there.
        const size_t end = std::min<size_t>(produced + length, decodedSize);
        // The copy must go forward one byte at a time, because the source may overlap the output:
        // distance 1 repeats the last byte.
        for (; produced < end; produced++) {
            out[produced] = out[produced - distance];
        }
    }
    *size = decodedSize;
    return out;
}

} // namespace

uint8_t* Yay0Decode(const uint8_t* block, size_t blockSize, uint32_t* size) {
    // Stream offsets count from the inner magic, so both the pointer and the size are shifted
    // before decoding.
    if (blockSize >= 8 && std::memcmp(block, "PERS-SZP", 8) == 0) {
        if (blockSize < 12) {
            LogByteFault(fmt::format("[PERS-SZP] Wrapper needs 0xC bytes, the block has 0x{:X}", blockSize));
            return nullptr;
        }
        const uint32_t inner = Bytestream::LoadBigEndian<uint32_t>(block + 8);
        if (inner > blockSize) {
            LogByteFault(
                fmt::format("[PERS-SZP] Yay0 offset 0x{:X} lies past the block of 0x{:X} bytes", inner, blockSize));
            return nullptr;
        }
        return YayDecode(block + inner, blockSize - inner, "Yay0", size);
    }
    return YayDecode(block, blockSize, "Yay0", size);
}

uint8_t* Yay1Decode(const uint8_t* block, size_t blockSize, uint32_t* size) {
    return YayDecode(block, blockSize, "Yay1", size);
}

std::vector<uint8_t> Yay0Encode(const uint8_t* data, uint32_t length) {
    return LzEncodeBlock(data, length, "Yay0", LzBackRefForm::Yay);
}

std::vector<uint8_t> Yay1Encode(const uint8_t* data, uint32_t length) {
    return LzEncodeBlock(data, length, "Yay1", LzBackRefForm::Yay);
}

} // namespace QZ64
