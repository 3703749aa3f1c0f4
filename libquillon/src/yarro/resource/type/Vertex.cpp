/*
 * Exposes the vertices as one block sized in bytes: 3 vertices give 72.
 */
#include "yarro/resource/type/Vertex.h"

namespace Yarro {

static_assert(sizeof(Vtx) == 24, "vertex arrays are addressed in whole 24-byte records");

Vtx* Vertex::GetPointer() {
    return Vertices.empty() ? nullptr : Vertices.data();
}

uint64_t Vertex::GetPointerSize() {
    return Vertices.size() * sizeof(Vtx);
}

} // namespace Yarro
