// The vertex copies of a game turn: the vertices a model draw animated are copied into
// the turn's buffer and the display list reads the copy, so the frame presented on the
// main thread keeps its vertices while the next turn animates the model again. The two
// buffers alternate per turn.
#include "port/Patches/GraphicsPatches.h"

#include "port/Interpolation/FrameInterpolation.h"
#include "port/ResourceHelpers.h"

#include "core1/gfxbuf.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t kBufferVertices = 16384;
constexpr int32_t kSegmentVertices = 1;

struct VertexCopies {
    std::array<std::unique_ptr<Vtx[]>, 2> buffers;
    int32_t current = 0;
    int32_t used = 0;
};
VertexCopies sCopies;

} // namespace

void VertexCopy_SwapBuffers(void) {
    sCopies.current = 1 - sCopies.current;
    sCopies.used = 0;
    auto& buffer = sCopies.buffers[sCopies.current];
    if (buffer == nullptr) {
        buffer = std::make_unique<Vtx[]>(kBufferVertices);
    }
}

void VertexCopy_Record(Gfx** gfx, const void* vertices, int32_t count) {
    Vtx* buffer = sCopies.buffers[sCopies.current].get();
    if (gfx == nullptr || *gfx == nullptr || vertices == nullptr || count <= 0 || buffer == nullptr ||
        count > kBufferVertices - sCopies.used || !gfxbuf_gfx_reserve(*gfx, 1)) {
        return;
    }
    Vtx* copy = buffer + sCopies.used;
    std::memcpy(copy, vertices, sizeof(Vtx) * static_cast<size_t>(count));
    sCopies.used += count;
    FrameInterpolation_RecordVertices(copy, static_cast<const Vtx*>(vertices), count);
    port_gfxSegment((*gfx)++, kSegmentVertices, copy);
}
