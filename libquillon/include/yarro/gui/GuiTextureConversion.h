#pragma once
// Console textures turned into the RGBA pixels of a GUI texture: every texel layout
// the GUI draws (colour, 4-bit palette, intensity and intensity-alpha) with the
// scalings of the GUI's own images, then an optional colour tint. Pure functions
// over caller-owned bytes; nothing here logs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Yarro {

enum class GuiTextureConversion {
    Converted,
    // The texel layout is not one the GUI draws (8-bit palette, unknown types).
    UnsupportedType,
    // The image holds fewer bytes than its size needs.
    ShortImage,
    // A 4-bit palette image without a palette of 16 entries.
    ShortPalette,
};

// The source of a conversion: the texture's type, size and flags and its bytes.
struct GuiTextureSource {
    uint32_t type = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t flags = 0;
    const uint8_t* image = nullptr;
    size_t imageSize = 0;
    // Big-endian RGBA 5-5-5-1 entries; only 4-bit palette images read it.
    const uint8_t* palette = nullptr;
    size_t paletteSize = 0;
};

// Fills rgba with width x height x 4 bytes. Images flagged as raw RGBA are copied
// (except 8-bit palette ones, which are refused); the others are converted texel by
// texel, the high nibble first where two texels share a byte.
GuiTextureConversion ConvertGuiTexture(const GuiTextureSource& source, std::vector<uint8_t>* rgba);

// Multiplies red, green, blue and alpha by the tint's four factors, truncating.
void TintGuiTexture(std::vector<uint8_t>* rgba, const std::array<float, 4>& tint);

} // namespace Yarro
