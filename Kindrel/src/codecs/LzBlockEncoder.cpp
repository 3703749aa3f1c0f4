/*
 * Compresses a buffer into one block with a greedy match search that looks one byte ahead.
 * LzEncodeBlock walks the input, takes candidates from YazFindMatch and passes each choice to
 * BlockStreams, which holds flags, back-references and literals apart until Assemble joins them
 * behind the header. Each input position enters the MatchIndex once, in rising order.
 */
#include "codecs/LzBlockEncoder.h"

#include "bytestream/ByteFields.h"
#include "codecs/YazMatch.h"

#include <algorithm>
#include <cstring>

namespace QZ64 {

namespace {

constexpr uint32_t kHeaderSize = 16;

class BlockStreams {
  public:
    explicit BlockStreams(LzBackRefForm form) : mForm(form) {}

    void Literal(uint8_t byte) {
        Flag(true);
        mLiterals.push_back(byte);
    }

    // Length 5 at distance 300 becomes the bytes 0x21 0x2B in the Mio0 form and 0x31 0x2B in the
    // Yay form, since the distance is stored less one (299 is 0x12B).
    void BackRef(int length, int distance) {
        Flag(false);
        const uint8_t distanceHigh = static_cast<uint8_t>(((distance - 1) >> 8) & 0xF);
        if (mForm == LzBackRefForm::Mio0) {
            mBackRefs.push_back(static_cast<uint8_t>((length - 3) << 4 | distanceHigh));
        } else if (length <= 17) {
            mBackRefs.push_back(static_cast<uint8_t>((length - 2) << 4 | distanceHigh));
        } else {
            mBackRefs.push_back(distanceHigh);
            // The extra length byte travels in the literal stream; lengths 18 to 273 give 0 to
            // 255.
            mLiterals.push_back(static_cast<uint8_t>(length - 18));
        }
        mBackRefs.push_back(static_cast<uint8_t>((distance - 1) & 0xFF));
    }

    std::vector<uint8_t> Assemble(const char (&magic)[5], uint32_t length) const {
        // Back-references start on a multiple of four: five flag bytes end at 21, so the offset is
        // 24 and the gap stays zero. Empty input gives a bare header with both offsets 16.
        const uint32_t backRefOffset = (kHeaderSize + static_cast<uint32_t>(mFlags.size()) + 3) & ~3u;
        const uint32_t literalOffset = backRefOffset + static_cast<uint32_t>(mBackRefs.size());
        std::vector<uint8_t> block(literalOffset + mLiterals.size(), 0);
        std::memcpy(block.data(), magic, 4);
        Bytestream::StoreBigEndian<uint32_t>(&block[4], length);
        Bytestream::StoreBigEndian<uint32_t>(&block[8], backRefOffset);
        Bytestream::StoreBigEndian<uint32_t>(&block[12], literalOffset);
        std::copy(mFlags.begin(), mFlags.end(), block.begin() + kHeaderSize);
        std::copy(mBackRefs.begin(), mBackRefs.end(), block.begin() + backRefOffset);
        std::copy(mLiterals.begin(), mLiterals.end(), block.begin() + literalOffset);
        return block;
    }

  private:
    void Flag(bool literal) {
        // A new flag byte is opened before its first bit, so back() below has a byte to set.
        if (mFlagCount % 8 == 0) {
            mFlags.push_back(0);
        }
        if (literal) {
            mFlags.back() |= static_cast<uint8_t>(0x80 >> (mFlagCount % 8));
        }
        mFlagCount++;
    }

    LzBackRefForm mForm;
    std::vector<uint8_t> mFlags;
    uint32_t mFlagCount = 0;
    std::vector<uint8_t> mBackRefs;
    std::vector<uint8_t> mLiterals;
};

} // namespace

std::vector<uint8_t> LzEncodeBlock(const uint8_t* data, uint32_t length, const char (&magic)[5], LzBackRefForm form) {
    const int maxLength = form == LzBackRefForm::Mio0 ? 18 : 273;
    BlockStreams streams(form);
    MatchIndex index;
    const int total = static_cast<int>(length);

    if (total > 0) {
        // Nothing precedes the first byte, so it can only be a literal.
        streams.Literal(data[0]);
        index.Add(data, 0);
    }
    int p = 1;
    while (p < total) {
        const int remaining = total - p;
        int distance = 0;
        const int found = YazFindMatch(data, p, std::min(remaining, maxLength), &distance, &index);
        index.Add(data, p);
        // Three is the shortest length both forms can hold.
        if (found < 3) {
            streams.Literal(data[p]);
            p++;
            continue;
        }

        // A longer match one byte on is worth a literal first.
        int nextDistance = 0;
        // The search starts one byte later, so near the end its limit shrinks by one as well.
        const int next =
            YazFindMatch(data, p + 1, remaining <= maxLength ? remaining - 1 : maxLength, &nextDistance, &index);
        int start = p;
        int matchLength = found;
        int matchDistance = distance;
        // The extra literal must pay for itself: after a match of 3, a next match of 4 is passed
        // over and one of 5 is taken.
        if (next > found + 1) {
            streams.Literal(data[p]);
            index.Add(data, p + 1);
            start = p + 1;
            matchLength = next;
            matchDistance = nextDistance;
        }
        for (int q = start + 1; q < start + matchLength; q++) {
            index.Add(data, q);
        }
        streams.BackRef(matchLength, matchDistance);
        p = start + matchLength;
    }
    return streams.Assemble(magic, length);
}

} // namespace QZ64
