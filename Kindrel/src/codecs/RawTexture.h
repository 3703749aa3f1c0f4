#pragma once
// Pixel work for editable texture images: raw console pixels to 8-bit pictures and
// back, PNG in memory, and the palette search of colour-indexed textures.
//
// Raw pixels are the console's: RGBA16 big-endian words (red bits 15-11, green 10-6,
// blue 5-1, alpha bit 0); 4-bit pixels high nibble first; 1-bit pixels most
// significant bit first; IA4 a 3-bit intensity over a 1-bit alpha; IA8 intensity and
// alpha nibbles; IA16 an intensity and an alpha byte. Pictures are rows of pixels
// without padding: IA two bytes (intensity, alpha), RGBA four. A raw texture of n
// pixels at depth d takes (n x d + 7) / 8 bytes.
//
// Every picture or PNG returned is a new malloc buffer that the caller frees. Nothing
// throws: problems are printed on the standard error stream as the messages below
// say, and raw data too short for the image is logged (ByteFault.h).
#include <cstddef>
#include <cstdint>

namespace QZ64 {

// The byte count of n pixels at depth bits per pixel, a last partial byte included.
uint64_t raw_texture_bytes(uint64_t pixels, int depth);

// RGBA picture from RGBA16 or RGBA32 raw pixels; null when memory runs out or rawSize
// is too short. Another depth leaves the picture zero.
uint8_t* raw_rgba_to_rgba_image(const uint8_t* raw, size_t rawSize, uint32_t width, uint32_t height, int depth);
// IA picture from I4 or I8 raw pixels (alpha 255); another depth prints "Error invalid depth".
uint8_t* raw_i_to_ia_image(const uint8_t* raw, size_t rawSize, uint32_t width, uint32_t height, int depth);
// IA picture from IA1, IA4, IA8 or IA16 raw pixels.
uint8_t* raw_ia_to_ia_image(const uint8_t* raw, size_t rawSize, uint32_t width, uint32_t height, int depth);

// PNG of a colour-indexed texture: 4- or 8-bit indices into an RGBA16 palette of
// paletteSize bytes. 0; -1 (logged) for another palette depth, indices too short or
// an index past the palette.
int ci_palette_to_png(uint8_t** png, int* pngSize, const uint8_t* indices, size_t indicesSize, const uint8_t* palette,
                      size_t paletteSize, uint32_t width, uint32_t height, int indexDepth, int paletteDepth);
// PNG (8 bits per channel) of an RGBA or IA picture: 0, or -1 with null and 0 through
// the out arguments when it cannot be written.
int rgba_image_to_png(uint8_t** png, int* pngSize, const uint8_t* rgba, uint32_t width, uint32_t height);
int ia_image_to_png(uint8_t** png, int* pngSize, const uint8_t* ia, uint32_t width, uint32_t height);

// Pictures from PNG bytes of 2, 3 or 4 channels; null for anything else (a
// one-channel grey PNG included). Turning colour into IA averages the channels and
// prints a warning once per picture.
uint8_t* png_to_rgba_image(const uint8_t* png, size_t pngSize, uint32_t* width, uint32_t* height);
uint8_t* png_to_ia_image(const uint8_t* png, size_t pngSize, uint32_t* width, uint32_t* height);

// Raw pixels from a picture into raw (rawCapacity bytes): the byte count written, a
// last partial byte included, or -1 for a depth the function does not write or
// (logged) a raw buffer too small. 4- and 1-bit pixels keep the rest of their byte.
int rgba_image_to_raw(uint8_t* raw, size_t rawCapacity, const uint8_t* rgba, uint32_t width, uint32_t height,
                      int depth);
int i_image_to_raw(uint8_t* raw, size_t rawCapacity, const uint8_t* ia, uint32_t width, uint32_t height, int depth);
int ia_image_to_raw(uint8_t* raw, size_t rawCapacity, const uint8_t* ia, uint32_t width, uint32_t height, int depth);

// Indices (4 or 8 bits) of every pixel's first exact match among the palette's RGBA
// entries, into indices (zeroed first, indicesSize bytes). 1 when every pixel
// matched; 0 when one did not (printed) or (logged) the indices do not fit.
int rgba_to_ci_indices(uint8_t* indices, const uint8_t* rgba, const uint8_t* palette, size_t indicesSize,
                       int indexDepth, size_t pixelCount, size_t paletteCount);

} // namespace QZ64
