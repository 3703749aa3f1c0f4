#ifndef _WIN32
#include "HomeLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int sDescriptor = -1;

std::string LastErrorText() {
    return std::strerror(errno);
}

} // namespace

HomeLockResult HomeLock_Take(std::string& error) {
    if (sDescriptor >= 0) {
        return HomeLockResult::Held;
    }
    // No waiting on a named pipe, no following a link out of the home.
    const int descriptor =
        ::open(kHomeLockFileName, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (descriptor < 0) {
        error = std::string("cannot open ") + kHomeLockFileName + ": " + LastErrorText();
        return HomeLockResult::Failed;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = std::string(kHomeLockFileName) + " is not a regular file";
        ::close(descriptor);
        return HomeLockResult::Failed;
    }
    // A lock of the open file, not of the process: the kernel drops it with the last
    // descriptor, so a crash never leaves the home locked.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        error = held ? std::string("another program holds ") + kHomeLockFileName
                     : std::string("cannot lock ") + kHomeLockFileName + ": " + LastErrorText();
        ::close(descriptor);
        return held ? HomeLockResult::InUse : HomeLockResult::Failed;
    }
    sDescriptor = descriptor;
    return HomeLockResult::Held;
}

void HomeLock_Release() {
    if (sDescriptor >= 0) {
        ::close(sDescriptor);
        sDescriptor = -1;
    }
}
#endif
