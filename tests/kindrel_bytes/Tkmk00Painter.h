#pragma once
// Builds TKMK00 blocks by hand: the test names what happens at each pixel in scan
// order, and the painter writes the bits to the streams the decoder reads them from
// (the pixel's hint stream, the residual stream 0 and the command stream). Residuals
// go through a balanced tree of all 32 values, so each costs its 5-bit binary.
#include "CodecInputs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

class Tkmk00Painter {
  public:
    // Moves of a colour running down: each goes one row down after its sideways step.
    static constexpr const char* kLeft = "01";
    static constexpr const char* kRight = "11";
    static constexpr const char* kStraight = "10";
    static constexpr const char* kTwoLeft = "0010";
    static constexpr const char* kTwoRight = "0011";

    Tkmk00Painter(uint16_t width, uint16_t height) : mWidth(width), mHeight(height), mHints(width * height, 0) {
        uint32_t nextLeaf = 0;
        mStreams[0] = BalancedTree(0, nextLeaf);
    }

    // A pixel already written by a run: it reads nothing.
    void Skip() { mPixel++; }
    // The previous pixel's colour again.
    void Same() { mStreams[1 + mHints[mPixel++]] += '0'; }
    // A new colour from three residuals, optionally running down.
    void New(uint32_t green, uint32_t red, uint32_t blue, const std::vector<std::string>& run = {}) {
        Coded("1", run);
        mStreams[0] += Binary(green, 5) + Binary(red, 5) + Binary(blue, 5);
    }
    // Entry i of the recent-colour list.
    void Pick(uint32_t entry, const std::vector<std::string>& run = {}) { Coded("0" + Binary(entry, 6), run); }

    // Stream k is run-length coded when bit k of rleMask is set.
    std::vector<uint8_t> Build(uint8_t rleMask = 0) const {
        std::vector<uint8_t> block(44, 0);
        const std::string magic = "TKMK00";
        std::copy(magic.begin(), magic.end(), block.begin());
        block[6] = rleMask;
        block[8] = static_cast<uint8_t>(mWidth >> 8);
        block[9] = static_cast<uint8_t>(mWidth);
        block[10] = static_cast<uint8_t>(mHeight >> 8);
        block[11] = static_cast<uint8_t>(mHeight);
        const std::vector<uint8_t> command = Words(mCommand);
        block.insert(block.end(), command.begin(), command.end());
        for (size_t k = 0; k < 8; k++) {
            PokeBE32(block, 12 + 4 * k, static_cast<uint32_t>(block.size()));
            const std::vector<uint8_t> stream = (rleMask & (1 << k)) != 0 ? RunLength(mStreams[k]) : Words(mStreams[k]);
            block.insert(block.end(), stream.begin(), stream.end());
        }
        return block;
    }

  private:
    static std::string Binary(uint32_t value, int bits) {
        std::string text;
        for (int b = bits - 1; b >= 0; b--) {
            text += ((value >> b) & 1) != 0 ? '1' : '0';
        }
        return text;
    }

    // Inner nodes as 1 (left subtree first), leaves as 0 and their value; leaves 0-31 left to right.
    static std::string BalancedTree(int depth, uint32_t& nextLeaf) {
        if (depth == 5) {
            return "0" + Binary(nextLeaf++, 5);
        }
        const std::string left = BalancedTree(depth + 1, nextLeaf);
        return "1" + left + BalancedTree(depth + 1, nextLeaf);
    }

    static std::vector<uint8_t> Bytes(const std::string& bits) {
        std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
        for (size_t i = 0; i < bits.size(); i++) {
            if (bits[i] == '1') {
                bytes[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
            }
        }
        return bytes;
    }

    // Whole 32-bit words, most significant bit first; at least one.
    static std::vector<uint8_t> Words(const std::string& bits) {
        std::vector<uint8_t> bytes = Bytes(bits);
        bytes.resize(std::max<size_t>(4, (bytes.size() + 3) / 4 * 4), 0);
        return bytes;
    }

    // Runs of three or more equal bytes as repeat runs, the rest as literal runs.
    static std::vector<uint8_t> RunLength(const std::string& bits) {
        const std::vector<uint8_t> bytes = Bytes(bits);
        std::vector<uint8_t> out;
        size_t i = 0;
        while (i < bytes.size()) {
            size_t same = 1;
            while (i + same < bytes.size() && bytes[i + same] == bytes[i] && same < 130) {
                same++;
            }
            if (same >= 3) {
                out.push_back(static_cast<uint8_t>(same - 3));
                out.push_back(bytes[i]);
                i += same;
                continue;
            }
            size_t count = 0;
            const size_t start = i;
            while (i < bytes.size() && count < 128) {
                if (i + 2 < bytes.size() && bytes[i] == bytes[i + 1] && bytes[i] == bytes[i + 2]) {
                    break;
                }
                i++;
                count++;
            }
            out.push_back(static_cast<uint8_t>(0x80 | (count - 1)));
            out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start),
                       bytes.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return out;
    }

    void Coded(const std::string& choice, const std::vector<std::string>& run) {
        const uint32_t x = mPixel % mWidth;
        const uint32_t y = mPixel / mWidth;
        mStreams[1 + mHints[mPixel]] += '1';
        mCommand += choice;
        if (run.empty()) {
            mCommand += '0';
        } else {
            mCommand += '1';
            for (const std::string& move : run) {
                mCommand += move;
            }
            mCommand += "000";
        }
        const int64_t neighbours[6][2] = { { 1, 0 }, { 2, 0 }, { -1, 1 }, { 0, 1 }, { 1, 1 }, { 0, 2 } };
        for (const auto& n : neighbours) {
            const int64_t nx = x + n[0];
            const int64_t ny = y + n[1];
            if (nx >= 0 && nx < mWidth && ny < mHeight) {
                mHints[ny * mWidth + nx]++;
            }
        }
        mPixel++;
    }

    uint16_t mWidth;
    uint16_t mHeight;
    std::vector<uint8_t> mHints;
    size_t mPixel = 0;
    std::array<std::string, 8> mStreams;
    std::string mCommand;
};

} // namespace qztest
