#pragma once
// A write of a file cut short as a kill cuts it: run in a child process whose
// replacements end the process at the move of their temporary file over the target,
// so that the temporary file stands there written whole and nothing of the program
// cleans up after it, as after a SIGKILL or a power loss at that instant.
#include <functional>

namespace qztest {

// Runs write in such a child; true when the child ended at a move. A child that ends
// otherwise fails the case, and one that stands still for the stall guard is killed.
bool WriteKilledBeforeItsMove(const std::function<void()>& write);

} // namespace qztest
