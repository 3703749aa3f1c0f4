// The co-op socket on Winsock; other hosts use NetSocket.cpp.
#include "port/Network/NetSocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

namespace {

// Resolving and connecting both call this first, from whichever thread comes first; call_once runs
// WSAStartup a single time and holds the other callers until it is done.
void StartWinsock() {
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}

// Takes the thread's last error before anything can overwrite it, so callers use it straight after
// the call that failed. A code without system text still gives a reason, such as "Winsock error
// 10061".
std::string SystemError() {
    const int code = WSAGetLastError();
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(code), 0, text, sizeof(text), nullptr);
    return length > 0 ? std::string(text, length) : "Winsock error " + std::to_string(code);
}

SOCKET AsSocket(intptr_t handle) {
    return static_cast<SOCKET>(handle);
}

// Waits up to ms for the socket to be writable (connected) or readable; 1 ready, 0
// not yet, -1 failed (a refused connection shows as an exception).
int WaitFor(SOCKET socket, bool write, int ms) {
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket, &ready);
    FD_SET(socket, &failed);
    // Splits ms into whole seconds and microseconds: 1500 gives 1 and 500000.
    timeval limit { ms / 1000, (ms % 1000) * 1000 };
    // Winsock ignores the first argument. select rewrites the sets it is given, which is why they
    // are filled anew on every call.
    const int count = select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &limit);
    // Tested before the count, because a socket in the failed set is counted too and a refused
    // connection would otherwise read as ready.
    if (count == SOCKET_ERROR || FD_ISSET(socket, &failed)) {
        return -1;
    }
    return count > 0 ? 1 : 0;
}

} // namespace

bool NetSocket_Resolve(const std::string& host, uint16_t port, NetAddress& out, std::string& error) {
    StartWinsock();
    addrinfo hints {};
    // IPv4 only, matching the single 32-bit address kept in out and the AF_INET socket that
    // Connect opens.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        error = "Couldn't resolve hostname " + host + ": " + SystemError();
        return false;
    }
    // The first result is used. The address stays in network byte order while the port is in host
    // order, so Connect converts only the port.
    out.host = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    out.port = port;
    freeaddrinfo(found);
    return true;
}

NetSocket::NetSocket() = default;

NetSocket::~NetSocket() {
    Close();
}

bool NetSocket::IsOpen() const {
    return mHandle != -1;
}

void NetSocket::Close() {
    // -1 marks a closed socket; resetting the handle makes a second Close, or the destructor after
    // one, do nothing.
    if (mHandle != -1) {
        closesocket(AsSocket(mHandle));
        mHandle = -1;
    }
}

bool NetSocket::Connect(const NetAddress& address, int sliceMs, const std::function<bool()>& keepWaiting) {
    Close();
    mLastError.clear();
    StartWinsock();
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
        mLastError = SystemError();
        return false;
    }
    mHandle = static_cast<intptr_t>(socket);
    u_long nonBlocking = 1;
    // Without this, connect, recv and send could block for as long as the network likes, and
    // keepWaiting would not be asked meanwhile.
    ioctlsocket(socket, FIONBIO, &nonBlocking);
    const BOOL one = TRUE;
    // Small messages go out at once instead of waiting for earlier ones to be acknowledged.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof(one));
    // Winsock has no bound on the unsent bytes alone: the send buffer bounds them.
    const int unsent = kUnsentBytes;
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&unsent), sizeof(unsent));

    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = address.host;
    target.sin_port = htons(address.port);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) {
        return true;
    }
    // WSAEWOULDBLOCK means that the attempt is under way; any other code is a final failure.
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
        mLastError = SystemError();
        Close();
        return false;
    }
    // Asked before every slice, so an attempt is given up at most about sliceMs after the answer
    // turns false.
    while (keepWaiting()) {
        const int ready = WaitFor(socket, true, sliceMs);
        if (ready > 0) {
            return true;
        }
        if (ready < 0) {
            int failure = 0;
            int length = sizeof(failure);
            // The reason for a failed attempt is kept on the socket, not in the thread's last
            // error; it is moved there so that SystemError can put it into words.
            getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failure), &length);
            WSASetLastError(failure);
            mLastError = SystemError();
            break;
        }
    }
    // No reason recorded means that keepWaiting ended the loop.
    if (mLastError.empty()) {
        mLastError = "Connection attempt abandoned";
    }
    Close();
    return false;
}

int NetSocket::WaitReadable(int ms) {
    if (mHandle == -1) {
        mLastError = "Socket is not open";
        return -1;
    }
    const int ready = WaitFor(AsSocket(mHandle), false, ms);
    if (ready < 0) {
        mLastError = SystemError();
    }
    return ready;
}

// select waits on sockets alone: the wait ends at its time, as before any wake.
void NetSocket::Wake() {}

int NetSocket::Receive(void* buffer, size_t size) {
    if (mHandle == -1) {
        mLastError = "Socket is not open";
        return -1;
    }
    // With nothing waiting, recv on this non-blocking socket fails and gives -1 just like a loss,
    // so call this after WaitReadable answered 1.
    const int count = recv(AsSocket(mHandle), static_cast<char*>(buffer), static_cast<int>(size), 0);
    if (count == SOCKET_ERROR) {
        mLastError = SystemError();
        return -1;
    }
    if (count == 0) {
        mLastError = "Connection closed by peer";
    }
    return count;
}

int NetSocket::WaitWritable(int ms) {
    if (mHandle == -1) {
        // Write failures go to mSendError and read failures to mLastError, so a writing thread and
        // a reading thread don't overwrite each other's reason.
        mSendError = "Socket is not open";
        return -1;
    }
    const int ready = WaitFor(AsSocket(mHandle), true, ms);
    if (ready < 0) {
        mSendError = SystemError();
    }
    return ready;
}

void NetSocket::ShutdownWrite() {
    if (mHandle != -1) {
        // Ends only the sending half: the peer reads what was written and then the end of the
        // stream, while Receive still works and the handle stays open.
        shutdown(AsSocket(mHandle), SD_SEND);
    }
}

// Returns the bytes the socket accepted; fewer than size means failure, with the reason in
// mSendError. If send takes 600 of 1000 bytes, the next pass offers the remaining 400 from offset
// 600.
size_t NetSocket::SendAll(const void* data, size_t size, int sliceMs,
                          const std::function<bool(size_t sent)>& keepWaiting) {
    const auto* bytes = static_cast<const char*>(data);
    size_t sent = 0;
    if (mHandle == -1) {
        mSendError = "Socket is not open";
    }
    while (sent < size && mHandle != -1) {
        const int count = send(AsSocket(mHandle), bytes + sent, static_cast<int>(size - sent), 0);
        if (count > 0) {
            sent += static_cast<size_t>(count);
            continue;
        }
        if (count == SOCKET_ERROR && WSAGetLastError() != WSAEWOULDBLOCK) {
            mSendError = SystemError();
            break;
        }
        // Reached only when the socket took nothing. The running total lets the caller tell a
        // stalled write from a slow one that still advances.
        if (!keepWaiting(sent)) {
            mSendError = "Write abandoned with the peer's window full";
            break;
        }
        // The result isn't needed: after a time-out or a failure the next send shows how the
        // socket stands.
        WaitFor(AsSocket(mHandle), true, sliceMs);
    }
    return sent;
}
