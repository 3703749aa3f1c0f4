#pragma once
// Modal error messages for failures that stop start-up. Every one goes through
// ShowErrorBox, so that a headless run or a test can put its own handler in place.

namespace Corran {

using ErrorBoxHandler = void (*)(const char* title, const char* text);

// Shows a modal error box (SDL's simple message box, no parent window). On Linux the
// box comes from the program "quillon-error-box" beside the executable, started for it
// (SDL's box in this process where that cannot start); either goes when the program
// ends.
void ShowErrorBox(const char* title, const char* text);
// Replaces the handler; null restores the system's box. Returns the previous handler.
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);

} // namespace Corran
