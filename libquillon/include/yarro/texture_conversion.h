#pragma once
// Conversion of the console's texel formats to 32-bit RGBA (bytes R, G, B, A) and the
// resampling of RGBA images between sizes. Pure functions over caller-owned buffers;
// nothing here allocates or logs.
#include <cstddef>
#include <cstdint>

namespace Yarro {

struct TextureLoadState;

// The texel layouts the converters read.
enum class TexelLayout : uint8_t {
    Rgba16,
    Rgba32,
    IA4,
    IA8,
    IA16,
    I4,
    I8,
    Ci4,
    Ci8,
};

// The layout of a format and size code as the texel table gives it; false for
// combinations it does not list (RGBA 4 and 8, IA 32, I 16 and 32, CI 16 and 32, YUV).
bool TexelLayoutOf(uint8_t format, uint8_t size, TexelLayout* layout);

// The two palette banks (each 128 big-endian RGBA 5-5-5-1 entries) and the tile's
// palette number; a colour-index row needs the banks it reads to be set.
struct TexelPalette {
    const uint8_t* Banks[2];
    uint8_t Palette;
};

// One big-endian RGBA 5-5-5-1 texel as RGBA 8-8-8-8.
void ConvertRgba16Texel(uint16_t texel, uint8_t* out);

// Converts rows of width texels, row y at source + y x stride (4-bit rows start at a
// byte's high nibble), into rows of width x 4 bytes packed back to back at destination.
// Colour-index layouts read the palette banks, which must not be null; their palette is
// prepared once for all rows.
void ConvertTexelRows(TexelLayout layout, const uint8_t* source, size_t stride, uint32_t width, uint32_t rows,
                      const TexelPalette& palette, uint8_t* destination);

// Converts height rows of width texels, row y at source + y x lineBytes, into rows
// packed back to back at destination. Writes nothing for combinations TexelLayoutOf
// rejects, or for colour-index formats whose palette bank is not set.
void ConvertTexelsToRgba32(uint8_t format, uint8_t size, const uint8_t* source, uint32_t lineBytes, uint32_t width,
                           uint32_t height, const TextureLoadState& state, uint8_t palette, uint8_t* destination);

// Scales an RGBA image from sourceWidth x sourceHeight to width x height: nearest texel
// when neither edge shrinks, a box average otherwise.
void ResampleTexture(const uint8_t* source, uint32_t sourceWidth, uint32_t sourceHeight, uint8_t* destination,
                     uint32_t width, uint32_t height);

} // namespace Yarro
