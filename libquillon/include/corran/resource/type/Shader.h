#pragma once
// A text such as a shader template (type "Shader", code "SHAD").
#include "corran/resource/Resource.h"

#include <cstdint>
#include <string>

namespace Corran {

class Shader : public Resource<void> {
  public:
    using Resource::Resource;

    // The address of the string object Data, not of its characters.
    void* GetPointer() override;
    // The text's length in bytes.
    uint64_t GetPointerSize() override;

    // The text as read; a terminating NUL read from the payload is its last byte.
    std::string Data;
};

} // namespace Corran
