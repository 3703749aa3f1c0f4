/*
 * Builds repeatable byte patterns from a seeded generator and converts one compressed layout into
 * another, so codecs can be fed known input without data files. The pattern makers return exactly
 * n bytes and depend on nothing but n and the seed, so changing the number or order of generator
 * draws changes the bytes for every seed. The big-endian helpers serve the converter, which walks
 * three input streams and weaves them into one.
 */
#pragma once
// Inputs for codec tests and benchmarks, made in code: text-like, zero, random and
// texture-like bytes, and Yaz0 blocks re-laid from Yay0 blocks (the two formats
// code their tokens alike).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// A small deterministic generator, so every run sees the same bytes.
class ByteRng {
  public:
    // A state of 0 would stay 0 through the shifts and XORs below, so it is replaced by 1. Seeds 0
    // and 1 therefore give the same bytes.
    explicit ByteRng(uint32_t seed) : mState(seed != 0 ? seed : 1) {}
    uint32_t Next() {
        // Each step can be undone, so a non-zero state never turns into 0. From state 1 the steps
        // give 0x2001, 0x2001 again, then 0x42021.
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }

  private:
    uint32_t mState;
};

inline std::vector<uint8_t> ZeroBytes(size_t n) {
    return std::vector<uint8_t>(n, 0);
}

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed = 7) {
    ByteRng rng(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) {
        b = static_cast<uint8_t>(rng.Next() >> 24);
    }
    return bytes;
}

// Words of a small vocabulary with spaces, punctuation and line breaks.
inline std::vector<uint8_t> TextLikeBytes(size_t n, uint32_t seed = 11) {
    static const std::array<const char*, 16> kWords = { "the",   "bear",  "bird", "jumps", "over",    "a",
                                                        "honey", "hive",  "note", "egg",   "feather", "of",
                                                        "lair",  "witch", "and",  "quiz" };
    ByteRng rng(seed);
    std::string text;
    while (text.size() < n) {
        text += kWords[rng.Next() % kWords.size()];
        const uint32_t pick = rng.Next() % 10;
        text += pick == 0 ? ".\n" : pick == 1 ? ", " : " ";
    }
    // The last word or separator may run past n, so the text is cut to the exact length.
    return std::vector<uint8_t>(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

// Big-endian 16-bit colours in smooth gradients with light noise, 32 pixels a row.
inline std::vector<uint8_t> TextureLikeBytes(size_t n, uint32_t seed = 3) {
    ByteRng rng(seed);
    std::vector<uint8_t> bytes(n);
    // An odd n leaves the last byte at 0, as there is no room for a whole pixel.
    for (size_t i = 0; i + 1 < n; i += 2) {
        const uint32_t pixel = static_cast<uint32_t>(i / 2);
        const uint32_t x = pixel % 32;
        const uint32_t y = (pixel / 32) % 32;
        const uint32_t noise = (rng.Next() % 8 == 0) ? 1 : 0;
        // The mask wraps column 31 plus noise back to 0, which keeps red from spilling out of its
        // five bits.
        const uint32_t red = (x + noise) & 31;
        const uint32_t green = y;
        const uint32_t blue = (x + y) / 2;
        // Five bits each of red, green and blue, then a set lowest bit. Pixel 33 without noise has
        // x = 1, y = 1 and blue 1, giving 0x0843, stored as 08 43.
        const uint16_t colour = static_cast<uint16_t>(red << 11 | green << 6 | blue << 1 | 1);
        bytes[i] = static_cast<uint8_t>(colour >> 8);
        bytes[i + 1] = static_cast<uint8_t>(colour);
    }
    return bytes;
}

inline uint32_t PeekBE32(const std::vector<uint8_t>& bytes, size_t at) {
    // The casts come before the shifts because a byte would otherwise be promoted to a signed int.
    // The caller ensures that four bytes exist from this position.
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

inline void PokeBE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<uint8_t>(value);
}

// The Yaz0 block holding the same tokens as a well-formed Yay0 block.
inline std::vector<uint8_t> Yaz0FromYay0(const std::vector<uint8_t>& yay) {
    const uint32_t size = PeekBE32(yay, 4);
    size_t backAt = PeekBE32(yay, 8);
    size_t dataAt = PeekBE32(yay, 12);
    std::vector<uint8_t> out = { 'Y', 'a', 'z', '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    PokeBE32(out, 4, size);

    size_t flagAt = 16;
    uint32_t flags = 0;
    int flagsLeft = 0;
    // An index and not a pointer, because appending to the output may move its storage.
    size_t groupAt = 0;
    int groupLeft = 0;
    size_t produced = 0;
    while (produced < size) {
        if (flagsLeft == 0) {
            flags = PeekBE32(yay, flagAt);
            flagAt += 4;
            flagsLeft = 32;
        }
        const bool literal = (flags & 0x80000000u) != 0;
        flags <<= 1;
        flagsLeft--;
        if (groupLeft == 0) {
            // Yaz0 puts a flag byte ahead of each group of up to eight tokens, so its place is
            // reserved now and its bits are set as the tokens follow.
            groupAt = out.size();
            out.push_back(0);
            groupLeft = 8;
        }
        groupLeft--;
        if (literal) {
            // The first token of a group has groupLeft at 7 and sets 0x80; the eighth sets 0x01.
            // Copies leave their bit at 0.
            out[groupAt] |= static_cast<uint8_t>(1 << groupLeft);
            out.push_back(yay[dataAt++]);
            produced++;
            continue;
        }
        const uint8_t b0 = yay[backAt];
        const uint8_t b1 = yay[backAt + 1];
        backAt += 2;
        out.push_back(b0);
        out.push_back(b1);
        // A high nibble of 0 means the length is in an extra byte from the literal stream, plus
        // 18. Otherwise it is the nibble plus 2, so 3 copies 5 bytes and 15 copies 17.
        if ((b0 >> 4) == 0) {
            const uint8_t extra = yay[dataAt++];
            out.push_back(extra);
            produced += extra + 18u;
        } else {
            produced += (b0 >> 4) + 2u;
        }
    }
    return out;
}

} // namespace qztest
