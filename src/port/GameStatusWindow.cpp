#ifndef _WIN32
// The game window's title through SDL: the first of SDL's windows 1 to 16 is the game
// window.
#include "GameStatus.h"

#include <SDL2/SDL.h>

namespace {

constexpr uint32_t kFirstWindowId = 1;
constexpr uint32_t kLastWindowId = 16;

// Main thread only; 0 until found.
uint32_t sGameWindowId = 0;

SDL_Window* FindGameWindow() {
    if (sGameWindowId != 0) {
        if (SDL_Window* cached = SDL_GetWindowFromID(sGameWindowId)) {
            return cached;
        }
        sGameWindowId = 0;
    }
    for (uint32_t id = kFirstWindowId; id <= kLastWindowId; id++) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            sGameWindowId = id;
            return window;
        }
    }
    return nullptr;
}

} // namespace

bool GameStatus_SetWindowTitle(const std::string& title) {
    SDL_Window* window = FindGameWindow();
    if (window == nullptr) {
        return false;
    }
    SDL_SetWindowTitle(window, title.c_str());
    return true;
}
#endif
