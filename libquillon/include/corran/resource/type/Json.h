#pragma once
// A parsed JSON document (type "Json", code "JSON").
#include "corran/resource/Resource.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace Corran {

class Json : public Resource<void> {
  public:
    using Resource::Resource;

    // The address of Data, the JSON value itself.
    void* GetPointer() override;
    // DataSize: the size of the whole file, header included.
    uint64_t GetPointerSize() override;

    nlohmann::json Data;
    uint64_t DataSize = 0;
};

} // namespace Corran
