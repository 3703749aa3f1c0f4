/*
 * Watches the working directory through inotify and counts the moves that land on one file name.
 * The kernel queues the events from construction on, and Take drains that queue, so each
 * replacement is counted in one call only.
 */
#include "ConfigWrites.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qztest {

ConfigWrites::ConfigWrites(std::string fileName)
    : mFileName(std::move(fileName)), mFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (mFd >= 0) {
        // The path is resolved here, so the working directory must already be the one to observe.
        inotify_add_watch(mFd, ".", IN_MOVED_TO);
    }
}

ConfigWrites::~ConfigWrites() {
    if (mFd >= 0) {
        close(mFd);
    }
}

int ConfigWrites::Take() {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(mFd, buffer, sizeof(buffer));
        // The descriptor is non-blocking, so an empty queue makes read fail at once and ends the
        // loop, as does a descriptor that was never opened.
        if (length <= 0) {
            return count;
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::string name = event->len > 0 ? event->name : "";
            // A replacement arrives as a move onto the name.
            if (name == mFileName) {
                count++;
            }
            // Events vary in size: len covers the name with its null padding, so the next one
            // starts after both.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace qztest
