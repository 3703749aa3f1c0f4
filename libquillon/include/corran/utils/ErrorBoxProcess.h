#pragma once
// The error box shown by a process of its own: a crash's box cannot count on anything
// this process holds (a lock of the allocator, of X's library), which a child forked
// from it would inherit held.
#ifdef __linux__

namespace Corran {

// Starts `program` with the title and the text and waits until it ends (its box
// closed, or the process ended by a signal); the process goes when this thread does
// and ends on a termination signal of its own. Safe in a fault: nothing of this
// process runs in the child. False, and nothing shown, when it could not be started.
bool ShowErrorBoxProcess(const char* program, const char* title, const char* text);

} // namespace Corran
#endif
