#include "corran/utils/ErrorBox.h"

#include <SDL2/SDL_messagebox.h>
#include <atomic>

#ifdef __linux__
#include <csignal>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace Corran {

namespace {

#ifdef __linux__
// On X11 SDL shows its box from a child process that it forks and waits for. The box
// goes when the program does (a stop's last resort, a crash box that a stop ends) and
// on a termination signal of its own; other children of the program are left alone.
thread_local bool tShowingBox = false;
std::atomic<pid_t> sBoxProgram { 0 };

void TieBoxProcessToTheProgram() {
    if (!tShowingBox) {
        return;
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended before the tie was made.
    if (getppid() != sBoxProgram.load()) {
        _exit(1);
    }
}

// Installed before any box, so that a crash's box needs nothing more.
[[maybe_unused]] const int sTieInstalled = pthread_atfork(nullptr, nullptr, TieBoxProcessToTheProgram);

void ShowSdlErrorBox(const char* title, const char* text) {
    sBoxProgram.store(getpid());
    tShowingBox = true;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
    tShowingBox = false;
}
#else
void ShowSdlErrorBox(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}
#endif

std::atomic<ErrorBoxHandler> sHandler { ShowSdlErrorBox };

} // namespace

void ShowErrorBox(const char* title, const char* text) {
    sHandler.load()(title, text);
}

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
    return sHandler.exchange(handler != nullptr ? handler : ShowSdlErrorBox);
}

} // namespace Corran
