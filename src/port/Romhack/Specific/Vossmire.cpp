// Vossmire: no collectible dance, hints shown, three actors drawn larger, and the
// painted triangles of map 13.
#include "port/Romhack/Specific/Vossmire.h"

#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/world/collision_mesh.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/Backports/DusklePlinketDance.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"
#include "port/Romhack/Shared/HackListen.h"

#include <iterator>

namespace {

// Registration sets up the shared helpers and a map-load listener, which passes the painted map's
// model to Vossmire_MarkColouredTriangles. That function edits the loaded model in place in two
// passes: the first reads vertex colours to flag collision triangles, the second recolours the
// vertices.
constexpr int32_t kPaintedMap = 13;
constexpr uint32_t kPaintedFlag = 0x2000;
constexpr uint8_t kPaintedBlue = 4;
constexpr uint8_t kPaintedBlueAlt = 5;

const int32_t kHints[] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
const HackActorFlagOverride kOverrides[] = {
    { 15, 0, 0x400, 32768 },
    { 241, 0, 0x400, 32768 },
    { 832, 0, 0x400, 32768 },
};

ListenerID sMapListener = LISTENER_ID_NONE;

bool Painted(const QZVertex& vertex, bool alsoAlt) {
    // Red and green must both be 255. Blue 5 counts only with alsoAlt, so a triangle with blues 4,
    // 4 and 5 gets no flag, yet all three of its vertices are recoloured.
    return vertex.r == 255 && vertex.g == 255 && (vertex.b == kPaintedBlue || (alsoAlt && vertex.b == kPaintedBlueAlt));
}

void OnMapLoadStub(void*) {
    if (GameServices_Get()->currentMap() == kPaintedMap) {
        Vossmire_MarkColouredTriangles(mapmodel_get(0));
    }
}

} // namespace

void Vossmire_MarkColouredTriangles(void* model) {
    auto* header = model != nullptr ? static_cast<QZCollisionHeader*>(model_collision_mesh_get(model)) : nullptr;
    auto* list = model != nullptr ? static_cast<QZVertexList*>(model_vertex_block_get(model)) : nullptr;
    if (header == nullptr || list == nullptr) {
        return;
    }
    // The vertices follow directly after the list's header.
    auto* vertices = reinterpret_cast<QZVertex*>(list + 1);
    auto* tris = const_cast<QZCollisionTri*>(collision_tris(header));
    const auto valid = [&](int16_t index) { return index >= 0 && index < list->vertexCount; };
    for (int32_t i = 0; i < header->triCount; i++) {
        QZCollisionTri& tri = tris[i];
        if (!valid(tri.index[0]) || !valid(tri.index[1]) || !valid(tri.index[2])) {
            continue;
        }
        if (Painted(vertices[tri.index[0]], false) && Painted(vertices[tri.index[1]], false) &&
            Painted(vertices[tri.index[2]], false)) {
            // This assigns rather than adds a bit, so a marked triangle loses its former flags.
            tri.flags = kPaintedFlag;
        }
    }
    // Recolouring needs its own pass: triangles share vertices, and a blue already set to 255
    // would make Painted fail for a neighbour not yet tested.
    for (int32_t i = 0; i < header->triCount; i++) {
        for (const int16_t index : tris[i].index) {
            if (valid(index) && Painted(vertices[index], true)) {
                vertices[index].b = 255;
            }
        }
    }
}

void Vossmire_Register(void) {
    PieceDance_RequestSkip();
    HackShared_SetHintsShownOnLoad(kHints, static_cast<int32_t>(std::size(kHints)));
    HackShared_SetActorFlagOverrides(kOverrides, static_cast<int32_t>(std::size(kOverrides)));
    HackListen_On(&sMapListener, PortEventIds::OnMapLoadStub, OnMapLoadStub, HACK_LISTENER_PRIORITY);
}
