#pragma once
// What the watches of the GUI's text (GuiTextBounds.cpp) and items (GuiItemBounds.cpp)
// share: whether they watch at all, and which windows they pass over.
#include <imgui_internal.h>

namespace Corran::GuiBoundsWatch {

// True when CORRAN_GUI_TEXT_BOUNDS is set (and not "0"); the first call logs it.
bool Watching();

// Whether the window or one it lies in scrolls sideways: it shows the rest of a line.
bool ScrollsSideways(const ImGuiWindow* window);

// Whether the window lays out items this frame that nobody sees: hidden, skipping its
// items, or measuring them before it shows.
bool LaysOutUnseen(const ImGuiWindow* window);

} // namespace Corran::GuiBoundsWatch
