#include "corran/utils/ErrorBox.h"

#include <SDL2/SDL_messagebox.h>
#include <atomic>

namespace Corran {

namespace {

void ShowSdlErrorBox(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

std::atomic<ErrorBoxHandler> sHandler { ShowSdlErrorBox };

} // namespace

void ShowErrorBox(const char* title, const char* text) {
    sHandler.load()(title, text);
}

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
    return sHandler.exchange(handler != nullptr ? handler : ShowSdlErrorBox);
}

} // namespace Corran
