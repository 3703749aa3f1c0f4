#pragma once
// An opaque byte array (type "Blob", code "OBLB").
#include "corran/resource/Resource.h"

#include <cstdint>
#include <vector>

namespace Corran {

class Blob : public Resource<void> {
  public:
    using Resource::Resource;

    // The address of the first byte.
    void* GetPointer() override;
    uint64_t GetPointerSize() override;

    // The payload's bytes followed by 16 zero bytes.
    std::vector<uint8_t> Data;
};

} // namespace Corran
