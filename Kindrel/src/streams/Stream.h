#pragma once
// The extractor's names for the byte layer's abstract stream (bytestream/Stream.h).
#include "bytestream/Stream.h"

namespace QLN {

using Bytestream::SeekOrigin;
using Bytestream::Stream;

} // namespace QLN
