/*
 * On Windows builds, obtains a native window handle by probing SDL window ids in ascending order
 * and stopping at the first usable one.
 */
#ifdef _WIN32
#include "GameStatusPlatform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace {

constexpr Uint32 kFirstSdlWindowId = 1;
constexpr Uint32 kLastSdlWindowId = 16;

} // namespace

void* GameStatus_FindSdlNativeWindow() {
    for (Uint32 id = kFirstSdlWindowId; id <= kLastSdlWindowId; id++) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window == nullptr) {
            continue;
        }
        SDL_SysWMinfo info;
        // SDL checks this version, so it must be filled in before the query.
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS) {
            return info.info.win.window;
        }
    }
    return nullptr;
}
#endif
