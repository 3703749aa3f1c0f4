// The retargeting of a model's textures at a framebuffer picture: each matching texture
// image of its display lists is replaced by a 16-bit image at the picture's address
// with its own load and tile set-up, and the vertices drawn with it get new texture
// coordinates.
#include "port/Patches/FramebufferPatches.h"

#include "core2/model/modelrender.h"

#include <cstring>

namespace {

constexpr uint32_t kListHeaderSize = 8;
constexpr uint32_t kVertexHeaderSize = 24;
constexpr uint32_t kVertexSize = 24;
// The image and the six commands of its load that the retarget block replaces.
constexpr uint32_t kRetargetCommands = 7;
constexpr uint32_t kSegmentVertices = 1;

uint32_t Opcode(const Gfx& command) {
    return static_cast<uint32_t>(command.w0 >> 24) & 0xFF;
}

void WriteRetarget(Gfx* at, uint32_t format, const void* address, int32_t width, int32_t height) {
    const uint32_t line = static_cast<uint32_t>(width * 128 + 448) & 0x3FE00;
    const uint32_t tile = 0xF5100000 | format << 21 | line;
    const uint32_t extent =
        static_cast<uint32_t>(width * 4 - 4) << 12 | static_cast<uint32_t>(height * 4 - 4);
    GfxWrite(&at[0], 0xFD000000 | format << 21 | 2u << 19 | static_cast<uint32_t>(width - 1),
             GfxPointerWord(address));
    GfxWrite(&at[1], tile, 0x07080200);
    GfxWrite(&at[2], 0xE6000000, 0);
    GfxWrite(&at[3], 0xF4000000, 0x07000000 | extent);
    GfxWrite(&at[4], 0xE7000000, 0);
    GfxWrite(&at[5], tile, 0x00080200);
    GfxWrite(&at[6], 0xF2000000, extent);
}

// The vertices of a vertex load, an offset into the model's vertex list (a word of
// segment 1); null when they lie outside the list. A plain pointer read from a model
// is not followed.
uint8_t* LoadedVertices(const Gfx& command, uint8_t* list, uint32_t listCount, uint32_t count) {
    if ((command.w1 >> 24) != kSegmentVertices || list == nullptr) {
        return nullptr;
    }
    const uint64_t offset = command.w1 & 0xFFFFFE;
    if (offset % kVertexSize != 0 || offset / kVertexSize + count > listCount) {
        return nullptr;
    }
    return list + offset;
}

} // namespace

void FramebufferPatches_RetargetModelTextures(void* model, uint32_t lo, uint32_t hi, const void* address,
                                              int32_t width, int32_t height, FramebufferUvFn uv,
                                              bool onlyAfterMatch) {
    auto* block = static_cast<uint8_t*>(model != nullptr ? model_dlist_block_get(model) : nullptr);
    if (block == nullptr) {
        return;
    }
    uint32_t count = 0;
    std::memcpy(&count, block, sizeof count);
    auto* commands = reinterpret_cast<Gfx*>(block + kListHeaderSize);
    auto* vertexBlock = static_cast<uint8_t*>(model_vertex_block_get(model));
    uint16_t listCount = 0;
    if (vertexBlock != nullptr) {
        std::memcpy(&listCount, vertexBlock + 20, sizeof listCount);
    }
    uint8_t* list = vertexBlock != nullptr ? vertexBlock + kVertexHeaderSize : nullptr;
    bool matched = false;
    for (uint32_t i = 0; i < count; i++) {
        Gfx& command = commands[i];
        if (Opcode(command) == 0xFD) {
            const uint64_t image = command.w1 & ~uint64_t { 1 };
            if (image >= lo && image < hi) {
                matched = onlyAfterMatch;
                if (i + kRetargetCommands <= count) {
                    const auto format = static_cast<uint32_t>(commands[i + 1].w0 >> 21) & 7;
                    WriteRetarget(&command, format, address, width, height);
                }
            } else {
                matched = false;
            }
        } else if (Opcode(command) == 0x04 && uv != nullptr && (!onlyAfterMatch || matched)) {
            const auto loaded = static_cast<uint32_t>(command.w0 >> 10) & 0x3F;
            uint8_t* vertices = LoadedVertices(command, list, listCount, loaded);
            for (uint32_t v = 0; vertices != nullptr && v < loaded; v++) {
                uv(vertices + v * kVertexSize);
            }
        }
    }
}
