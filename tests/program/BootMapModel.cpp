#include "BootMapModel.h"

#include "support/AssetTable.h"
#include "support/GraphicsResources.h"

#include "game_world/CollisionMeshBuilder.h"
#include "support/CombineModes.h"
#include "support/DisplayListBuilder.h"

#include "yarro/Gfx.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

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
// wants a texture block), no texture bytes, then the collision when there is one.
std::string ModelPayload(const std::vector<Gfx>& commands, const std::array<int16_t, 6>& box,
                         const std::string& collision) {
    ByteWriter out;
    out.U16(0).U16(0).U16(1);
    out.U8(1).U8(1).U8(1); // geometry layout, vertices, display list
    out.U16(1);
    out.U8(0).U8(collision.empty() ? 0 : 1);
    out.Bytes(std::string(5, '\0')); // no bones, shapes, areas, meshes, maps, animated textures
    // The vertex header: the model's box (min x, y, z, then max x, y, z) first.
    for (size_t i = 0; i < 12; i++) {
        out.U16(static_cast<uint16_t>(i < box.size()                           ? box[i]
                                      : i == kFactorIndex || i == kRadiusIndex ? kFarReach
                                                                               : 0));
    }
    out.U32(static_cast<uint32_t>(commands.size())).U32(0).U32(0);
    for (const Gfx& command : commands) {
        out.U32(static_cast<uint32_t>(command.w0)).U32(static_cast<uint32_t>(command.w1));
    }
    out.U16(0x04).U8(8).U8(8).U16(0).U32(0);
    out.U32(0);
    out.Bytes(collision);
    return out.Data();
}

// The flag a solid ground triangle carries.
constexpr uint32_t kSolidSurface = 0x100;
// The vertices one load command brings in.
constexpr size_t kVerticesPerLoad = 32;
constexpr uint32_t kVertexSize = 16;
constexpr uint32_t kVertexSegment = 0x01000000;
constexpr uint8_t kTriangle = 0xBF;
constexpr uint8_t kSetGeometryMode = 0xB7;
// Geometry-mode bits: the depth test; shading and smooth shading; front and back
// culling, fog, lighting and both texture generations.
constexpr uint32_t kDepthTest = 0x000001;
constexpr uint32_t kSmoothShade = 0x000204;
constexpr uint32_t kCullFogLightTexgen = 0x0F3000;

Gfx Command(uint32_t w0, uint32_t w1) {
    return Gfx { w0, w1 };
}

// Loads count vertices from first into the vertex buffer's start.
Gfx LoadVertices(size_t first, size_t count) {
    const auto n = static_cast<uint32_t>(count);
    return Command(uint32_t { op::kY3dVtx } << 24 | n << 10 | (n * kVertexSize - 1),
                   kVertexSegment | static_cast<uint32_t>(first) * kVertexSize);
}

// The commands of a world model: the unlit shade colour through one cycle, then the
// triangles, each run of them after a load of the vertices it uses.
std::vector<Gfx> TriangleCommands(const WorldModel& model) {
    std::vector<Gfx> commands(4);
    GfxPipeSync(&commands[0]);
    GfxSetOtherModeH(&commands[1], 20, 2, 0); // one cycle
    GfxSetOtherModeL(&commands[2], 3, 29, 0);
    const CombineWords shade = SetCombineWords(kShadeOnly, kShadeOnly);
    commands[3] = Command(static_cast<uint32_t>(shade.w0), static_cast<uint32_t>(shade.w1));
    commands.push_back(Command(uint32_t { G_CLEARGEOMETRYMODE } << 24, kCullFogLightTexgen | kDepthTest));
    commands.push_back(Command(uint32_t { kSetGeometryMode } << 24, kSmoothShade));
    size_t base = 0;
    bool loaded = false;
    for (size_t t = 0; t + 2 < model.triangles.size(); t += 3) {
        const auto [low, high] = std::minmax({ model.triangles[t], model.triangles[t + 1], model.triangles[t + 2] });
        if (size_t { high } - low >= kVerticesPerLoad || high >= model.vertices.size()) {
            throw std::invalid_argument("world model: a triangle's vertices do not fit one load");
        }
        if (!loaded || low < base || high >= base + kVerticesPerLoad) {
            base = low;
            commands.push_back(LoadVertices(base, std::min(kVerticesPerLoad, model.vertices.size() - base)));
            loaded = true;
        }
        commands.push_back(
            Command(uint32_t { kTriangle } << 24,
                    Tri7(model.triangles[t] - base, model.triangles[t + 1] - base, model.triangles[t + 2] - base)));
    }
    commands.push_back(Command(uint32_t { G_ENDDL } << 24, 0));
    return commands;
}

// The collision section of the payload: the grid's bounds and strides, the cube
// scale and counts, the cubes, then the triangles over the model's own vertices.
std::string CollisionSection(const WorldModel& model) {
    CollisionMeshBuilder mesh(1000);
    for (const WorldVertex& vertex : model.vertices) {
        mesh.Vertex(vertex.x, vertex.y, vertex.z);
    }
    for (size_t t = 0; t + 2 < model.triangles.size(); t += 3) {
        mesh.Tri(model.triangles[t], model.triangles[t + 1], model.triangles[t + 2], kSolidSurface);
    }
    mesh.Build();
    const QZCollisionHeader& header = *mesh.Header();
    ByteWriter out;
    for (int axis = 0; axis < 3; axis++) {
        out.U16(static_cast<uint16_t>(header.minIndex[axis]));
    }
    for (int axis = 0; axis < 3; axis++) {
        out.U16(static_cast<uint16_t>(header.maxIndex[axis]));
    }
    out.U16(static_cast<uint16_t>(header.yStride)).U16(static_cast<uint16_t>(header.zStride));
    out.U16(static_cast<uint16_t>(header.geoCubeScale)).U16(header.geoCubeCount).U16(header.triCount);
    const QZGeoCube* cubes = collision_cubes(&header);
    for (uint16_t i = 0; i < header.geoCubeCount; i++) {
        out.U16(cubes[i].firstTri).U16(cubes[i].triCount);
    }
    const QZCollisionTri* tris = collision_tris(&header);
    for (uint16_t i = 0; i < header.triCount; i++) {
        out.U16(static_cast<uint16_t>(tris[i].index[0])).U16(static_cast<uint16_t>(tris[i].index[1]));
        out.U16(static_cast<uint16_t>(tris[i].index[2])).U16(0).U32(tris[i].flags);
    }
    return out.Data();
}

// One display-list node (opcode 3) calling the list from its first command.
std::string GeometryLayout() {
    ByteWriter out;
    out.U32(3).U32(0).U16(0).U16(0).U32(0);
    return out.Data();
}

// The display list twice behind cull commands that both draw it: a distance-range
// command for any distance up to 1000000, then a sphere command of radius 30000 about
// the origin, without a bone.
std::string CulledGeometryLayout() {
    ByteWriter out;
    out.U32(8).U32(48).F32(1000000.0f).F32(-1.0f).F32(0.0f).F32(0.0f).F32(0.0f).U32(32);
    out.U32(3).U32(0).U16(0).U16(0).U32(0);
    out.U32(14).U32(0).U16(0).U16(0).U16(0).U16(30000).U16(24).U16(0xFFFF).U32(0);
    out.U32(3).U32(0).U16(0).U16(0).U32(0);
    return out.Data();
}

} // namespace

std::vector<ZipEntry> BootMapModelEntries(const std::string& path, const FillRectangle& fill) {
    return { { path, GraphicsHeader(kModelType, 0) + ModelPayload(FillCommands(fill), {}, {}) },
             { path + "_GEO", BlobEntry(GeometryLayout()) },
             { path + "_VTX", VertexEntry({ { 0, 0, 0, 0, 0, 0, 255, 255, 255, 255 } }) } };
}

WorldModel CheckeredFloor(int16_t tile, int count, Rgb light, Rgb dark) {
    WorldModel floor;
    floor.solid = true;
    const int start = -tile * count / 2;
    for (int row = 0; row < count; row++) {
        for (int column = 0; column < count; column++) {
            const auto x0 = static_cast<int16_t>(start + column * tile);
            const auto z0 = static_cast<int16_t>(start + row * tile);
            const auto x1 = static_cast<int16_t>(x0 + tile);
            const auto z1 = static_cast<int16_t>(z0 + tile);
            const Rgb colour = (row + column) % 2 == 0 ? light : dark;
            const auto first = static_cast<uint16_t>(floor.vertices.size());
            floor.vertices.insert(
                floor.vertices.end(),
                { { x0, 0, z0, colour }, { x0, 0, z1, colour }, { x1, 0, z1, colour }, { x1, 0, z0, colour } });
            // Wound so that their normals face up.
            floor.triangles.insert(floor.triangles.end(),
                                   { first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), first,
                                     static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3) });
        }
    }
    return floor;
}

WorldModel Block(int16_t x0, int16_t z0, int16_t x1, int16_t z1, int16_t height, Rgb colour) {
    WorldModel block;
    for (const int16_t y : { int16_t { 0 }, height }) {
        block.vertices.insert(
            block.vertices.end(),
            { { x0, y, z0, colour }, { x1, y, z0, colour }, { x1, y, z1, colour }, { x0, y, z1, colour } });
    }
    // Bottom 0-3, top 4-7; two triangles a face.
    block.triangles = { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                        1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7 };
    return block;
}

WorldModel Panel(int16_t x0, int16_t y0, int16_t x1, int16_t y1, Rgb colour) {
    WorldModel panel;
    panel.vertices = { { x0, y0, 0, colour }, { x1, y0, 0, colour }, { x1, y1, 0, colour }, { x0, y1, 0, colour } };
    panel.triangles = { 0, 1, 2, 0, 2, 3 };
    return panel;
}

std::vector<ZipEntry> WorldModelEntries(const std::string& path, const WorldModel& model) {
    std::array<int16_t, 6> box { std::numeric_limits<int16_t>::max(), std::numeric_limits<int16_t>::max(),
                                 std::numeric_limits<int16_t>::max(), std::numeric_limits<int16_t>::min(),
                                 std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::min() };
    std::vector<PayloadVertex> vertices;
    for (const WorldVertex& vertex : model.vertices) {
        const int16_t at[3] = { vertex.x, vertex.y, vertex.z };
        for (int axis = 0; axis < 3; axis++) {
            box[axis] = std::min(box[axis], at[axis]);
            box[axis + 3] = std::max(box[axis + 3], at[axis]);
        }
        vertices.push_back(
            { vertex.x, vertex.y, vertex.z, 0, 0, 0, vertex.colour.r, vertex.colour.g, vertex.colour.b, 255 });
    }
    const std::string collision = model.solid ? CollisionSection(model) : std::string();
    return { { path, GraphicsHeader(kModelType, 0) + ModelPayload(TriangleCommands(model), box, collision) },
             { path + "_GEO", BlobEntry(model.cullCommands ? CulledGeometryLayout() : GeometryLayout()) },
             { path + "_VTX", VertexEntry(vertices) } };
}

} // namespace qztest
