#pragma once
// A single 4 by 4 float matrix loaded as a resource (type "Matrix", code "OMTX").
#include "corran/resource/Resource.h"
#include "yarro/Gfx.h"

#include <cstdint>

namespace Yarro {

class Matrix : public Corran::Resource<MtxF> {
  public:
    using Resource::Resource;

    MtxF* GetPointer() override;
    // Always 64.
    uint64_t GetPointerSize() override;

    MtxF Matrix = {};
};

} // namespace Yarro
