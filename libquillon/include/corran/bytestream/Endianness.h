#pragma once
// The framework's name for the byte layer's byte order (bytestream/Endianness.h).
#include "bytestream/Endianness.h"

namespace Corran {

using Bytestream::Endianness;

} // namespace Corran
