/*
 * Sets a UTF-8 locale and spawns the running executable again, found through /proc/self/exe; the
 * timer calls do nothing here.
 */
#ifndef _WIN32
#include "ProcessPlatform.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

extern char** environ;

void Process_SetUtf8Locale() {
    std::setlocale(LC_ALL, "C.UTF-8");
}

void Process_BeginTimerResolution() {}

void Process_EndTimerResolution() {}

int Process_StartNewInstance() {
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is kept back for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return errno;
    }
    path[length] = '\0';
    char* const arguments[] = { path, nullptr };
    pid_t child = 0;
    return posix_spawn(&child, path, nullptr, nullptr, arguments, environ);
}
#endif
