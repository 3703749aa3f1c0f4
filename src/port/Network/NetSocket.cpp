// The co-op socket on POSIX sockets; the Windows build uses win32/NetSocketWin32.cpp.
#ifndef _WIN32
#include "NetSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// The hints limit the answer to IPv4, which is what makes the cast to sockaddr_in below valid. The
// list must be freed after the address is copied out of it.
bool NetSocket_Resolve(const std::string& host, uint16_t port, NetAddress& out, std::string& error) {
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr) {
        error = "Couldn't resolve hostname " + host + ": " + gai_strerror(status);
        return false;
    }
    out.host = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    out.port = port;
    freeaddrinfo(found);
    return true;
}

// When the pipe cannot be made both ends stay -1: Wake then does nothing and WaitReadable polls
// the socket alone.
NetSocket::NetSocket() {
    int ends[2];
    if (::pipe(ends) == 0) {
        // Both ends must not block: the drain in WaitReadable reads until the pipe is empty, and
        // Wake must return even when it is full.
        for (const int fd : ends) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        mWakeRead = ends[0];
        mWakeWrite = ends[1];
    }
}

NetSocket::~NetSocket() {
    Close();
    for (const int fd : { mWakeRead, mWakeWrite }) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

namespace {

std::string SystemError() {
    return std::strerror(errno);
}

} // namespace

bool NetSocket::IsOpen() const {
    return mHandle >= 0;
}

// May be called repeatedly; the handle goes back to -1, which every other call takes as closed.
void NetSocket::Close() {
    if (mHandle >= 0) {
        ::close(static_cast<int>(mHandle));
        mHandle = -1;
    }
}

// Drops an earlier connection first. On success the socket stays non-blocking, which the waits and
// SendAll rely on; on failure it is closed again.
bool NetSocket::Connect(const NetAddress& address, int sliceMs, const std::function<bool()>& keepWaiting) {
    Close();
    mLastError.clear();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        mLastError = SystemError();
        return false;
    }
    // Stored at once, so that Close frees the descriptor on each failing path below.
    mHandle = fd;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    // Turns off the delay that gathers small writes, so a short packet leaves without waiting for
    // more data.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    const int unsent = kUnsentBytes;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &unsent, sizeof(unsent));

    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = address.host;
    target.sin_port = htons(address.port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) {
        return true;
    }
    // EINPROGRESS means the handshake goes on in the background; another error is final.
    if (errno != EINPROGRESS) {
        mLastError = SystemError();
        Close();
        return false;
    }
    while (keepWaiting()) {
        pollfd entry { fd, POLLOUT, 0 };
        const int ready = ::poll(&entry, 1, sliceMs);
        if (ready < 0 && errno != EINTR) {
            mLastError = SystemError();
            break;
        }
        if (ready > 0) {
            // Writable only says that the attempt is over. SO_ERROR tells how: 0 is connected, a
            // refusal is its error code.
            int failure = 0;
            socklen_t length = sizeof(failure);
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length);
            if (failure == 0) {
                return true;
            }
            mLastError = std::strerror(failure);
            break;
        }
    }
    // No error was noted, so the loop ended because keepWaiting answered false.
    if (mLastError.empty()) {
        mLastError = "Connection attempt abandoned";
    }
    Close();
    return false;
}

int NetSocket::WaitReadable(int ms) {
    if (mHandle < 0) {
        mLastError = "Socket is not open";
        return -1;
    }
    // The pipe is polled beside the socket, so a byte from Wake ends the wait. Without a pipe the
    // second entry is not passed to poll and its revents stays 0.
    pollfd entries[2] = { { static_cast<int>(mHandle), POLLIN, 0 }, { mWakeRead, POLLIN, 0 } };
    const int ready = ::poll(entries, mWakeRead >= 0 ? 2 : 1, ms);
    if (ready < 0) {
        if (errno == EINTR) {
            return 0;
        }
        mLastError = SystemError();
        return -1;
    }
    if (entries[1].revents != 0) {
        char drained[64];
        while (::read(mWakeRead, drained, sizeof(drained)) > 0) {
        }
        // Cleared after the drain, so that no pending wake lacks its byte; a wake in between
        // is served by the caller's work that follows this return.
        mWakePending.store(false);
    }
    // A wake alone gives 0, like a timeout. Errors and hang-ups count as ready too, so that
    // Receive reports what happened.
    return entries[0].revents != 0 ? 1 : 0;
}

void NetSocket::Wake() {
    // The exchange lets one wake write its byte; further wakes add none until WaitReadable has
    // cleared the flag.
    if (mWakeWrite >= 0 && !mWakePending.exchange(true)) {
        const char byte = 1;
        // A full pipe already wakes the wait.
        [[maybe_unused]] const ssize_t written = ::write(mWakeWrite, &byte, 1);
    }
}

int NetSocket::Receive(void* buffer, size_t size) {
    if (mHandle < 0) {
        mLastError = "Socket is not open";
        return -1;
    }
    const ssize_t count = ::recv(static_cast<int>(mHandle), buffer, size, 0);
    if (count < 0) {
        mLastError = SystemError();
        return -1;
    }
    if (count == 0) {
        mLastError = "Connection closed by peer";
    }
    return static_cast<int>(count);
}

// Failures go to mSendError, not mLastError, because the reading thread may be writing that one at
// the same time.
int NetSocket::WaitWritable(int ms) {
    if (mHandle < 0) {
        mSendError = "Socket is not open";
        return -1;
    }
    pollfd entry { static_cast<int>(mHandle), POLLOUT, 0 };
    const int ready = ::poll(&entry, 1, ms);
    if (ready < 0) {
        if (errno == EINTR) {
            return 0;
        }
        mSendError = SystemError();
        return -1;
    }
    // Looked at before POLLOUT, since a broken connection can report both and would otherwise pass
    // as ready.
    if ((entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        int failure = 0;
        socklen_t length = sizeof(failure);
        ::getsockopt(static_cast<int>(mHandle), SOL_SOCKET, SO_ERROR, &failure, &length);
        mSendError = failure != 0 ? std::strerror(failure) : "Connection closed by peer";
        return -1;
    }
    return (entry.revents & POLLOUT) != 0 ? 1 : 0;
}

void NetSocket::ShutdownWrite() {
    if (mHandle >= 0) {
        ::shutdown(static_cast<int>(mHandle), SHUT_WR);
    }
}

// A result below size means the write was given up or failed, possibly in the middle of a message;
// LastSendError has the reason.
size_t NetSocket::SendAll(const void* data, size_t size, int sliceMs,
                          const std::function<bool(size_t sent)>& keepWaiting) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t sent = 0;
    if (mHandle < 0) {
        mSendError = "Socket is not open";
    }
    while (sent < size && mHandle >= 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would end the process by default.
        const ssize_t count = ::send(static_cast<int>(mHandle), bytes + sent, size - sent, MSG_NOSIGNAL);
        if (count > 0) {
            // A partial write is normal: if 300 of 1000 bytes are taken, the next send starts at
            // byte 300 with 700 left.
            sent += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            mSendError = SystemError();
            break;
        }
        // Asked only when the socket took nothing, and before each wait, so the caller can give up
        // between slices.
        if (!keepWaiting(sent)) {
            mSendError = "Write abandoned with the peer's window full";
            break;
        }
        pollfd entry { static_cast<int>(mHandle), POLLOUT, 0 };
        ::poll(&entry, 1, sliceMs);
    }
    return sent;
}
#endif
