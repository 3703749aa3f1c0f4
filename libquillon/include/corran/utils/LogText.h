#pragma once
// Names that come from outside (a mod's file names, archive entries) written into the
// log: control characters are shown as "\n", "\r", "\t" or "\xNN", so that a name
// cannot start a line of its own or send escape codes to a terminal.
#include <string>
#include <string_view>

namespace Corran {

std::string EscapeForLog(std::string_view text);

} // namespace Corran
