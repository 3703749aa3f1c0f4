// The error box process (corran/utils/ErrorBoxProcess.h): shows the program's box with
// nothing of the program's state in it, and goes when the program does.
#include "corran/utils/ErrorBoxMessage.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_messagebox.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: quillon-error-box PARENT-PROCESS-ID MESSAGE-FD\n", stderr);
        return 2;
    }
    const auto parent = static_cast<pid_t>(std::strtol(argv[1], nullptr, 10));
    const auto message = static_cast<int>(std::strtol(argv[2], nullptr, 10));
    if (!Corran::TieToParentProcess(parent)) {
        return 1;
    }
    std::string title;
    std::string text;
    const bool read = Corran::ReadErrorBoxMessage(message, title, text);
    close(message);
    if (!read) {
        std::fputs("quillon-error-box: no whole message\n", stderr);
        return 2;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "quillon-error-box: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}
