#pragma once
// Sprites: the reader's neutral form of a sprite (header fields, frames of chunks with
// their texels) and the game's in-memory sprite record laid out from it on first use.
#include "corran/resource/Resource.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The game's sprite record: this header, then one frame address per frame, then the
// frames. A frame is a GameSpriteFrameHeader, the palette (palette formats only, on an
// 8-byte boundary) and its chunks; a chunk is a GameSpriteChunkHeader with its texels
// on the next 8-byte boundary. Offsets count from the record's start.
struct qz_sprite_s {
    int16_t frameCount;
    uint16_t format;
    uint16_t unk4;
    uint16_t unk6;
    uint16_t displayWidth;
    uint16_t displayHeight;
    // Bits 0-3 speed, 4-6 type, 7-8 direction, 9-10 flip.
    uint32_t animation;
};

struct GameSpriteFrameHeader {
    int16_t pivotX, pivotY;
    int16_t width, height;
    int16_t chunkCount;
    int16_t unkA;
    int16_t boundsLeft, boundsTop, boundsRight, boundsBottom;
};

struct GameSpriteChunkHeader {
    int16_t x, y;
    int16_t width, height;
};

// Sprite format codes.
enum SpriteFormat : uint16_t {
    kSpriteCI4 = 0x0001,
    kSpriteCI8 = 0x0004,
    kSpriteI4 = 0x0020,
    kSpriteI8 = 0x0040,
    kSpriteIA4 = 0x0080,
    kSpriteIA8 = 0x0100,
    kSpriteRGBA16 = 0x0400,
    kSpriteRGBA32 = 0x0800,
};

namespace Factories {

class Sprite : public Corran::Resource<qz_sprite_s> {
  public:
    struct Chunk {
        GameSpriteChunkHeader header {};
        std::vector<uint8_t> texels;
        // "__VRK__" and the chunk texture's path; empty for a strip of a larger chunk.
        std::string name;
    };
    struct Frame {
        GameSpriteFrameHeader header {};
        std::vector<uint8_t> palette;
        std::vector<Chunk> chunks;
    };

    using Resource::Resource;
    // Takes the chunks of the built record out of the chunk-name registry.
    ~Sprite() override;

    // The built record.
    qz_sprite_s* GetPointer() override;
    // The header and the frame table: 16 + 8 × frame count.
    uint64_t GetPointerSize() override;

    int16_t FrameCount = 0;
    uint16_t Format = 0;
    uint16_t Unk4 = 0;
    uint16_t Unk6 = 0;
    uint16_t DisplayWidth = 0;
    uint16_t DisplayHeight = 0;
    uint8_t Speed = 0;
    uint8_t Type = 0;
    uint8_t Direction = 0;
    uint8_t Flip = 0;
    std::vector<Frame> Frames;

  private:
    void BuildGameSprite();

    struct alignas(16) Block {
        uint8_t bytes[16];
    };

    std::once_flag mBuilt;
    // The record, on a 16-byte boundary.
    std::unique_ptr<Block[]> mBuffer;
    std::vector<const void*> mRegisteredChunks;
};

} // namespace Factories
