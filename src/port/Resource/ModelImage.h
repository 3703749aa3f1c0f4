#pragma once
// The model image the game walks: the model reader's display-list conversion and the
// animated-texture slots it derives, apart from the reading so they can be checked
// on their own.
#include "Resource/Alt/AltAnimTextures.h"
#include "Resource/ByteImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct ModelTextureEntry {
    uint16_t format;
    uint8_t width;
    uint8_t height;
    uint16_t tlutColors;
    // Relative to the model's first texture byte.
    uint32_t dataOffset;
};

struct ModelAnimTextureEntry {
    uint16_t frameSize;
    uint16_t frameCount;
    float speed;
};

struct ModelPalette {
    std::string path;
    uint32_t colors;
};
// Texture data offset → the palette resource of the texture there.
using ModelPaletteMap = std::unordered_map<uint32_t, ModelPalette>;

// Slot i follows the texture loads through segment 15 - i: a slot loading one offset
// shows the texture whose data offset is the greatest not above it; a slot with no
// load, two different offsets or a frame size of 0 shows none.
ModelAnimTextureSlots ModelImage_FindAnimTextureSlots(const std::vector<uint32_t>& words,
                                                      const std::vector<ModelTextureEntry>& textures,
                                                      const std::array<ModelAnimTextureEntry, 4>& entries);

// What the model holds for its display list to address: its vertices (segment 1), its
// texture bytes (segment 2 and the animated segments 12 to 15) and its textures.
struct ModelContents {
    uint32_t vertexCount;
    uint32_t textureBytes;
    uint32_t textureCount;
};

// Empty when every address of the console commands stays inside what the model holds
// (vertex loads, list calls, texture images, matrices and memory moves in its
// segments, extractor texture numbers below the texture count, and no segment above
// 15); else the first command that does not, described.
std::string ModelImage_CheckDisplayList(const std::vector<uint32_t>& words, const ModelContents& contents);

// Appends the display-list section: the count, unkInfo, each console command widened
// to the port's 16 bytes with its addresses rewritten for the model at path, and an
// end command.
void ModelImage_PutDisplayList(ByteImage& image, const std::string& path, const std::vector<uint32_t>& words,
                               uint32_t unkInfo, const ModelPaletteMap& palettes, const ModelAnimTextureSlots& slots);
