#ifdef __linux__

#include "corran/utils/ErrorBoxProcess.h"

#include "corran/utils/ErrorBoxMessage.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Corran {

namespace {

// Signals the box process takes by their default action whatever this process does
// with them: its end on a termination signal, and its own children's waits.
constexpr int kDefaultSignals[] = { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD };

// The decimal digits of a value that is not negative.
void FormatDecimal(long value, char (&out)[24]) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = 0; i < count; i++) {
        out[i] = digits[count - 1 - i];
    }
    out[count] = '\0';
}

} // namespace

bool ShowErrorBoxProcess(const char* program, const char* title, const char* text) {
    if (program == nullptr || program[0] == '\0') {
        return false;
    }
    const int savedErrno = errno;
    const int message = WriteErrorBoxMessage(title, text);
    if (message < 0) {
        errno = savedErrno;
        return false;
    }
    char parent[24];
    char messageFd[24];
    FormatDecimal(getpid(), parent);
    FormatDecimal(message, messageFd);
    char* const arguments[] = { const_cast<char*>(program), parent, messageFd, nullptr };

    // The thread may block any signal (a crash's handler blocks the fatal ones).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    posix_spawnattr_setsigmask(&attributes, &unblocked);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : kDefaultSignals) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t box = 0;
    const int failure = posix_spawn(&box, program, nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    close(message);
    if (failure == 0) {
        int status = 0;
        while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
        }
    }
    errno = savedErrno;
    return failure == 0;
}

} // namespace Corran

#endif
