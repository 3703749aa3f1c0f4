// Opens an OpenGL window, draws a frame, closes it and leaks one block of its own on
// purpose. Its CTest entry passes only when the leak check reports that block and
// nothing else: the driver's allocations are suppressed, ours are not.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Kept from the optimiser by its side effect. It runs on a thread of its own that has
// ended before the leak check: no register or stack of a live thread still holds the
// pointer, whatever the optimiser made of the call.
__attribute__((noinline)) void LeakOnPurpose() {
    char* block = new char[48];
    std::memset(block, 1, 48);
    std::printf("leaked a block at %p\n", static_cast<void*>(block));
}

} // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("leak probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "no OpenGL context: %s\n", SDL_GetError());
        return 2;
    }
    glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::thread(LeakOnPurpose).join();
    return 0;
}
