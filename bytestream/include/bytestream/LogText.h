#pragma once
// Names that come from outside (a mod's file names, archive entries) written into the
// log or onto the screen: control characters are shown as "\n", "\r", "\t" or "\xNN",
// and so are bytes that are no UTF-8, so that a name cannot start a line of its own or
// send escape codes to a terminal. A name longer than limit bytes once escaped is cut
// there (never inside an escape or a character) and ends with "... (N bytes)", N its
// whole length, so that no name makes a line of megabytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace Bytestream {

inline constexpr size_t kLogTextLimit = 512;

std::string EscapeForLog(std::string_view text, size_t limit = kLogTextLimit);

} // namespace Bytestream
