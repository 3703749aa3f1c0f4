#pragma once
// A message shown in a small window of its own, drawn by the GUI library with its
// built-in font: for a start that must tell the user something before it may touch
// any file (no configuration, no fonts of the archives, no layout file) where the
// system's message box cannot show (no dialog tool, no fonts on the X server).

namespace Corran {

// Shows title and text with an "OK" button and waits until the user closes it (the
// button, Return, Escape, the window's close) or a termination signal comes. False at
// once when no window can open (no display); writes no file.
bool ShowNoticeWindow(const char* title, const char* text);

} // namespace Corran
