#include "PrivateDisplay.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qztest {

namespace {

// The server's executable as the search path finds it; empty when it finds none.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const size_t end = folders.find(':');
        const std::string folder(folders.substr(0, end));
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        folders = end == std::string_view::npos ? "" : folders.substr(end + 1);
    }
    return {};
}

} // namespace

PrivateDisplay::PrivateDisplay(int width, int height) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return;
    }
    // The server writes to its descriptor 3: neither end may sit there already, or
    // laying the write end there would close or keep the wrong one.
    for (int& end : report) {
        if (end <= 3) {
            const int moved = fcntl(end, F_DUPFD_CLOEXEC, 4);
            close(end);
            end = moved;
        }
    }
    if (report[0] < 0 || report[1] < 0) {
        for (const int end : report) {
            if (end >= 0) {
                close(end);
            }
        }
        return;
    }
    const std::string server = FindOnPath("Xvfb");
    std::vector<std::string> arguments = { "Xvfb",      "-displayfd",
                                           "3",         "-screen",
                                           "0",         std::to_string(width) + "x" + std::to_string(height) + "x24",
                                           "-nolisten", "tcp",
                                           "-noreset" };
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // Everything the child needs is made before the fork: the test process has threads,
    // so between fork and exec the child makes only async-signal-safe calls.
    const pid_t parent = getpid();
    mServer = server.empty() ? -1 : fork();
    if (mServer == 0) {
        // The server ends with the test's process, one killed outright or crashed too:
        // the system signals it once the thread that started it is gone. One gone
        // before the request is seen in the parent's change.
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent || dup2(report[1], 3) != 3) {
            _exit(127);
        }
        execve(server.c_str(), argv.data(), environ);
        _exit(127);
    }
    close(report[1]);
    if (mServer < 0) {
        mServer = 0;
        close(report[0]);
        return;
    }
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (read(report[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(report[0]);
    mName = number.empty() ? "" : ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
    if (mServer <= 0) {
        return;
    }
    // The server notes a termination signal and ends at its next wake; one that comes
    // just before the server goes to wait with nothing to serve is noted but never
    // acted on, so the signal is sent again until the server has ended.
    constexpr timespec kBetweenSignals { 0, 20'000'000 };
    while (true) {
        kill(mServer, SIGTERM);
        if (waitpid(mServer, nullptr, WNOHANG) != 0) {
            return;
        }
        nanosleep(&kBetweenSignals, nullptr);
        if (waitpid(mServer, nullptr, WNOHANG) != 0) {
            return;
        }
    }
}

} // namespace qztest
