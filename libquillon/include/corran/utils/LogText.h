#pragma once
// The framework's name for the byte layer's log form of outside names
// (bytestream/LogText.h).
#include "bytestream/LogText.h"

namespace Corran {

using Bytestream::EscapeForLog;
using Bytestream::kLogTextLimit;

} // namespace Corran
