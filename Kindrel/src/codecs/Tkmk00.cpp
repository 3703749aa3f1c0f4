/*
 * Decodes a TKMK00 block into big-endian 16-bit pixels. One reader serves eight bit streams and a
 * command stream, each with its own position: stream 0 holds the residual tree and its codes,
 * streams 1 to 7 say whether a pixel brings a new colour, and the commands pick how that colour is
 * made and whether it runs down the image. Pixels are decoded in row order, and the output doubles
 * as state, since later pixels are predicted from it and a nonzero pixel ahead of the scan marks a
 * run. Reads outside the block end the decode through an exception caught at the entry point.
 */
#include "codecs/Tkmk00.h"

#include "bytestream/ByteFields.h"
#include "utils/ByteFault.h"

#include <array>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>
#include <vector>

namespace QZ64 {

namespace {

constexpr size_t kHeaderSize = 44;
constexpr size_t kStreamCount = 8;
constexpr size_t kColourListSize = 64;
constexpr uint32_t kFirstInnerNode = 32;
// A prefix code over 32 residuals needs 31 inner nodes; the bound only stops runaway trees.
constexpr uint32_t kMaxInnerNodes = 1024;

// Thrown inside one decode when the block does not add up; Tkmk00Decode turns it into its result.
struct MalformedBlock : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Tkmk00Reader {
  public:
    // Reads the header without a size check, so the block must already be known to hold
    // kHeaderSize bytes. Bit k of the mode byte selects run-length coding for stream k.
    Tkmk00Reader(const uint8_t* block, size_t blockSize) : mBlock(block), mSize(blockSize) {
        const uint8_t modes = block[6];
        for (size_t k = 0; k < kStreamCount; k++) {
            BitStream& stream = mStreams[k];
            stream.runLength = (modes & (1 << k)) != 0;
            const int64_t offset = Bytestream::LoadBigEndian<uint32_t>(block + 12 + 4 * k);
            // A plain stream starts one word early because StreamBit steps forward before it
            // reads. The position is signed, so an offset of 0 can become -4 for that moment.
            stream.at = stream.runLength ? offset : offset - 4;
        }
    }

    // One bit of bit stream k.
    uint32_t StreamBit(size_t k) {
        BitStream& s = mStreams[k];
        if (s.runLength) {
            if (s.bitsLeft == 0) {
                const uint8_t control = Byte(s.at);
                s.current = Byte(s.at + 1);
                s.at += 2;
                s.literal = (control & 0x80) != 0;
                // Bits in this run. Control 0x81 means 2 literal bytes, 16 bits; control 0x02
                // means the next byte repeated 5 times, 40 bits. The longest run, 1040 bits, fits
                // the 16-bit counter.
                s.bitsLeft = static_cast<uint16_t>(s.literal ? ((control & 0x7F) + 1) * 8 : (control + 3) * 8);
            }
            s.bitsLeft--;
            const uint32_t bit = (s.current >> (s.bitsLeft % 8)) & 1;
            // Within a literal run, each finished byte is replaced by the next one. Nothing is
            // fetched after the last bit, because the byte that follows is the next control byte.
            if (s.bitsLeft % 8 == 0 && s.bitsLeft != 0 && s.literal) {
                s.current = Byte(s.at);
                s.at += 1;
            }
            return bit;
        }
        if (s.bitsLeft == 0) {
            s.at += 4;
            s.bitsLeft = 32;
        }
        s.bitsLeft--;
        return (Word(s.at) >> s.bitsLeft) & 1;
    }

    // n bits (1 to 6) of the command stream, most significant first.
    uint32_t CommandBits(int n) {
        uint32_t value = 0;
        for (int i = 0; i < n; i++) {
            // A word is loaded only when a bit of it is wanted, so a stream that ends with the
            // block is not read past its end.
            if (mCommandBitsLeft == 0) {
                mCommandWord = Word(mCommandAt);
                mCommandAt += 4;
                mCommandBitsLeft = 32;
            }
            mCommandBitsLeft--;
            value = value << 1 | ((mCommandWord >> mCommandBitsLeft) & 1);
        }
        return value;
    }

  private:
    struct BitStream {
        int64_t at = 0;
        uint16_t bitsLeft = 0;
        uint8_t current = 0;
        bool literal = false;
        bool runLength = false;
    };

    uint8_t Byte(int64_t at) const {
        // The sign is tested first, since a negative position would turn into a huge one in the
        // cast.
        if (at < 0 || !FitsIn(static_cast<uint64_t>(at), 1, mSize)) {
            throw MalformedBlock(
                fmt::format("bit stream byte at {} lies outside the block of 0x{:X} bytes", at, mSize));
        }
        return mBlock[at];
    }

    uint32_t Word(int64_t at) const {
        if (at < 0 || !FitsIn(static_cast<uint64_t>(at), 4, mSize)) {
            throw MalformedBlock(
                fmt::format("bit stream word at {} lies outside the block of 0x{:X} bytes", at, mSize));
        }
        return Bytestream::LoadBigEndian<uint32_t>(mBlock + at);
    }

    const uint8_t* mBlock;
    size_t mSize;
    std::array<BitStream, kStreamCount> mStreams;
    int64_t mCommandAt = kHeaderSize;
    uint32_t mCommandWord = 0;
    int mCommandBitsLeft = 0;
};

// The residual tree: values below 32 are leaves, the others inner nodes.
class ResidualTree {
  public:
    // Building consumes the tree's description from the front of stream 0 and leaves the stream at
    // the first code, so the tree must exist before any residual is read.
    explicit ResidualTree(Tkmk00Reader& reader) : mReader(reader) { mRoot = Build(); }

    // Walks from the root, taking one bit of stream 0 per inner node. If the root is itself a
    // leaf, it returns that value without using a bit.
    uint32_t Read() {
        uint32_t entry = mRoot;
        while (entry >= kFirstInnerNode) {
            const Node& node = mNodes[entry - kFirstInnerNode];
            entry = mReader.StreamBit(0) != 0 ? node.right : node.left;
        }
        return entry;
    }

  private:
    struct Node {
        uint32_t left;
        uint32_t right;
    };

    // Reads one subtree in preorder: a 0 bit is followed by a 5-bit leaf value, a 1 bit by the
    // left and then the right subtree. The bits 0 00101 alone make a tree that is just leaf 5.
    uint32_t Build() {
        if (mReader.StreamBit(0) == 0) {
            uint32_t leaf = 0;
            for (int i = 0; i < 5; i++) {
                leaf = leaf << 1 | mReader.StreamBit(0);
            }
            return leaf;
        }
        if (mNodes.size() == kMaxInnerNodes) {
            throw MalformedBlock(fmt::format("residual tree has more than {} inner nodes", kMaxInnerNodes));
        }
        // The slot is claimed before the children are built and addressed by index, because their
        // push_back calls may move the vector's storage.
        const size_t index = mNodes.size();
        mNodes.push_back({});
        const uint32_t left = Build();
        const uint32_t right = Build();
        mNodes[index] = { left, right };
        return kFirstInnerNode + static_cast<uint32_t>(index);
    }

    Tkmk00Reader& mReader;
    std::vector<Node> mNodes;
    uint32_t mRoot;
};

// Maps a residual of 0 to 31 onto a channel value of 0 to 31. Up to limit, residuals alternate
// around the prediction: with predicted 10, 3 gives 12 and 4 gives 8. Beyond it only one side has
// values left, so they count outwards: with predicted 10, 25 gives 25; with predicted 20, 25 gives
// 6.
uint32_t ApplyResidual(uint32_t residual, uint32_t predicted) {
    const uint32_t limit = predicted < 16 ? 2 * predicted : 62 - 2 * predicted;
    if (residual > limit) {
        return predicted < 16 ? residual : 31 - residual;
    }
    return (residual & 1) != 0 ? predicted + residual / 2 + 1 : predicted - residual / 2;
}

uint32_t Red(uint16_t colour) {
    return colour >> 11;
}

uint32_t Green(uint16_t colour) {
    return (colour >> 6) & 31;
}

uint32_t Blue(uint16_t colour) {
    return (colour >> 1) & 31;
}

uint32_t Clamp5(int32_t value) {
    return static_cast<uint32_t>(value < 0 ? 0 : value > 31 ? 31 : value);
}

// Views the caller's buffer as big-endian 16-bit pixels. It neither owns the buffer nor checks
// indices.
class PixelWriter {
  public:
    explicit PixelWriter(uint8_t* out) : mOut(out) {}

    uint16_t Get(size_t index) const { return static_cast<uint16_t>(mOut[index * 2] << 8 | mOut[index * 2 + 1]); }

    void Set(size_t index, uint16_t colour) {
        mOut[index * 2] = static_cast<uint8_t>(colour >> 8);
        mOut[index * 2 + 1] = static_cast<uint8_t>(colour);
    }

  private:
    uint8_t* mOut;
};

// Expects hints and the image to be zeroed: hints are counters, and a zero pixel means not written
// yet.
void DecodePixels(Tkmk00Reader& reader, uint32_t width, uint32_t height, uint8_t* hints, PixelWriter& image,
                  uint32_t alpha) {
    ResidualTree tree(reader);
    std::array<uint16_t, kColourListSize> recent;
    recent.fill(0xFFFF);
    uint16_t last = 0;
    const int64_t pixels = static_cast<int64_t>(width) * height;

    // Counts, for a pixel still to come, how many nearby pixels brought a new colour. The x test
    // keeps a count from spilling into the next row.
    auto bumpHint = [&](int64_t x, int64_t y) {
        if (x >= 0 && x < width && y < height) {
            hints[y * width + x]++;
        }
    };

    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            const size_t index = static_cast<size_t>(y) * width + x;
            const uint16_t written = image.Get(index);
            // A run pixel takes no bits from any stream. If its colour without bit 0 is the alpha
            // colour, the bit that the run added is removed again.
            if (written != 0) {
                // Written by a colour running down from above.
                last = (written & 0xFFFE) == alpha ? static_cast<uint16_t>(written & 0xFFFE) : written;
                image.Set(index, last);
                continue;
            }
            // The hint picks the stream. Six earlier neighbours can each bump a pixel once, so the
            // index stays within 1 to 7. A 0 bit repeats the last colour, also across a row end.
            if (reader.StreamBit(1 + hints[index]) == 0) {
                image.Set(index, last);
                continue;
            }

            uint16_t colour;
            if (reader.CommandBits(1) != 0) {
                // In column 0 this is the last pixel of the row above; the very first pixel
                // predicts from 0.
                const uint16_t left = index > 0 ? image.Get(index - 1) : 0;
                const uint16_t up = y > 0 ? image.Get(index - width) : 0;
                const uint32_t residualGreen = tree.Read();
                const uint32_t residualRed = tree.Read();
                const uint32_t residualBlue = tree.Read();
                const uint32_t predictedGreen = (Green(left) + Green(up)) / 2;
                const uint32_t green = ApplyResidual(residualGreen, predictedGreen);
                // The amount by which green missed its prediction also moves the red and blue
                // predictions. With green 11 predicted and 13 decoded, a red average of 30 becomes
                // 32 and is clamped to 31, as ApplyResidual needs at most 31.
                const int32_t shift = static_cast<int32_t>(green) - static_cast<int32_t>(predictedGreen);
                const uint32_t red =
                    ApplyResidual(residualRed, Clamp5(static_cast<int32_t>((Red(left) + Red(up)) / 2) + shift));
                const uint32_t blue =
                    ApplyResidual(residualBlue, Clamp5(static_cast<int32_t>((Blue(left) + Blue(up)) / 2) + shift));
                colour = static_cast<uint16_t>(red << 11 | green << 6 | blue << 1);
                // Bit 0 is set on every colour except the one equal to alpha, which stays
                // transparent.
                if (colour != alpha) {
                    colour |= 1;
                }
                std::copy_backward(recent.begin(), recent.end() - 1, recent.end());
                recent[0] = colour;
            } else {
                const uint32_t chosen = reader.CommandBits(6);
                colour = recent[chosen];
                // Moves the chosen colour to the front: for 3, entries 0 to 2 shift to 1 to 3. Six
                // bits cover exactly the 64 entries, and those not yet filled give 0xFFFF.
                std::copy_backward(recent.begin(), recent.begin() + chosen, recent.begin() + chosen + 1);
                recent[0] = colour;
            }
            image.Set(index, colour);
            last = colour;
            bumpHint(int64_t(x) + 1, y);
            bumpHint(int64_t(x) + 2, y);
            bumpHint(int64_t(x) - 1, int64_t(y) + 1);
            bumpHint(x, int64_t(y) + 1);
            bumpHint(int64_t(x) + 1, int64_t(y) + 1);
            bumpHint(x, int64_t(y) + 2);

            if (reader.CommandBits(1) == 0) {
                continue;
            }
            // The colour runs down, one row per step, moving sideways as told.
            int64_t at = static_cast<int64_t>(index);
            while (true) {
                // Move 1 goes left, 3 right and 2 straight down. Move 0 reads another bit: 0 ends
                // the run, 1 is followed by a bit that chooses two right or two left.
                const uint32_t move = reader.CommandBits(2);
                if (move == 1) {
                    at -= 1;
                } else if (move == 3) {
                    at += 1;
                } else if (move == 0) {
                    if (reader.CommandBits(1) == 0) {
                        break;
                    }
                    at += reader.CommandBits(1) != 0 ? 2 : -2;
                }
                at += width;
                if (at < 0 || at >= pixels) {
                    throw MalformedBlock(fmt::format("colour run leaves the {}x{} image", width, height));
                }
                // Bit 0 makes the pixel nonzero even for colour 0, so the scan recognises it as
                // written when it gets there.
                image.Set(static_cast<size_t>(at), colour | 1);
            }
        }
    }
}

} // namespace

// Checks only the length and leaves header untouched on failure.
int Tkmk00ReadHeader(const uint8_t* block, size_t blockSize, Tkmk00Header* header) {
    if (blockSize < kHeaderSize) {
        LogByteFault(fmt::format("[TKMK00] Header needs 0x2C bytes, the block has 0x{:X}", blockSize));
        return 0;
    }
    header->width = Bytestream::LoadBigEndian<uint16_t>(block + 8);
    header->height = Bytestream::LoadBigEndian<uint16_t>(block + 10);
    return 1;
}

// Returns 1 on success and 0 on a logged failure. hints must hold one byte per pixel, which cannot
// be checked here, and outSize must match the image exactly. When a block proves malformed midway,
// out keeps the pixels decoded so far.
int Tkmk00Decode(const uint8_t* block, size_t blockSize, uint8_t* hints, uint8_t* out, size_t outSize, uint32_t alpha) {
    Tkmk00Header header;
    if (Tkmk00ReadHeader(block, blockSize, &header) == 0) {
        return 0;
    }
    const size_t pixels = static_cast<size_t>(header.width) * header.height;
    if (pixels == 0) {
        LogByteFault(fmt::format("[TKMK00] The block's {}x{} image is empty", header.width, header.height));
        return 0;
    }
    if (pixels * 2 != outSize) {
        LogByteFault(fmt::format("[TKMK00] The {}x{} image needs 0x{:X} bytes, the output holds 0x{:X}", header.width,
                                 header.height, pixels * 2, outSize));
        return 0;
    }
    std::memset(hints, 0, pixels);
    std::memset(out, 0, outSize);
    try {
        Tkmk00Reader reader(block, blockSize);
        PixelWriter image(out);
        DecodePixels(reader, header.width, header.height, hints, image, alpha);
    } catch (const MalformedBlock& fault) {
        LogByteFault(std::string("[TKMK00] ") + fault.what());
        return 0;
    }
    return 1;
}

} // namespace QZ64
