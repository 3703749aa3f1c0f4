// Sprites in view space: a sprite asset prepared once into one display list per
// frame, and the three ways of drawing a prepared frame (facing the camera, facing it
// with a roll, as a freely turned quad), each tested against the view depth and the
// distance cull and recorded for frame interpolation.
#include "core2/sprite/spritedraw.h"

#include "core1/gfxbuf.h"
#include "core1/heap.h"
#include "core1/mtxstack.h"
#include "core1/viewport.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Patches/GraphicsPatches.h"
#include "port/ResourceHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Head of the single heap block of a prepared sprite. The PreparedFrame table starts at the next
// 16-byte boundary, and the frames' vertices and lists follow it.
struct SpriteDrawState {
    const void* sprite;
    int32_t frameCount;
};

namespace {

// Both pointers lead into the same block as the state, so they are never freed on their own.
struct PreparedFrame {
    const Gfx* list;
    const void* data;
};

// BuildFrame writes this segment into the vertex loads and EmitFrame binds it, so the two must
// agree.
constexpr int32_t kDataSegment = 1;
constexpr uint32_t kVertexLoadOpcode = 0x04;
constexpr uint32_t kPopMatrix = 0xBD000000;
constexpr float kFarthestDepth = 20000.0f;
constexpr float kCullRatio = 0.1f;
// Room for the commands the chunk draw writes: per chunk a block load, a triangle
// pair and a share of a vertex load; per frame the palette and the render modes.
constexpr size_t kCommandsPerChunk = 9;
// The chunk draw gets no buffer length, so these counts must bound what it writes, with the
// closing end command included. A frame of 3 chunks gets 3 * 9 + 32 = 59 commands and 12 vertices.
constexpr size_t kCommandsPerFrame = 32;
constexpr size_t kVerticesPerChunk = 4;
constexpr size_t kBlockAlign = 16;
// Push-and-load, segment, call, pop.
constexpr int32_t kDrawCommands = 4;

// The values index kScopeNames and go to the interpolation record as numbers, so a new kind needs
// its name at the same position.
enum class Kind { Viewport, Rotated, Quad };
constexpr const char* kScopeNames[] = { "sprite_viewport", "sprite_viewport_rot", "sprite_3d" };

// One-shot state of the next draw.
bool sCullOverride = false;
SpriteCullFn sPreDraw = nullptr;
ActorMarker* sPreDrawMarker = nullptr;

// The mask works only while kBlockAlign is a power of two: 20 becomes 35 & ~15 = 32, and 16 stays
// 16.
size_t AlignUp(size_t n) {
    return (n + kBlockAlign - 1) & ~(kBlockAlign - 1);
}

// The offset must stay the one that sprite_frames_to_textures counts into tableBytes.
PreparedFrame* FramesOf(const SpriteDrawState* state) {
    auto* base = reinterpret_cast<uint8_t*>(const_cast<SpriteDrawState*>(state));
    return reinterpret_cast<PreparedFrame*>(base + AlignUp(sizeof(SpriteDrawState)));
}

int32_t ChunkCount(const void* sprite, int32_t frame) {
    const void* frameData = sprite_get_frame(sprite, frame);
    if (frameData == nullptr) {
        return 0;
    }
    int16_t chunks;
    // The count is a signed 16-bit value at byte 8 of the frame, copied out so that the address
    // needs no alignment. A negative count becomes 0, as BuildFrame would otherwise turn it into a
    // huge size.
    std::memcpy(&chunks, static_cast<const uint8_t*>(frameData) + 8, sizeof(chunks));
    return std::max<int32_t>(chunks, 0);
}

// A frame's vertices and its list, the list's vertex loads pointing into segment 1.
struct BuiltFrame {
    std::vector<Vtx> vertices;
    std::vector<Gfx> list;
};

// Runs the ordinary chunk draw into oversized scratch buffers, cuts them to where the cursors
// stopped, then turns the vertex addresses into segment offsets so that the result can be copied
// elsewhere.
BuiltFrame BuildFrame(const void* sprite, int32_t frame) {
    const auto chunks = static_cast<size_t>(ChunkCount(sprite, frame));
    BuiltFrame built;
    built.vertices.resize(chunks * kVerticesPerChunk);
    built.list.resize(chunks * kCommandsPerChunk + kCommandsPerFrame);
    Gfx* gfx = built.list.data();
    Vtx* vtx = built.vertices.data();
    sprite_draw_3d(&gfx, &vtx, sprite, frame);
    GfxEndList(gfx++);
    built.list.resize(static_cast<size_t>(gfx - built.list.data()));
    // Shrinking a vector leaves its storage in place, so the vertex addresses already written into
    // the list still fall inside this buffer.
    built.vertices.resize(static_cast<size_t>(vtx - built.vertices.data()));

    const auto* first = reinterpret_cast<const uint8_t*>(built.vertices.data());
    const uint8_t* last = first + built.vertices.size() * sizeof(Vtx);
    for (Gfx& command : built.list) {
        const auto* target = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(command.w1));
        // Only vertex loads that point into the scratch vertices are rewritten; other commands
        // keep their absolute addresses, such as those of the asset's texels.
        if ((command.w0 >> 24) != kVertexLoadOpcode || target < first || target >= last) {
            continue;
        }
        // Count and first slot are taken back out of the packed word: 0x0408103F gives 4 vertices
        // from slot 4.
        const auto n = static_cast<int32_t>((command.w0 >> 10) & 0x3F);
        const auto slot = static_cast<int32_t>((command.w0 >> 17) & 0x7F);
        port_gfxVertexSegmented(&command, kDataSegment, static_cast<uint32_t>(target - first), n, slot);
    }
    return built;
}

const PreparedFrame* FrameAt(const SpriteDrawState* state, int32_t frame) {
    if (state == nullptr || frame < 0 || frame >= state->frameCount) {
        return nullptr;
    }
    return &FramesOf(state)[frame];
}

// The larger side of the sprite at scale s.
float SpriteSize(const SpriteDrawState* state, const Vec3f& s) {
    // The scale here is the unmirrored one, so mirroring does not shrink the result. A 64 by 32
    // sprite at scale (1, 3, 1) gives max(64, 96) = 96.
    return std::max(static_cast<float>(sprite_width(state->sprite)) * s.x,
                    static_cast<float>(sprite_height(state->sprite)) * s.y);
}

void EmitFrame(Gfx** gfx, const PreparedFrame& frame) {
    sprite_draw_state_reset();
    // The segment is bound ahead of the call because the list's vertex loads are resolved against
    // it as they run. These two commands are the ones sprite_frame_emit reserves.
    port_gfxSegment((*gfx)++, kDataSegment, frame.data);
    port_gfxDisplayList((*gfx)++, frame.list);
}

void ClearOneShot(void) {
    sCullOverride = false;
    sPreDraw = nullptr;
    sPreDrawMarker = nullptr;
}

// Builds the sprite's matrix at M: camera-facing (with the roll) or turned by the
// rotation, at r from the camera, scaled when a scale is given or mirrored.
void BuildMatrix(Kind kind, const Vec3f& r, const Vec3f* scale, const Vec3f& s, bool mirror, const Vec3f* rotation,
                 float roll) {
    if (kind == Kind::Quad) {
        mtxstack_reset();
    } else {
        mtxstack_load(viewport_rotation_matrix_get());
        if (kind == Kind::Rotated) {
            mtxstack_rotate_z(roll);
        }
    }
    mtxstack_set_translation(r.x, r.y, r.z);
    if (kind == Kind::Quad) {
        mtxstack_rotate_yxz(rotation->x, rotation->y, rotation->z);
    }
    // Mirroring without a scale vector still needs this step: s is then (1, 1, 1) and the scale
    // becomes (-1, 1, 1).
    if (scale != nullptr || mirror) {
        mtxstack_scale(mirror ? -s.x : s.x, s.y, s.z);
    }
}

// Common path of the three public draws. It has no early return, so the interpolation scope is
// closed and the one-shot state cleared whether or not the sprite is drawn. The position is read
// before the tests and must not be null.
void Draw(Kind kind, Gfx** gfx, Mtx** mtx, SpriteDrawState* state, int32_t frame, bool mirror, const Vec3f* position,
          const Vec3f* scale, const Vec3f* rotation, float roll) {
    FrameInterpolation_RecordOpenChild(kScopeNames[static_cast<int>(kind)], FrameInterpolation_GetId(state));
    Vec3f camera;
    Vec3f look;
    viewport_position_get(&camera);
    viewport_look_dir_get(&look);
    const Vec3f r = { position->x - camera.x, position->y - camera.y, position->z - camera.z };
    // Depth is measured along the look direction, not as a straight distance: with the camera at
    // the origin looking along (0, 0, -1), a sprite at (100, 0, -500) has depth 500. Both limits,
    // 0 and 20000, still draw.
    const float depth = vec3f_dot(&r, &look);
    const PreparedFrame* prepared = FrameAt(state, frame);
    const Vec3f s = scale != nullptr ? *scale : Vec3f { 1.0f, 1.0f, 1.0f };
    // The order matters: the frame test also rules out a null state before SpriteSize reads it,
    // and buffer room is asked for only once the sprite is known to be visible. Without room the
    // sprite is skipped.
    if (prepared != nullptr && depth >= 0.0f && depth <= kFarthestDepth &&
        !GraphicsPatches_ShouldCullAtDistance(depth, SpriteSize(state, s), kCullRatio, sCullOverride) &&
        gfxbuf_mtx_reserve(*mtx, 1) && gfxbuf_gfx_reserve(*gfx, kDrawCommands)) {
        // The offset from the camera is already fixed here, so a callback that moves the camera
        // does not shift this draw. One-shot state it sets is cleared at the end of this draw.
        if (sPreDraw != nullptr) {
            sPreDraw(sPreDrawMarker);
        }
        Vec3f viewAngles;
        viewport_rotation_get(&viewAngles);
        const float at[3] = { r.x, r.y, r.z };
        const float scaled[3] = { s.x, s.y, s.z };
        const float turn[3] = { rotation != nullptr ? rotation->x : 0.0f, rotation != nullptr ? rotation->y : 0.0f,
                                rotation != nullptr ? rotation->z : 0.0f };
        FrameInterpolation_BeginSkipMatrices();
        // The record names the matrix slot by the cursor's present address, so it must come before
        // the cursor advances; the export below fills that same slot.
        FrameInterpolation_RecordSprite(static_cast<int32_t>(kind), *mtx, at, scaled, viewAngles.y, viewAngles.x,
                                        kind == Kind::Rotated ? roll : 0.0f, kind == Kind::Quad ? turn : nullptr,
                                        mirror ? 1 : 0);
        BuildMatrix(kind, r, scale, s, mirror, rotation, roll);
        Mtx* slot = (*mtx)++;
        mtxstack_export(slot);
        FrameInterpolation_EndSkipMatrices();
        // The load replaces the caller's matrix and the push keeps it for the pop after the list.
        GfxMatrix((*gfx)++, G_MTX_LOAD | G_MTX_PUSH, slot);
        EmitFrame(gfx, *prepared);
        GfxWrite((*gfx)++, kPopMatrix, 0);
        // The list just called loads its own textures, so the draw state must not go on assuming
        // what was loaded before it.
        sprite_draw_state_reset();
    }
    ClearOneShot();
    FrameInterpolation_RecordCloseChild();
}

} // namespace

// Works in two passes: all frames are built into scratch vectors to learn the total size, then one
// block is allocated and filled.
SpriteDrawState* sprite_frames_to_textures(const void* sprite) {
    const int32_t count = sprite_frame_count(sprite);
    if (count <= 0) {
        return nullptr;
    }
    std::vector<BuiltFrame> frames;
    frames.reserve(static_cast<size_t>(count));
    const size_t tableBytes = AlignUp(sizeof(SpriteDrawState)) + AlignUp(sizeof(PreparedFrame) * count);
    size_t total = tableBytes;
    for (int32_t i = 0; i < count; i++) {
        frames.push_back(BuildFrame(sprite, i));
        // These terms must match the steps of the cursor in the copy loop below, or the copies
        // would run past the block.
        total += AlignUp(frames.back().vertices.size() * sizeof(Vtx)) + frames.back().list.size() * sizeof(Gfx);
    }
    auto* block = static_cast<uint8_t*>(heap_calloc(total));
    if (block == nullptr) {
        return nullptr;
    }
    auto* state = reinterpret_cast<SpriteDrawState*>(block);
    state->sprite = sprite;
    state->frameCount = count;
    PreparedFrame* table = FramesOf(state);
    uint8_t* at = block + tableBytes;
    for (int32_t i = 0; i < count; i++) {
        const BuiltFrame& built = frames[static_cast<size_t>(i)];
        const size_t dataBytes = built.vertices.size() * sizeof(Vtx);
        // A frame without chunks has no vertices to copy, and its list still holds at least the
        // end command.
        if (dataBytes != 0) {
            std::memcpy(at, built.vertices.data(), dataBytes);
        }
        table[i].data = at;
        at += AlignUp(dataBytes);
        // The list can be moved here unchanged because its vertex loads hold segment offsets
        // instead of scratch addresses.
        std::memcpy(at, built.list.data(), built.list.size() * sizeof(Gfx));
        table[i].list = reinterpret_cast<const Gfx*>(at);
        at += built.list.size() * sizeof(Gfx);
    }
    return state;
}

int32_t sprite_format_flags(const SpriteDrawState* state) {
    if (state == nullptr) {
        return 0;
    }
    uint16_t flags;
    // The flags are the 16-bit value at byte 2 of the asset, widened without a sign.
    std::memcpy(&flags, static_cast<const uint8_t*>(state->sprite) + 2, sizeof(flags));
    return flags;
}

void sprite_frame_emit(const SpriteDrawState* state, int32_t frame, Gfx** gfx) {
    const PreparedFrame* prepared = FrameAt(state, frame);
    // Unlike the other draws this one sets no matrix, so the frame appears under the caller's, and
    // it neither tests depth nor uses up the one-shot state.
    if (prepared != nullptr && gfxbuf_gfx_reserve(*gfx, 2)) {
        EmitFrame(gfx, *prepared);
    }
}

void sprite_viewport_draw(Gfx** gfx, Mtx** mtx, Vtx**, SpriteDrawState* state, int32_t frame, bool mirror,
                          const Vec3f* position, const Vec3f* scale) {
    Draw(Kind::Viewport, gfx, mtx, state, frame, mirror, position, scale, nullptr, 0.0f);
}

void sprite_viewport_draw_rotated(Gfx** gfx, Mtx** mtx, Vtx**, SpriteDrawState* state, int32_t frame, bool mirror,
                                  const Vec3f* position, const Vec3f* scale, float roll) {
    Draw(Kind::Rotated, gfx, mtx, state, frame, mirror, position, scale, nullptr, roll);
}

void sprite_quad_draw_3d(Gfx** gfx, Mtx** mtx, Vtx**, SpriteDrawState* state, int32_t frame, bool mirror,
                         const Vec3f* position, const Vec3f* rotation, const Vec3f* scale) {
    // Stands in for a null rotation, since BuildMatrix reads the rotation of a quad unchecked.
    static const Vec3f kNoTurn = { 0.0f, 0.0f, 0.0f };
    Draw(Kind::Quad, gfx, mtx, state, frame, mirror, position, scale, rotation != nullptr ? rotation : &kNoTurn, 0.0f);
}

void sprite_viewport_set_cull_override(int32_t on) {
    sCullOverride = on != 0;
}

// The marker is held as a plain pointer and must stay valid until the next draw has used or
// cleared it. A null callback disarms the call.
void sprite_set_cull_callback(SpriteCullFn callback, ActorMarker* marker) {
    sPreDraw = callback;
    sPreDrawMarker = marker;
}
