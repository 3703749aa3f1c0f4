/*
 * Steps through a GIF block by block with a single offset and refuses the file at the first block
 * that doesn't fit. ReadGifLayout drives the walk and WalkSubBlocks handles the length-prefixed
 * pieces that extensions and images share. For an image, those pieces go to an LzwPixelCount,
 * which keeps only the length of each code's run, never the pixels. Its total is then compared
 * with the image's width times height.
 */
#include "factories/qz64/GifLayout.h"

#include <algorithm>
#include <fmt/format.h>

namespace QZ64 {

namespace {

// The 6-byte signature and version plus the 7-byte screen descriptor.
constexpr size_t kScreenDescriptorEnd = 13;
constexpr size_t kImageDescriptorSize = 9;
constexpr uint32_t kMaxCodeBits = 12;
constexpr uint32_t kMaxMinimumCodeSize = 12;
// The widest code has 13 bits, from a minimum size of 12 plus 1, so every code read is a valid
// index into a table of 8192 lengths.
constexpr uint32_t kCodeSlots = 8192;

// Counts the pixels an image's LZW codes stand for, by the decoder's own rules: a
// clear code first, codes up to the next free slot, the code size growing as the
// table fills, the end code or the end of the data stopping the stream.
class LzwPixelCount {
  public:
    explicit LzwPixelCount(uint8_t minimumCodeSize) : mMinimum(minimumCodeSize) {
        mMalformed = minimumCodeSize > kMaxMinimumCodeSize;
        // Codes below the clear code stand for one pixel each. A minimum size of 2 gives pixel
        // codes 0 to 3, clear 4, end 5, first free slot 6 and 3-bit codes.
        mClear = mMalformed ? 0 : 1u << minimumCodeSize;
        std::fill(mLengths.begin(), mLengths.begin() + mClear, 1);
        Reset();
    }

    // May be called once per sub-block: unused bits stay in mBits, so a code can straddle two
    // blocks. Codes are packed from the lowest bit up. With 9-bit codes the first byte is not
    // enough; the second makes 16 bits, one code is taken and 7 bits remain.
    void Feed(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size && !mEnded && !mMalformed; i++) {
            mBits |= uint32_t { data[i] } << mValidBits;
            mValidBits += 8;
            while (mValidBits >= mCodeSize && !mEnded && !mMalformed) {
                const uint32_t code = mBits & ((1u << mCodeSize) - 1);
                mBits >>= mCodeSize;
                mValidBits -= mCodeSize;
                Take(code);
            }
        }
    }

    bool Malformed() const { return mMalformed; }
    uint64_t Pixels() const { return mPixels; }

  private:
    // The old lengths can stay in the table, because Take refuses codes beyond mAvailable and
    // overwrites each slot before it can be used again.
    void Reset() {
        mCodeSize = mMinimum + 1;
        mAvailable = mClear + 2;
        mPrevious = -1;
    }

    void Take(uint32_t code) {
        if (code == mClear) {
            Reset();
            mCleared = true;
            return;
        }
        if (code == mClear + 1) {
            mEnded = true;
            return;
        }
        // A code equal to mAvailable names the entry this very step is about to add, so it needs a
        // previous code to build on.
        if (code > mAvailable || !mCleared || (mPrevious < 0 && code == mAvailable)) {
            mMalformed = true;
            return;
        }
        if (mPrevious >= 0) {
            if (mAvailable >= kCodeSlots) {
                mMalformed = true;
                return;
            }
            // The new entry is the previous code's run plus one pixel, and must be stored before
            // the sum below reads it. With a minimum size of 2, code 1 followed by code 6 counts 1
            // pixel, then sets slot 6 to 2, for 3 in all.
            mLengths[mAvailable++] = mLengths[static_cast<size_t>(mPrevious)] + 1;
        }
        mPixels += mLengths[code];
        // With 3-bit codes, filling slot 7 makes mAvailable 8 and the next code has 4 bits. At
        // 4096 the size stops growing, though entries are still added.
        if ((mAvailable & ((1u << mCodeSize) - 1)) == 0 && mAvailable < (1u << kMaxCodeBits)) {
            mCodeSize++;
        }
        mPrevious = static_cast<int32_t>(code);
    }

    uint32_t mMinimum;
    uint32_t mClear = 0;
    uint32_t mCodeSize = 0;
    uint32_t mAvailable = 0;
    int32_t mPrevious = -1;
    uint32_t mBits = 0;
    uint32_t mValidBits = 0;
    bool mCleared = false;
    bool mEnded = false;
    bool mMalformed = false;
    uint64_t mPixels = 0;
    std::vector<uint32_t> mLengths = std::vector<uint32_t>(kCodeSlots, 0);
};

uint32_t ReadLE16(const uint8_t* at) {
    return at[0] | at[1] << 8;
}

uint32_t ColourTableBytes(uint8_t packed) {
    // Three bytes for each of 2 to the power n + 1 colours, n being the low three bits: 0x87 gives
    // 3 << 8, or 768 bytes.
    return (packed & 0x80) != 0 ? 3u << ((packed & 7) + 1) : 0;
}

// Steps over data sub-blocks up to and including their zero terminator, handing
// each block's bytes to take; false when a block ends past the file.
template <typename Take> bool WalkSubBlocks(const std::vector<uint8_t>& file, size_t& at, Take take) {
    while (at < file.size()) {
        const uint8_t size = file[at++];
        if (size == 0) {
            return true;
        }
        if (size > file.size() - at) {
            return false;
        }
        take(&file[at], size);
        at += size;
    }
    return false;
}

bool SkipSubBlocks(const std::vector<uint8_t>& file, size_t& at) {
    return WalkSubBlocks(file, at, [](const uint8_t*, size_t) {});
}

} // namespace

bool ReadGifLayout(const std::vector<uint8_t>& file, GifLayout& layout, std::string& error) {
    layout = {};
    if (file.size() < kScreenDescriptorEnd) {
        error = "the file ends inside its header";
        return false;
    }
    layout.screenWidth = ReadLE16(&file[6]);
    layout.screenHeight = ReadLE16(&file[8]);
    size_t at = kScreenDescriptorEnd + ColourTableBytes(file[10]);
    while (at < file.size()) {
        const uint8_t block = file[at++];
        if (block == 0x3B) {
            break;
        }
        if (block == 0x21) {
            at++; // the extension's label
            if (!SkipSubBlocks(file, at)) {
                error = "the file ends inside an extension block";
                return false;
            }
        } else if (block == 0x2C) {
            // The extra byte is the minimum code size that follows the descriptor.
            if (at + kImageDescriptorSize + 1 > file.size()) {
                error = "the file ends inside an image descriptor";
                return false;
            }
            const uint64_t pixels = uint64_t { ReadLE16(&file[at + 4]) } * ReadLE16(&file[at + 6]);
            at += kImageDescriptorSize + ColourTableBytes(file[at + 8]);
            if (at >= file.size()) {
                error = "the file ends inside an image's colour table";
                return false;
            }
            LzwPixelCount count(file[at++]);
            if (!WalkSubBlocks(file, at, [&](const uint8_t* data, size_t size) { count.Feed(data, size); })) {
                error = "the file ends inside an image's data";
                return false;
            }
            if (count.Malformed()) {
                error = fmt::format("the codes of image {} are malformed", layout.frameCount);
                return false;
            }
            // Surplus pixels are accepted; only a shortfall is refused, such as 3 pixels for a 2 x
            // 2 image.
            if (count.Pixels() < pixels) {
                error = fmt::format("the codes of image {} end after {} of its {} pixels", layout.frameCount,
                                    count.Pixels(), pixels);
                return false;
            }
            layout.frameCount++;
        } else {
            error = "unknown block";
            return false;
        }
    }
    // Only the screen's colour table can leave the offset past the end without an earlier error,
    // since the loop is then never entered.
    if (at > file.size()) {
        error = "the file ends inside its colour table";
        return false;
    }
    return true;
}

} // namespace QZ64
