#pragma once
// Reduces a true-colour picture to a palette of a few entries (median cut over a
// 15-bit colour histogram). Pixels with alpha under 128 share a transparent entry 0 of
// their own; every other pixel goes to its nearest palette colour. Deterministic: the
// same picture always gives the same palette and indices.
#include "factories/qz64/ImageFiles.h"

namespace QZ64 {

// An indexed picture of the same size with at most targetEntries entries, the
// transparent one included. A picture of few enough colours keeps them exactly (at
// 5 bits per channel), most frequent first.
IndexedImage QuantizePalette(const RgbaImage& picture, uint32_t targetEntries);

} // namespace QZ64
