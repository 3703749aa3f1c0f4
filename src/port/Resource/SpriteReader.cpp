// Sprites: the extractor's "QZSP" entry with the textures of its chunks and palettes
// read into a sprite resource; the game's record is laid out from it on first use.
#include "Resource/Alt/AltAssets.h"
#include "Resource/ByteImage.h"
#include "Resource/GameResourceFactories.h"
#include "Resource/SpriteResource.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/utils/LogText.h"
#include "yarro/resource/type/Texture.h"

#include <spdlog/spdlog.h>

#include <limits>

namespace Factories {

namespace {

// Chunks of more texels than this are cut into strips.
constexpr int32_t kMaxChunkTexels = 4096;
constexpr size_t kCI4PaletteSize = 32;
constexpr size_t kCI8PaletteSize = 512;
// The file stores nine of the header's ten values; chunkCount is left out and set once the frame's
// chunks are known.
constexpr size_t kFrameHeaderWords = 9;
constexpr uint32_t kRgba32Bytes = 4;

// The sprite's three tables as read. Positions carry only x and y, as width and height come from
// each chunk's texture, and they form one list running through all frames.
struct SpritePayload {
    std::vector<GameSpriteChunkHeader> positions;
    std::vector<uint16_t> chunkCounts;
    std::vector<GameSpriteFrameHeader> headers;
};

// Texel bits of a format; 0 for a code the game does not know.
uint32_t TexelBits(uint16_t format) {
    switch (format) {
        case kSpriteCI4:
        case kSpriteI4:
        case kSpriteIA4:
            return 4;
        case kSpriteCI8:
        case kSpriteI8:
        case kSpriteIA8:
            return 8;
        case kSpriteRGBA16:
            return 16;
        case kSpriteRGBA32:
            return 32;
        default:
            return 0;
    }
}

// Reads three tables in file order, each with its count in front: chunk positions, chunks per
// frame, frame headers. The order must match the file, since the reader only moves forward. Bad
// data is reported by throwing, not by an empty result.
SpritePayload ReadTables(const Corran::File& file, Corran::BinaryReader& reader, const std::string& path) {
    SpritePayload payload;
    const std::string owner = fmt::format("[port] Sprite '{}'", path);
    const uint32_t positions = reader.ReadUInt32();
    ResourceFactory_ExpectItems(file, positions, sizeof(int16_t) * 2, owner, "chunk positions");
    for (uint32_t i = 0; i < positions; i++) {
        GameSpriteChunkHeader position {};
        position.x = reader.ReadInt16();
        position.y = reader.ReadInt16();
        payload.positions.push_back(position);
    }
    const uint32_t frames = reader.ReadUInt32();
    ResourceFactory_ExpectItems(file, frames, sizeof(uint16_t), owner, "chunk counts");
    // The game's frame count is a signed 16-bit number: 32767 frames pass, 32768 throw.
    if (frames > static_cast<uint32_t>(std::numeric_limits<int16_t>::max())) {
        throw std::out_of_range(fmt::format("{} lists {} frames, more than the game can count", owner, frames));
    }
    for (uint32_t i = 0; i < frames; i++) {
        payload.chunkCounts.push_back(reader.ReadUInt16());
    }
    const uint32_t headers = reader.ReadUInt32();
    ResourceFactory_ExpectItems(file, headers, sizeof(int16_t) * kFrameHeaderWords, owner, "frame headers");
    for (uint32_t i = 0; i < headers; i++) {
        GameSpriteFrameHeader header {};
        header.pivotX = reader.ReadInt16();
        header.pivotY = reader.ReadInt16();
        header.width = reader.ReadInt16();
        header.height = reader.ReadInt16();
        header.unkA = reader.ReadInt16();
        header.boundsLeft = reader.ReadInt16();
        header.boundsTop = reader.ReadInt16();
        header.boundsRight = reader.ReadInt16();
        header.boundsBottom = reader.ReadInt16();
        payload.headers.push_back(header);
    }
    return payload;
}

// The frame's palette texture; zeros where it is missing or shorter than the game reads.
std::vector<uint8_t> ReadPalette(const std::string& path, size_t frame, uint16_t format) {
    // Four-bit indices reach 16 colours and eight-bit ones 256, at two bytes each.
    const size_t size = format == kSpriteCI4 ? kCI4PaletteSize : kCI8PaletteSize;
    std::vector<uint8_t> palette;
    if (const auto texture = AltAssets_LoadTexture(path + "_" + std::to_string(frame) + "_TLUT", true)) {
        palette.assign(texture->ImageData, texture->ImageData + texture->ImageDataSize);
    }
    // Only short palettes change: a 20-byte one gains 12 zero bytes for CI4, and a missing one
    // becomes all zeros. A longer one is kept whole, and the layout makes room for its full
    // length.
    if (palette.size() < size) {
        palette.resize(size, 0);
    }
    return palette;
}

// A 32-bit chunk's rows widened to a multiple of 4 texels, the new texels zero.
void WidenRows(Sprite::Chunk& chunk) {
    const auto width = static_cast<uint16_t>(chunk.header.width);
    const auto height = static_cast<uint16_t>(chunk.header.height);
    // A width already divisible by 4 needs no copy, and an empty chunk has no rows to widen.
    if (width == 0 || height == 0 || width % 4 == 0) {
        return;
    }
    // Width 5 becomes 8, so each 20-byte row is copied to the start of a 32-byte row.
    const size_t wide = (width + 3u) / 4u * 4u;
    std::vector<uint8_t> texels(wide * height * kRgba32Bytes, 0);
    const size_t row = size_t { width } * kRgba32Bytes;
    // Stops at the last row the source holds in full, so short texel data is not read past its
    // end; rows after that stay zero.
    for (size_t y = 0; y < height && (y + 1) * row <= chunk.texels.size(); y++) {
        std::copy_n(chunk.texels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    texels.begin() + static_cast<std::ptrdiff_t>(y * wide * kRgba32Bytes));
    }
    chunk.texels = std::move(texels);
    // The header has to follow the new row length, as padding and strip cutting both work from it.
    chunk.header.width = static_cast<int16_t>(wide);
}

// Strips of at most 4096 texels, each starting on the last row of the one before.
void AddStrips(std::vector<Sprite::Chunk>& chunks, const Sprite::Chunk& whole) {
    // Width and height must be positive, because both are divisors below; the caller checks this.
    // A 64 by 100 chunk gives 64 rows per strip: the first covers rows 0 to 63, the second starts
    // at row 63 and holds the remaining 37.
    const int32_t width = whole.header.width;
    const int32_t height = whole.header.height;
    // At least two rows, because the loop steps by one less than this; with a single row it would
    // never advance.
    const int32_t rowsPerStrip = std::max(2, kMaxChunkTexels / width);
    // Taken from the real texel data, so the cut needs no format. The texels must be padded
    // beforehand, or a short chunk would give rows that are too small.
    const size_t rowBytes = whole.texels.size() / static_cast<size_t>(height);
    for (int32_t start = 0;; start += rowsPerStrip - 1) {
        const int32_t rows = std::min(rowsPerStrip, height - start);
        Sprite::Chunk strip;
        // Each strip keeps the x and width of the whole chunk and moves y down by its starting
        // row. Its name stays empty.
        strip.header = { whole.header.x, static_cast<int16_t>(whole.header.y + start), whole.header.width,
                         static_cast<int16_t>(rows) };
        const auto first = whole.texels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(start));
        strip.texels.assign(first, first + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(rows)));
        chunks.push_back(std::move(strip));
        if (start + rows >= height) {
            return;
        }
    }
}

// The chunk's texels made at least as long as the game reads for its size.
void PadTexels(Sprite::Chunk& chunk, uint16_t format) {
    const size_t texels =
        size_t { static_cast<uint16_t>(chunk.header.width) } * static_cast<uint16_t>(chunk.header.height);
    // Rounds up to whole bytes: 5 by 3 texels at 4 bits are 60 bits, so 8 bytes. An unknown format
    // has 0 bits per texel and gets no padding.
    const size_t bytes = (texels * TexelBits(format) + 7) / 8;
    if (chunk.texels.size() < bytes) {
        chunk.texels.resize(bytes, 0);
    }
}

} // namespace

// Reads the fixed fields and tables, then loads every chunk's texture by a path made from the
// sprite's path, the frame index and the chunk index. A refused file gives null, while bad table
// counts throw. A missing chunk texture only leaves that chunk out.
std::shared_ptr<Corran::IResource>
ResourceFactoryBinarySpriteV0::ReadResource(std::shared_ptr<Corran::File> file,
                                            std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    const std::string path = initData->Path;
    auto& reader = *std::get<1>(file->Reader);
    auto sprite = std::make_shared<Sprite>(initData);
    sprite->Format = reader.ReadUInt16();
    sprite->Unk4 = reader.ReadUInt16();
    sprite->Unk6 = reader.ReadUInt16();
    sprite->DisplayWidth = reader.ReadUInt16();
    sprite->DisplayHeight = reader.ReadUInt16();
    sprite->Speed = static_cast<uint8_t>(reader.ReadInt8());
    sprite->Type = static_cast<uint8_t>(reader.ReadInt8());
    sprite->Direction = static_cast<uint8_t>(reader.ReadInt8());
    sprite->Flip = static_cast<uint8_t>(reader.ReadInt8());
    SpritePayload payload = ReadTables(*file, reader, path);

    // A plain 16-bit picture: one frame of as many chunks as positions.
    if (payload.chunkCounts.empty() && !payload.positions.empty()) {
        SPDLOG_INFO("[port] Special sprite detected: fmt=0x{:X} positions={} path='{}'", sprite->Format,
                    payload.positions.size(), Corran::EscapeForLog(path));
        // Three positions become one frame of three chunks, loaded from the paths ending in _0_0,
        // _0_1 and _0_2. Setting the format here, before the loop, means no palette is looked up
        // and padding counts 16 bits per texel.
        payload.chunkCounts.push_back(static_cast<uint16_t>(payload.positions.size()));
        sprite->Format = kSpriteRGBA16;
    }
    // The cast keeps the value because ReadTables refuses more frames than an int16_t holds.
    sprite->FrameCount = static_cast<int16_t>(payload.chunkCounts.size());

    // Runs on across frames and is not reset for each. With chunk counts 2 and 3 and every texture
    // present, the second frame takes positions 2 to 4.
    size_t cursor = 0;
    for (size_t i = 0; i < payload.chunkCounts.size(); i++) {
        Sprite::Frame frame;
        // With fewer headers than frames, the remaining frames keep an all-zero header.
        if (i < payload.headers.size()) {
            frame.header = payload.headers[i];
        }
        if (sprite->Format == kSpriteCI4 || sprite->Format == kSpriteCI8) {
            frame.palette = ReadPalette(path, i, sprite->Format);
        }
        for (uint16_t j = 0; j < payload.chunkCounts[i]; j++) {
            const std::string chunkPath = path + "_" + std::to_string(i) + "_" + std::to_string(j);
            const auto texture = AltAssets_LoadTexture(chunkPath, true);
            if (texture == nullptr) {
                continue;
            }
            // A chunk past the end of the position list is placed at 0, 0.
            const GameSpriteChunkHeader at =
                cursor < payload.positions.size() ? payload.positions[cursor] : GameSpriteChunkHeader {};
            cursor++;
            Sprite::Chunk chunk;
            chunk.header = { at.x, at.y, static_cast<int16_t>(texture->Width), static_cast<int16_t>(texture->Height) };
            chunk.texels.assign(texture->ImageData, texture->ImageData + texture->ImageDataSize);
            chunk.name = kAltPathPointerPrefix + chunkPath;
            if (sprite->Format == kSpriteRGBA32) {
                WidenRows(chunk);
            }
            // Padding follows widening because it uses the new width, and comes before the cut
            // into strips, which divides the texel length by the height.
            PadTexels(chunk, sprite->Format);
            // The sign checks keep zero and negative sizes away from the divisions in AddStrips. A
            // 64 by 64 chunk has exactly 4096 texels and stays whole, keeping its name.
            if (chunk.header.width > 0 && chunk.header.height > 0 &&
                int32_t { chunk.header.width } * chunk.header.height > kMaxChunkTexels) {
                AddStrips(frame.chunks, chunk);
            } else {
                frame.chunks.push_back(std::move(chunk));
            }
        }
        // Counts the chunks actually stored, so strips raise it above the file's count and missing
        // textures lower it. The game's record takes this value as it is.
        frame.header.chunkCount = static_cast<int16_t>(frame.chunks.size());
        sprite->Frames.push_back(std::move(frame));
    }
    return sprite;
}

} // namespace Factories
