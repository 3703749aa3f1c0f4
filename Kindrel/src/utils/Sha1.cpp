#include "utils/Sha1.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fmt/format.h>

namespace sha1 {

SHA1::SHA1() : mState { 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0 } {}

void SHA1::ProcessByte(uint8_t byte) {
    mBlock[mBlockUsed++] = byte;
    mBitCount += 8;
    if (mBlockUsed == mBlock.size()) {
        ProcessBlock(mBlock.data());
        mBlockUsed = 0;
    }
}

void SHA1::ProcessBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    mBitCount += static_cast<uint64_t>(size) * 8;
    while (size > 0) {
        // Whole blocks are read where they lie.
        if (mBlockUsed == 0 && size >= mBlock.size()) {
            ProcessBlock(bytes);
            bytes += mBlock.size();
            size -= mBlock.size();
            continue;
        }
        const size_t take = std::min(size, mBlock.size() - mBlockUsed);
        std::memcpy(mBlock.data() + mBlockUsed, bytes, take);
        mBlockUsed += take;
        bytes += take;
        size -= take;
        if (mBlockUsed == mBlock.size()) {
            ProcessBlock(mBlock.data());
            mBlockUsed = 0;
        }
    }
}

void SHA1::ProcessBlock(const uint8_t* block) {
    std::array<uint32_t, 80> w;
    for (size_t i = 0; i < 16; i++) {
        w[i] = static_cast<uint32_t>(block[i * 4]) << 24 | static_cast<uint32_t>(block[i * 4 + 1]) << 16 |
               static_cast<uint32_t>(block[i * 4 + 2]) << 8 | static_cast<uint32_t>(block[i * 4 + 3]);
    }
    for (size_t i = 16; i < 80; i++) {
        w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }

    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3], e = mState[4];
    for (size_t i = 0; i < 80; i++) {
        uint32_t f, k;
        if (i < 20) {
            f = d ^ (b & (c ^ d));
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (d & (b | c));
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t next = std::rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
    mState[4] += e;
}

SHA1::Digest SHA1::Finalize() {
    const uint64_t bits = mBitCount;
    ProcessByte(0x80);
    while (mBlockUsed != 56) {
        ProcessByte(0);
    }
    for (int shift = 56; shift >= 0; shift -= 8) {
        ProcessByte(static_cast<uint8_t>(bits >> shift));
    }
    return mState;
}

std::string ToHex(const SHA1::Digest& digest) {
    return fmt::format("{:08x}{:08x}{:08x}{:08x}{:08x}", digest[0], digest[1], digest[2], digest[3], digest[4]);
}

std::string HashHex(const void* data, size_t size) {
    SHA1 hash;
    hash.ProcessBytes(data, size);
    return ToHex(hash.Finalize());
}

} // namespace sha1

namespace QZ64 {

void Sha1Digest(const uint8_t* bytes, size_t length, uint8_t out[20]) {
    sha1::SHA1 hash;
    hash.ProcessBytes(bytes, length);
    const sha1::SHA1::Digest digest = hash.Finalize();
    for (size_t i = 0; i < 20; i++) {
        out[i] = static_cast<uint8_t>(digest[i / 4] >> (24 - 8 * (i % 4)));
    }
}

std::string Sha1Text(const uint8_t digest[20]) {
    std::string text;
    for (size_t i = 0; i < 20; i++) {
        text += fmt::format("{:02x}", digest[i]);
    }
    return text;
}

} // namespace QZ64
