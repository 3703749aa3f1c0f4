#include "corran/utils/ErrorBox.h"

#include <SDL2/SDL_messagebox.h>
#include <atomic>

#ifdef __linux__
#include "corran/utils/ErrorBoxProcess.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace Corran {

namespace {

#ifdef __linux__
constexpr char kBoxProgramName[] = "quillon-error-box";

// The box program beside this executable, found once at start-up so that a fault
// needs no look for it; empty when the executable's path cannot be read or nothing
// runnable stands there, so that no short-lived child is spawned only to fail.
char sBoxProgramPath[PATH_MAX] = {};

[[maybe_unused]] const bool sBoxProgramFound = [] {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    if (length <= 0 || length == sizeof(path)) {
        return false;
    }
    const char* slash = static_cast<const char*>(memrchr(path, '/', static_cast<size_t>(length)));
    const size_t folder = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
    if (folder + sizeof(kBoxProgramName) > sizeof(sBoxProgramPath)) {
        return false;
    }
    std::memcpy(sBoxProgramPath, path, folder);
    std::memcpy(sBoxProgramPath + folder, kBoxProgramName, sizeof(kBoxProgramName));
    if (access(sBoxProgramPath, X_OK) != 0) {
        sBoxProgramPath[0] = '\0';
        return false;
    }
    return true;
}();

// Where the box program cannot be started, SDL's own box: on X11 SDL shows it from a
// child process that it forks and waits for. The box goes when the program does (a
// stop's last resort, a crash box that a stop ends) and on a termination signal of its
// own; other children of the program are left alone.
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

void ShowDefaultErrorBox(const char* title, const char* text) {
    if (!ShowErrorBoxProcess(sBoxProgramPath, title, text)) {
        ShowSdlErrorBox(title, text);
    }
}
#else
void ShowSdlErrorBox(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

void ShowDefaultErrorBox(const char* title, const char* text) {
    ShowSdlErrorBox(title, text);
}
#endif

std::atomic<ErrorBoxHandler> sHandler { ShowDefaultErrorBox };

} // namespace

void ShowErrorBox(const char* title, const char* text) {
    sHandler.load()(title, text);
}

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
    return sHandler.exchange(handler != nullptr ? handler : ShowDefaultErrorBox);
}

} // namespace Corran
