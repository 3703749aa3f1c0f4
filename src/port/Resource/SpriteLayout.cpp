// The game's sprite record laid out from a sprite resource, built once on the first
// request for its data.
#include "Resource/Alt/AltAssets.h"
#include "Resource/SpriteResource.h"

#include <cstring>

namespace Factories {

namespace {

// Turns a sprite's frames into one contiguous block the game can read, in two passes. The first
// pass places each frame after the one before and so finds the total size; the second copies
// headers, palettes and texels to those offsets and writes each frame's address into the table.
// The block is built on the first GetPointer or GetPointerSize call, and named chunks stay
// registered by their address in it until the sprite is destroyed.
constexpr size_t kFrameTableEntry = 8;

size_t Align8(size_t offset) {
    return (offset + 7) / 8 * 8;
}

// Where a frame's palette and chunks go, and where the next frame starts.
struct FramePlacement {
    size_t start;
    size_t palette;
    std::vector<std::pair<size_t, size_t>> chunks;
    size_t end;
};

// Offsets count from the record's start, and a palette offset of 0 means none. A frame at 24 with
// a 32-byte palette and one chunk has its header end at 44, the palette at 48 to 80, the chunk
// header at 80 and the texels at 88.
FramePlacement Place(const Sprite::Frame& frame, size_t start) {
    FramePlacement placed { start, 0, {}, start + sizeof(GameSpriteFrameHeader) };
    if (!frame.palette.empty()) {
        placed.palette = Align8(placed.end);
        placed.end = placed.palette + frame.palette.size();
    }
    for (const Sprite::Chunk& chunk : frame.chunks) {
        const size_t texels = Align8(placed.end + sizeof(GameSpriteChunkHeader));
        placed.chunks.emplace_back(placed.end, texels);
        placed.end = texels + chunk.texels.size();
    }
    return placed;
}

} // namespace

// The registry is keyed by addresses inside mBuffer. This body runs before the members are
// destroyed, so the entries go while that memory is still held.
Sprite::~Sprite() {
    for (const void* chunk : mRegisteredChunks) {
        ChunkNameRegistry_Forget(chunk);
    }
}

qz_sprite_s* Sprite::GetPointer() {
    // Concurrent first callers wait for the one build. Changes to Frames after it don't reach the
    // record.
    std::call_once(mBuilt, [this] { BuildGameSprite(); });
    return reinterpret_cast<qz_sprite_s*>(mBuffer.get());
}

uint64_t Sprite::GetPointerSize() {
    GetPointer();
    return sizeof(qz_sprite_s) + kFrameTableEntry * static_cast<uint64_t>(std::max<int16_t>(FrameCount, 0));
}

void Sprite::BuildGameSprite() {
    // A negative count is taken as zero, and a count above the frames held is cut down, so
    // Frames[i] stays in range in both passes.
    const size_t frames = std::min(Frames.size(), static_cast<size_t>(std::max<int16_t>(FrameCount, 0)));
    std::vector<FramePlacement> placements;
    size_t size = sizeof(qz_sprite_s) + kFrameTableEntry * frames;
    for (size_t i = 0; i < frames; i++) {
        placements.push_back(Place(Frames[i], size));
        size = placements.back().end;
    }
    // Rounds up to whole 16-byte blocks: 40 bytes take 3. The header alone fills one, so
    // mBuffer[0] exists even with no frames.
    mBuffer = std::make_unique<Block[]>((size + sizeof(Block) - 1) / sizeof(Block));
    uint8_t* base = mBuffer[0].bytes;
    std::memset(base, 0, size);

    // Speed 3, type 2, direction 1 and flip 1 pack to 3 + 32 + 128 + 512 = 675. The masks keep an
    // oversized value out of its neighbour's bits.
    qz_sprite_s header { static_cast<int16_t>(frames),
                         Format,
                         Unk4,
                         Unk6,
                         DisplayWidth,
                         DisplayHeight,
                         static_cast<uint32_t>((Speed & 0xF) | (Type & 0x7) << 4 | (Direction & 0x3) << 7 |
                                               (Flip & 0x3) << 9) };
    std::memcpy(base, &header, sizeof(header));
    for (size_t i = 0; i < frames; i++) {
        const Frame& frame = Frames[i];
        const FramePlacement& placed = placements[i];
        // The table holds absolute addresses, so the block must stay where it is once built.
        const uint64_t address = reinterpret_cast<uint64_t>(base + placed.start);
        std::memcpy(base + sizeof(qz_sprite_s) + kFrameTableEntry * i, &address, sizeof(address));
        std::memcpy(base + placed.start, &frame.header, sizeof(frame.header));
        if (!frame.palette.empty()) {
            std::memcpy(base + placed.palette, frame.palette.data(), frame.palette.size());
        }
        for (size_t j = 0; j < frame.chunks.size(); j++) {
            const Chunk& chunk = frame.chunks[j];
            uint8_t* chunkHeader = base + placed.chunks[j].first;
            std::memcpy(chunkHeader, &chunk.header, sizeof(chunk.header));
            if (!chunk.texels.empty()) {
                std::memcpy(base + placed.chunks[j].second, chunk.texels.data(), chunk.texels.size());
            }
            // Strips have no name and so get no registry entry.
            if (!chunk.name.empty()) {
                ChunkNameRegistry_Remember(chunkHeader, chunk.name.c_str());
                mRegisteredChunks.push_back(chunkHeader);
            }
        }
    }
}

} // namespace Factories
