#pragma once
// An opaque byte array (type "Blob", code "OBLB").
#include "corran/resource/Resource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corran {

class Blob : public Resource<void> {
  public:
    // Zero bytes that follow the payload, so readers may run a little past its end.
    static constexpr size_t kPadding = 16;

    using Resource::Resource;

    // The address of the first byte.
    void* GetPointer() override;
    uint64_t GetPointerSize() override;

    // The payload's bytes followed by 16 zero bytes.
    std::vector<uint8_t> Data;
};

} // namespace Corran
