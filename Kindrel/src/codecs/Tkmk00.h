#pragma once
// TKMK00 images: 16-bit 5-5-5-1 textures (red in the top five bits, alpha lowest,
// big-endian) coded by predicting each new colour from its left and upper
// neighbours, with residuals read through a prefix-code tree, a 64-entry
// most-recently-used colour list and colours that run down over several rows. The
// header holds the stream modes (byte 6), width and height (bytes 8 and 10) and the
// offsets of eight bit streams (bytes 12-43); the command stream starts at byte 44.
#include <cstddef>
#include <cstdint>

namespace QZ64 {

struct Tkmk00Header {
    uint16_t width;
    uint16_t height;
};

// 1 with the image size filled in; 0 (logged) when the block is too short for its header.
int Tkmk00ReadHeader(const uint8_t* block, size_t blockSize, Tkmk00Header* header);

// Decodes the block into out (outSize bytes, two per pixel), using hints (outSize / 2
// bytes) as scratch; both are cleared first. alpha is the transparent colour: a new
// colour equal to it keeps its alpha bit clear. Returns 1, or 0 (logged) when the
// block does not add up: a read past it, an empty image, an image size other than
// outSize, or a colour run leaving the image.
int Tkmk00Decode(const uint8_t* block, size_t blockSize, uint8_t* hints, uint8_t* out, size_t outSize, uint32_t alpha);

} // namespace QZ64
