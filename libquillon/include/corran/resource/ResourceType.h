#pragma once
// How resources are told apart: their type code and the encoding of their files.
#include <cstdint>

namespace Corran {

// Four ASCII letters, the first in the most significant byte ("JSON" is 0x4A534F4E).
using ResourceType = uint32_t;

// The encoding of a resource file.
enum class ResourceFormat : uint32_t {
    // A payload read with a BinaryReader.
    Binary = 0,
    // A text document read as a tinyxml2::XMLDocument.
    XML = 1,
};

} // namespace Corran
