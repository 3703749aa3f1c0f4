#pragma once
// What the program hands its error box process (libquillon/errorbox): the title and
// the text, cut to bounds of their own, in a memory file the process inherits. Both
// sides share this, the program's side safe to run in a fault (no allocation, no lock).
#ifdef __linux__
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace Corran {

inline constexpr size_t kErrorBoxTitleLimit = 1024;
inline constexpr size_t kErrorBoxTextLimit = 256 * 1024;

// A memory file, left open across exec, holding the title and the text (each cut to
// its limit at a character's start) and a NUL after each; -1 when none can be made.
int WriteErrorBoxMessage(const char* title, const char* text);
// The title and the text of such a file; false when it holds no whole message.
bool ReadErrorBoxMessage(int fd, std::string& title, std::string& text);
// Makes the calling process end when its parent does; false when that parent is gone
// already (the process was left to another before the tie was made).
bool TieToParentProcess(pid_t parent);

} // namespace Corran
#endif
