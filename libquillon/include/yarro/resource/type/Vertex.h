#pragma once
// A vertex array loaded as a resource (type "Vertex", code "OVTX").
#include "corran/resource/Resource.h"
#include "yarro/Gfx.h"

#include <cstdint>
#include <vector>

namespace Yarro {

class Vertex : public Corran::Resource<Vtx> {
  public:
    using Resource::Resource;

    // The first vertex; null for an empty array.
    Vtx* GetPointer() override;
    // 24 bytes per whole vertex.
    uint64_t GetPointerSize() override;

    std::vector<Vtx> Vertices;
};

} // namespace Yarro
