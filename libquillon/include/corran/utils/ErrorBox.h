#pragma once
// Modal error messages for failures that stop start-up. Every one goes through
// ShowErrorBox, so that a headless run or a test can put its own handler in place.

namespace Corran {

using ErrorBoxHandler = void (*)(const char* title, const char* text);

// Shows a modal error box (SDL's simple message box, no parent window). A box that SDL
// shows from a child process goes when the program ends.
void ShowErrorBox(const char* title, const char* text);
// Replaces the handler; null restores SDL's box. Returns the previous handler.
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);

} // namespace Corran
