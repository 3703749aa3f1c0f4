#pragma once
// The GUI library's platform layer on a Win32 window: the display size from the
// window's client area, the frame time, and the mouse, wheel, keyboard, text and
// focus messages of the window procedure. Main thread only.
#include <cstdint>

namespace Yarro {

// Binds the layer to the window (HWND).
void GuiWin32Init(void* window);
void GuiWin32Shutdown();
void GuiWin32NewFrame();
// Feeds one window message to the GUI; true when the GUI took it.
bool GuiWin32HandleMessage(void* window, uint32_t message, uint64_t wParam, int64_t lParam);

} // namespace Yarro
