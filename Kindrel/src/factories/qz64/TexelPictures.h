#pragma once
// Pictures to texels and texels to PNG files, for every console texel format:
// edited pictures become texel values (and a palette for CI4 and CI8), and frames of
// texels become PNG files for modders.
#include "factories/qz64/ImageFiles.h"
#include "factories/qz64/TexelFormats.h"

#include <optional>

namespace QZ64 {

// The texel value of one pixel in a format without palette.
uint32_t TexelFromRgba(const TexelFormat& format, const RgbaPixel& pixel);

// One texel value per pixel, row by row. For CI4 and CI8 the source picture is used
// when it has the picture's size and every palette entry past the format's count is
// transparent (pixels on those entries take the first transparent entry); otherwise
// the picture is quantised. palette then holds the format's whole RGBA5551 palette.
// Other formats leave palette untouched.
std::vector<uint32_t> ConvertImageToTexels(const TexelFormat& format, const RgbaImage& picture,
                                           const std::optional<IndexedImage>& source, std::vector<uint8_t>& palette);

// A PNG of width x height texel values (a negative value is a pixel without texel,
// written transparent, or black in the grey formats). CI frames become palettised
// PNGs; a CI8 frame with empty pixels and no transparent entry among its 256 becomes
// an RGBA PNG, since a PNG palette holds no 257th entry. Empty on failure.
std::vector<uint8_t> EncodeTexelFramePng(const TexelFormat& format, const std::vector<int64_t>& texels, int32_t width,
                                         int32_t height, const std::vector<uint8_t>& palette);

} // namespace QZ64
