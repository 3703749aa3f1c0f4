/*
 * Turns pictures into the chunks, palette and bounds of a sprite frame, and lays a frame's chunks
 * back onto one grid. On the way in, LoadSpriteImage fetches the picture, and ChunkFrameImage
 * converts it to a texel grid, has LayoutChunks plan the rectangles and CutChunk copy them, then
 * finishes with ComputeFrameBounds. On the way out, ComposeSpriteFrame overlays the chunks and
 * reports whether they agree. The one state kept between calls is the loader's cache of decoded
 * GIFs. Errors in loading are thrown with the caller's context.
 */
#include "factories/qz64/SpritePictures.h"

#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/TexelPictures.h"

#include <algorithm>
#include <cmath>

namespace QZ64 {

namespace {

constexpr size_t kPaletteChunkBudget = 2048;
constexpr size_t kChunkBudget = 4096;
// Limits the area apart from the bytes: 4096 bytes would hold 8192 texels of 4 bits, so for I4 and
// IA4 this limit is reached first.
constexpr int32_t kMaxChunkTexels = 4096;

// Decodes a GIF once per loader, keyed by the file name alone. A failed decode throws before
// anything is stored. The returned reference stays valid as more files are added, since std::map
// doesn't move its elements.
std::vector<RgbaImage>& GifFrames(SpriteImageLoader& loader, const std::string& file, const std::vector<uint8_t>& bytes,
                                  const std::string& context) {
    const auto cached = loader.gifFrames.find(file);
    if (cached != loader.gifFrames.end()) {
        return cached->second;
    }
    std::vector<RgbaImage> frames;
    std::string error;
    if (!ReadImageFile(bytes, frames, error)) {
        ThrowModdingError(context, file + ": " + error);
    }
    return loader.gifFrames.emplace(file, std::move(frames)).first->second;
}

// Keeps the pivot at the same relative place: 5 in a frame of 16 becomes 7.5 in a picture of 24,
// rounded to 8. A frame that has no size yet gets the middle of the picture.
int32_t ScalePivot(int16_t pivot, int32_t pictureSize, int16_t frameSize) {
    if (frameSize < 1) {
        return pictureSize / 2;
    }
    return static_cast<int32_t>(std::round(static_cast<double>(pivot) * pictureSize / frameSize));
}

// The texels of a chunk of the given size: none unless both sides are positive.
int64_t TexelCount(int32_t width, int32_t height) {
    // A count of 0 also keeps callers from dividing by a zero width, because their loops over t
    // then don't run. The 64-bit product can't overflow.
    return width > 0 && height > 0 ? int64_t { width } * height : 0;
}

// The picture one transparent black column wider.
RgbaImage WidenedByOneColumn(const RgbaImage& picture) {
    RgbaImage wider { picture.width + 1, picture.height, {} };
    wider.pixels.reserve(static_cast<size_t>(wider.width) * wider.height * 4);
    // Pixels are stored row by row, 4 bytes each, so the padding has to follow each row rather
    // than the whole picture.
    for (int32_t row = 0; row < picture.height; row++) {
        const auto from = picture.pixels.begin() + static_cast<ptrdiff_t>(row) * picture.width * 4;
        wider.pixels.insert(wider.pixels.end(), from, from + picture.width * 4);
        wider.pixels.insert(wider.pixels.end(), 4, 0);
    }
    return wider;
}

} // namespace

void LoadSpriteImage(SpriteImageLoader& loader, const YAML::Node& reference, uint32_t defaultFrame, RgbaImage& picture,
                     IndexedImage& source, bool& palettised, const std::string& context) {
    const std::string text = reference.as<std::string>();
    std::string file = text;
    uint32_t frameNumber = defaultFrame;
    // "walk.gif#3" splits into the file "walk.gif" and frame 3. The number is parsed for other
    // images too, but only a GIF uses it.
    const size_t hash = text.find('#');
    if (hash != std::string::npos) {
        file = text.substr(0, hash);
        frameNumber = ReadYamlUnsigned(YAML::Node(text.substr(hash + 1)), context, 65535);
    }
    std::vector<uint8_t> bytes;
    if (!loader.read(file, bytes)) {
        ThrowModdingError(context, "can't read " + file);
    }
    // Stays false for a GIF, whose source is left untouched; source holds something usable only
    // when this ends up true.
    palettised = false;
    if (IsGifFile(bytes)) {
        const std::vector<RgbaImage>& frames = GifFrames(loader, file, bytes, context);
        if (frameNumber >= frames.size()) {
            ThrowModdingError(context, file + " has " + std::to_string(frames.size()) + " frames");
        }
        // Copied, not moved, because later references may name the same cached frame.
        picture = frames[frameNumber];
        return;
    }
    std::vector<RgbaImage> frames;
    std::string error;
    if (!ReadImageFile(bytes, frames, error) || frames.empty()) {
        ThrowModdingError(context, file + ": " + error);
    }
    picture = std::move(frames[0]);
    // A second pass over the same bytes fetches the palette indices, which the decoded RGBA
    // picture no longer has.
    palettised = ReadIndexedPng(bytes, source);
}

SpriteChunk CutChunk(const TexelFormat& format, const std::vector<uint32_t>& grid, int32_t gridWidth,
                     int32_t gridHeight, int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width,
                     int32_t height) {
    SpriteChunk chunk { static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                        static_cast<int16_t>(height), std::vector<uint8_t>(TexelByteSize(format, width, height), 0) };
    const int64_t count = TexelCount(width, height);
    for (int64_t t = 0; t < count; t++) {
        // Texel 5 of a chunk 4 wide at (8, 2) is column 8 + 1 = 9 and row 2 + 1 = 3; subtracting
        // the origin turns sprite coordinates into grid cells. Texels outside the grid keep the 0
        // they were created with.
        const int64_t column = x + t % width - originX;
        const int64_t row = y + t / width - originY;
        if (column >= 0 && column < gridWidth && row >= 0 && row < gridHeight) {
            const size_t cell = static_cast<size_t>(row * gridWidth + column);
            if (cell < grid.size()) {
                WriteTexel(format, chunk.texels, static_cast<size_t>(t), grid[cell]);
            }
        }
    }
    return chunk;
}

std::vector<ChunkRect> LayoutChunks(const TexelFormat& format, int32_t width, int32_t height) {
    std::vector<ChunkRect> rects;
    if (width < 1 || height < 1) {
        return rects;
    }
    const size_t budget = IsPaletteFormat(format) ? kPaletteChunkBudget : kChunkBudget;
    // The width is split only when a single row exceeds the byte budget. RGBA32 at 1500 wide needs
    // 6000 bytes, so the chunks are 4096 * 8 / 32 = 1024 and 476 wide. The mask keeps the split
    // width even, so 4-bit rows break on a whole byte.
    const int32_t chunkWidth =
        TexelByteSize(format, width, 1) > budget ? static_cast<int32_t>(budget * 8 / format.bitsPerTexel) & ~1 : width;
    const size_t rowBytes = std::max<size_t>(1, TexelByteSize(format, chunkWidth, 1));
    // The tighter of the texel and byte limits sets the height. CI8 at 64 wide allows 64 rows by
    // texels but 2048 / 64 = 32 by bytes, so 32.
    const int32_t chunkHeight = std::max<int32_t>(
        1, std::min<int32_t>(kMaxChunkTexels / std::max(chunkWidth, 1), static_cast<int32_t>(budget / rowBytes)));
    for (int32_t y = 0; y < height;) {
        const int32_t rowHeight = std::min(chunkHeight, height - y);
        for (int32_t x = 0; x < width; x += chunkWidth) {
            rects.push_back({ x, y, std::min(chunkWidth, width - x), rowHeight });
        }
        // Needed to end the loop: the last row would otherwise step back by the shared texel row
        // and, once 1 high, advance by 0 for ever.
        if (y + rowHeight >= height) {
            break;
        }
        // A picture of 64 x 64 in CI8 gives rows at y 0, 31 and 62, of heights 32, 32 and 2.
        // Chunks one texel high can't overlap, as the step would be 0.
        y += chunkHeight > 1 ? rowHeight - 1 : rowHeight;
    }
    return rects;
}

void ChunkFrameImage(const TexelFormat& format, SpriteFrame& frame, const RgbaImage& picture,
                     const std::optional<IndexedImage>& source, bool oneChunk) {
    SpriteFrameHeader& header = frame.header;
    // Both pivots must be scaled before the header's size, which they are scaled from, is
    // overwritten.
    header.pivotX = static_cast<int16_t>(ScalePivot(header.pivotX, picture.width, header.width));
    header.pivotY = static_cast<int16_t>(ScalePivot(header.pivotY, picture.height, header.height));
    header.width = static_cast<int16_t>(picture.width);
    header.height = static_cast<int16_t>(picture.height);

    // Two 4-bit texels share a byte, so an odd width would leave half a byte per row. The header
    // keeps the picture's own size: 15 wide gives a header width of 15 and texels 16 wide.
    const bool widen = format.bitsPerTexel == 4 && picture.width % 2 == 1;
    const RgbaImage& texelPicture = widen ? WidenedByOneColumn(picture) : picture;
    // The indexed source has the width before widening and would no longer line up with the grid,
    // so a widened picture is converted from its colours alone.
    const std::vector<uint32_t> grid =
        ConvertImageToTexels(format, texelPicture, widen ? std::nullopt : source, frame.palette);
    const int32_t width = texelPicture.width;
    const int32_t height = texelPicture.height;
    frame.chunks.clear();
    if (oneChunk) {
        frame.chunks.push_back(CutChunk(format, grid, width, height, 0, 0, 0, 0, width, height));
    } else {
        for (const ChunkRect& rect : LayoutChunks(format, width, height)) {
            frame.chunks.push_back(
                CutChunk(format, grid, width, height, 0, 0, rect.x, rect.y, rect.width, rect.height));
        }
    }
    // Comes last because it reads the new pivot, palette and chunks.
    ComputeFrameBounds(format, frame);
}

void ComputeFrameBounds(const TexelFormat& format, SpriteFrame& frame) {
    // The extremes cross over, so left > right after the loops means that no texel was visible.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (const SpriteChunk& chunk : frame.chunks) {
        const int64_t count = TexelCount(chunk.width, chunk.height);
        for (int64_t t = 0; t < count; t++) {
            if (!IsTexelVisible(format, ReadTexel(format, chunk.texels, static_cast<size_t>(t)), frame.palette)) {
                continue;
            }
            const int32_t x = chunk.x + static_cast<int32_t>(t % chunk.width);
            const int32_t y = chunk.y + static_cast<int32_t>(t / chunk.width);
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    SpriteFrameHeader& header = frame.header;
    if (left > right) {
        header.boundsLeft = header.boundsTop = header.boundsRight = header.boundsBottom = 0;
        return;
    }
    // Bounds are inclusive texel positions: with the pivot at 8, visible columns 2 to 13 give -6
    // and 5.
    header.boundsLeft = static_cast<int16_t>(left - header.pivotX);
    header.boundsTop = static_cast<int16_t>(top - header.pivotY);
    header.boundsRight = static_cast<int16_t>(right - header.pivotX);
    header.boundsBottom = static_cast<int16_t>(bottom - header.pivotY);
}

SpriteCanvas ComposeSpriteFrame(const TexelFormat& format, const SpriteFrame& frame) {
    SpriteCanvas canvas;
    int32_t right = frame.header.width;
    int32_t bottom = frame.header.height;
    for (const SpriteChunk& chunk : frame.chunks) {
        if (TexelCount(chunk.width, chunk.height) == 0) {
            continue;
        }
        // The origin starts at 0 and only moves left or up, so the canvas covers the frame as
        // well. A frame 32 wide with a chunk at x -4 gives origin -4 and width 36.
        canvas.originX = std::min<int32_t>(canvas.originX, chunk.x);
        canvas.originY = std::min<int32_t>(canvas.originY, chunk.y);
        right = std::max<int32_t>(right, chunk.x + chunk.width);
        bottom = std::max<int32_t>(bottom, chunk.y + chunk.height);
    }
    canvas.width = std::max(0, right - canvas.originX);
    canvas.height = std::max(0, bottom - canvas.originY);
    // Tested before the cells are allocated, and multiplied in 64 bits so that the product can't
    // wrap.
    if (uint64_t { static_cast<uint32_t>(canvas.width) } * static_cast<uint32_t>(canvas.height) > MaxDecodedPixels) {
        // Chunks spread too far apart for one picture: each becomes its own.
        canvas.conflict = true;
        return canvas;
    }
    canvas.cells.assign(static_cast<size_t>(canvas.width) * canvas.height, -1);
    for (const SpriteChunk& chunk : frame.chunks) {
        const int64_t count = TexelCount(chunk.width, chunk.height);
        for (int64_t t = 0; t < count; t++) {
            const int64_t column = chunk.x + t % chunk.width - canvas.originX;
            const int64_t row = chunk.y + t / chunk.width - canvas.originY;
            // The index stays within the canvas because its extent was taken from these same
            // chunks.
            int64_t& cell = canvas.cells[static_cast<size_t>(row * canvas.width + column)];
            const int64_t value = ReadTexel(format, chunk.texels, static_cast<size_t>(t));
            // Equal texels are no conflict, so the row shared by neighbouring chunks of
            // LayoutChunks composes without one. On a real conflict the later chunk's texel stays
            // and the loop goes on.
            if (cell >= 0 && cell != value) {
                canvas.conflict = true;
            }
            cell = value;
        }
    }
    return canvas;
}

} // namespace QZ64
