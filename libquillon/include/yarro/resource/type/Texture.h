#pragma once
// A texture image loaded as a resource (type "Texture", code "OTEX"), or built in
// memory by the port and the GUI.
#include "corran/resource/Resource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Yarro {

// The texel layout of a texture's image.
enum class TextureType : uint32_t {
    Error = 0,
    RGBA32bpp = 1,
    RGBA16bpp = 2,
    Palette4bpp = 3,
    Palette8bpp = 4,
    Grayscale4bpp = 5,
    Grayscale8bpp = 6,
    GrayscaleAlpha4bpp = 7,
    GrayscaleAlpha8bpp = 8,
    GrayscaleAlpha16bpp = 9,
};

// Bits of Texture::Flags: how the interpreter imports the image.
enum TextureFlags : uint32_t {
    // The image is already RGBA 32-bit texels, uploaded as stored.
    TEX_FLAG_LOAD_AS_RAW = 1 << 0,
    // The image is a whole RGBA 32-bit image of Width by Height texels, uploaded at
    // that size whatever the tile; tested before TEX_FLAG_LOAD_AS_RAW.
    TEX_FLAG_LOAD_AS_IMG = 1 << 1,
};

class Texture : public Corran::Resource<uint8_t> {
  public:
    using Resource::Resource;
    // Deletes ImageData as a byte array when the texture owns it (FileBuffer empty).
    ~Texture() override;

    uint8_t* GetPointer() override;
    // ImageDataSize.
    uint64_t GetPointerSize() override;

    // A TextureType value.
    uint32_t Type = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    // TextureFlags bits.
    uint32_t Flags = 0;
    // Factors on a tile's line length in bytes and row count when a raw image is
    // matched against the tile that uses it.
    float LineScale = 1.0f;
    float RowScale = 1.0f;
    uint32_t ImageDataSize = 0;
    // Points into FileBuffer when set from a file, else owned (allocated with new[]).
    uint8_t* ImageData = nullptr;
    std::shared_ptr<std::vector<char>> FileBuffer;
};

} // namespace Yarro
