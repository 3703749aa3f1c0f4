#pragma once
// How a resource is to be built: read from a file's binary header, from the root
// element of an XML file or from a ".meta" description.
#include "corran/bytestream/Endianness.h"
#include "corran/resource/ResourceType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corran {

class Archive;

struct ResourceInitData {
    // The archive the resource belongs to; no reader fills it.
    std::shared_ptr<Archive> Parent;
    // The resource path; for a ".meta" description, the path it names.
    std::string Path;
    // The header's byte-order byte, sign-extended; non-zero = payload byte-swapped.
    Endianness ByteOrder = Endianness::Little;
    // 0 when an XML or ".meta" type name is not registered.
    ResourceType Type = 0;
    // The payload layout; factories are registered per version.
    int32_t ResourceVersion = -1;
    uint64_t Id = 0xDEADBEEFDEADBEEF;
    // Data that does not come from the extracted game data.
    bool IsCustom = false;
    ResourceFormat Format = ResourceFormat::Binary;
};

} // namespace Corran
