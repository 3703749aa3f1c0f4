#include "BootMapModel.h"

#include "support/AssetTable.h"
#include "support/GraphicsResources.h"

#include "yarro/Gfx.h"

namespace qztest {

namespace {

constexpr uint32_t kModelType = 0x515A4D4F; // "QZMO"
// The vertex header's view factor and cull radius.
constexpr size_t kFactorIndex = 9;
constexpr size_t kRadiusIndex = 11;
constexpr uint16_t kFarReach = 30000;

uint32_t Rgba5551(const FillRectangle& fill) {
    return static_cast<uint32_t>(fill.r >> 3) << 11 | static_cast<uint32_t>(fill.g >> 3) << 6 |
           static_cast<uint32_t>(fill.b >> 3) << 1 | 1u;
}

std::vector<Gfx> FillCommands(const FillRectangle& fill) {
    std::vector<Gfx> commands(6);
    GfxPipeSync(&commands[0]);
    GfxSetOtherModeH(&commands[1], 20, 2, 3 << 20); // fill cycle
    GfxSetFillColor(&commands[2], Rgba5551(fill) << 16 | Rgba5551(fill));
    GfxSetOtherModeL(&commands[3], 3, 29, 0);
    GfxFillRect(&commands[4], fill.left, fill.top, fill.right, fill.bottom);
    GfxEndList(&commands[5]);
    return commands;
}

// The payload: the summary, the vertex header, the commands, one texture (the renderer
// wants a texture block) and no texture bytes.
std::string ModelPayload(const std::vector<Gfx>& commands) {
    ByteWriter out;
    out.U16(0).U16(0).U16(1);
    out.U8(1).U8(1).U8(1); // geometry layout, vertices, display list
    out.U16(1);
    out.Bytes(std::string(7, '\0')); // no bones, collision, shapes, areas, meshes, maps, animated textures
    for (size_t i = 0; i < 12; i++) {
        out.U16(i == kFactorIndex || i == kRadiusIndex ? kFarReach : 0);
    }
    out.U32(static_cast<uint32_t>(commands.size())).U32(0).U32(0);
    for (const Gfx& command : commands) {
        out.U32(static_cast<uint32_t>(command.w0)).U32(static_cast<uint32_t>(command.w1));
    }
    out.U16(0x04).U8(8).U8(8).U16(0).U32(0);
    out.U32(0);
    return out.Data();
}

// One display-list node (opcode 3) calling the list from its first command.
std::string GeometryLayout() {
    ByteWriter out;
    out.U32(3).U32(0).U16(0).U16(0).U32(0);
    return out.Data();
}

} // namespace

std::vector<ZipEntry> BootMapModelEntries(const std::string& path, const FillRectangle& fill) {
    return { { path, GraphicsHeader(kModelType, 0) + ModelPayload(FillCommands(fill)) },
             { path + "_GEO", BlobEntry(GeometryLayout()) },
             { path + "_VTX", VertexEntry({ { 0, 0, 0, 0, 0, 0, 255, 255, 255, 255 } }) } };
}

} // namespace qztest
