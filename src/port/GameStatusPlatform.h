#pragma once
// The title status's window lookup, private to it.

// Windows: the native handle of the first of SDL's windows 1 to 16 whose window-manager
// information is for Windows; null when SDL has none.
void* GameStatus_FindSdlNativeWindow();
