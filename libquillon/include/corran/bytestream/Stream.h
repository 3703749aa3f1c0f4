#pragma once
// The framework's names for the byte layer's stream (bytestream/Stream.h).
#include "bytestream/Stream.h"

namespace Corran {

using Bytestream::SeekOrigin;
using Bytestream::Stream;

} // namespace Corran
