#pragma once
// Sprite frames as pictures: loading a frame's picture (a PNG, or one frame of a GIF),
// cutting a texel grid into chunks the way the game's own sprites are cut (chunk rows
// share one row of texels), composing a frame's chunks back into one grid, and the
// frame's bounds of visible texels.
#include "factories/qz64/ImageFiles.h"
#include "factories/qz64/SpriteData.h"

#include <functional>
#include <map>
#include <optional>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// Reads a file named relative to the descriptor; false when it cannot be read.
using SpriteFileReader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

// The file reader and the frames of every GIF decoded so far, for one descriptor.
struct SpriteImageLoader {
    SpriteFileReader read;
    std::map<std::string, std::vector<RgbaImage>> gifFrames;
};

// The picture a reference names: "file" or "file#n" (frame n of a GIF, else
// defaultFrame). A palettised PNG also fills source and sets palettised. Throws
// "<context>: can't read <file>", "<context>: <file>: <decoder message>" or
// "<context>: <file> has <n> frames".
void LoadSpriteImage(SpriteImageLoader& loader, const YAML::Node& reference, uint32_t defaultFrame, RgbaImage& picture,
                     IndexedImage& source, bool& palettised, const std::string& context);

// A chunk of the grid (gridWidth x gridHeight texel values whose top left cell stands
// at originX, originY) at x, y of width x height; cells outside the grid give 0.
SpriteChunk CutChunk(const TexelFormat& format, const std::vector<uint32_t>& grid, int32_t gridWidth,
                     int32_t gridHeight, int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width,
                     int32_t height);

struct ChunkRect {
    int32_t x, y, width, height;
    bool operator==(const ChunkRect&) const = default;
};

// The console's chunks of a picture: each at most 2048 bytes (CI4, CI8) or 4096
// bytes and 4096 texels, rows of chunks overlapping by one row of texels.
std::vector<ChunkRect> LayoutChunks(const TexelFormat& format, int32_t width, int32_t height);

// Makes the picture the frame's: the pivot scaled from the frame's size to the
// picture's, the size the picture's, the palette and chunks (one chunk of it all when
// oneChunk, else LayoutChunks) from its texels, the bounds recomputed. A 4-bit picture
// of odd width gets a transparent column on the right.
void ChunkFrameImage(const TexelFormat& format, SpriteFrame& frame, const RgbaImage& picture,
                     const std::optional<IndexedImage>& source, bool oneChunk);

// The frame's bounds of visible texels relative to its pivot; all 0 when none is.
void ComputeFrameBounds(const TexelFormat& format, SpriteFrame& frame);

// A frame's chunks laid onto one grid covering the frame and every chunk (a chunk
// without texels, a side 0 or negative, takes no place); -1 marks an
// empty cell. conflict tells that two chunks put different texels into one cell, or
// that the grid would hold more than MaxDecodedPixels cells (it is then left empty).
struct SpriteCanvas {
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int64_t> cells;
    bool conflict = false;
};
SpriteCanvas ComposeSpriteFrame(const TexelFormat& format, const SpriteFrame& frame);

} // namespace QZ64
