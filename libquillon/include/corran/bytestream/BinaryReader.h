#pragma once
// The framework's name for the byte layer's reader (bytestream/BinaryReader.h).
#include "bytestream/BinaryReader.h"
#include "corran/bytestream/Endianness.h"
#include "corran/bytestream/Stream.h"

namespace Corran {

using Bytestream::BinaryReader;

} // namespace Corran
