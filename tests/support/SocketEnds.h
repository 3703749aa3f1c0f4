#pragma once
// What the tests' own servers and links do to the sockets they hold.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qztest {

inline void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

// Closes with a reset: the peer's reads fail and what it had not read is gone.
inline void CloseWithReset(int fd) {
    const linger abort { 1, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
    ::close(fd);
}

} // namespace qztest
