#pragma once
// The X server going away under the window. Xlib's own answer is to end the process
// on the spot through exit(), whose static destructors then run under the still
// running game thread. Instead the program closes from where the loss is noticed:
// it logs it, saves the window's state and the configuration, writes out its log and
// ends. A request the server refuses is logged instead of ending the process.
#include <SDL2/SDL_video.h>

namespace Yarro {

// Watches the connection the window was made on (X11 only; nothing elsewhere).
void gfx_sdl2_watch_display(SDL_Window* window);

} // namespace Yarro
