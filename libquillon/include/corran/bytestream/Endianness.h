#pragma once
// Byte order of stored data.
#include <cstdint>

namespace Corran {

// Little is the host's order: values are used as stored. Readers treat every
// non-zero value as Big and reverse the bytes of each multi-byte value.
enum class Endianness : int32_t {
    Little = 0,
    Big = 1,
};

} // namespace Corran
