#pragma once
// The extractor's names for the byte layer's byte orders and byte reversal
// (bytestream/Endianness.h). The console's data is big-endian.
#include "bytestream/Endianness.h"

namespace QLN {

using Bytestream::Big;
using Bytestream::Endianness;
using Bytestream::Little;
using Bytestream::SwapBytes;

} // namespace QLN
