#pragma once
// The bytes of a font file, for the GUI to render text with (type "Font", code
// "FONT"). Nothing in them is parsed.
#include "corran/resource/Resource.h"

#include <cstdint>
#include <memory>

namespace Corran {

class Font : public Resource<void> {
  public:
    using Resource::Resource;

    // The first byte of the copy.
    void* GetPointer() override;
    // The number of bytes in the copy.
    uint64_t GetPointerSize() override;

    // A copy of the whole file; empty for an empty file.
    std::unique_ptr<char[]> Data;
    uint64_t Size = 0;
};

} // namespace Corran
