#pragma once
// The extractor's record of one sprite (frames cut into chunks) and its archive
// entries: the "QZSP" payload and, for sprites whose pictures came from a modder, one
// texture entry per chunk and one palette entry per frame.
#include "factories/BaseFactory.h"
#include "factories/qz64/TexelFormats.h"

#include <array>
#include <string>
#include <utility>

namespace QZ64 {

// Pivot x, pivot y, width, height, unkA, then the visible-texel bounds relative to
// the pivot: left, top, right, bottom (all 0 when nothing is visible).
struct SpriteFrameHeader {
    int16_t pivotX = 0;
    int16_t pivotY = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t unkA = 0;
    int16_t boundsLeft = 0;
    int16_t boundsTop = 0;
    int16_t boundsRight = 0;
    int16_t boundsBottom = 0;
};

struct SpriteChunk {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    // Console texel layout, TexelByteSize of width and height.
    std::vector<uint8_t> texels;
};

struct SpriteFrame {
    SpriteFrameHeader header;
    // Big-endian RGBA5551 entries; empty for formats without palette.
    std::vector<uint8_t> palette;
    std::vector<SpriteChunk> chunks;
};

struct SpriteChunkPosition {
    int16_t x = 0;
    int16_t y = 0;
};

class SpriteData : public IParsedData {
  public:
    int16_t frameCount = 0;
    // A sprite format code (see FindSpriteFormat); other values are carried unchanged.
    int16_t formatCode = 0;
    uint16_t unk4 = 0;
    uint16_t unk6 = 0;
    uint16_t displayWidth = 0;
    uint16_t displayHeight = 0;
    uint8_t animationSpeed = 0;
    uint8_t animationType = 0;
    uint8_t animationDirection = 0;
    uint8_t flip = 0;
    // Tables derived from the frames when frames are present.
    std::vector<uint16_t> chunkCounts;
    std::vector<SpriteChunkPosition> chunkPositions;
    std::vector<SpriteFrameHeader> frameHeaders;
    // Empty when the pictures are not part of the record.
    std::vector<SpriteFrame> frames;
    // Set only for sprites built from a modder's descriptor: their frame pictures go
    // into the archive beside the sprite.
    bool ownFrames = false;

    // Sets the frame count and the three tables from the frames.
    void RebuildTables();
};

// The texel format of a sprite format code: 0x0001 CI4, 0x0004 CI8, 0x0020 I4,
// 0x0040 I8, 0x0080 IA4, 0x0100 IA8, 0x0400 RGBA16, 0x0800 RGBA32; null otherwise.
const TexelFormat* FindSpriteFormat(int32_t code);
// The sprite format code of a texel format, the reverse of FindSpriteFormat.
int16_t SpriteFormatCode(TexelKind kind);

// The resource header with type "QZSP" and the little-endian payload.
std::vector<char> WriteSpritePayload(const SpriteData& sprite);

// The payload under an empty suffix, then for every frame i its palette under "_i_TLUT"
// (CI formats) and its chunks under "_i_j". Only the payload when there are no frames
// or the format code is unknown.
std::vector<std::pair<std::string, std::vector<char>>> BuildSpriteArchiveFiles(const SpriteData& sprite);

class SpriteBinaryExporter : public BaseExporter {
  public:
    // Writes the payload; a sprite with own frames adds its frame textures to the
    // archive as ordered extra files named after the entry.
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

} // namespace QZ64
