#include "PrivateDisplay.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qztest {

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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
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
    const int spawned = posix_spawnp(&mServer, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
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
    if (mServer > 0) {
        kill(mServer, SIGTERM);
        waitpid(mServer, nullptr, 0);
    }
}

} // namespace qztest
