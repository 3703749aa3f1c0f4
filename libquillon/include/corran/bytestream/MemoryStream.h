#pragma once
// The framework's name for the byte layer's memory stream (bytestream/MemoryStream.h):
// its reads past the end throw std::out_of_range.
#include "bytestream/MemoryStream.h"
#include "corran/bytestream/Stream.h"

namespace Corran {

using Bytestream::MemoryStream;

} // namespace Corran
