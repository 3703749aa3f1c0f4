#include "UnansweringListener.h"
#include "support/LoopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qztest {

UnansweringListener::UnansweringListener(uint16_t port) {
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(mListener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address = LoopbackAddress(port);
    socklen_t length = sizeof(address);
    if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(mListener, 0) != 0 ||
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    mPort = ntohs(address.sin_port);
    // A queue of length 0 holds one connection; the second is the first one dropped,
    // and stays so that the queue never empties.
    for (int filler = 0; filler < 2; filler++) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        (void)::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        mFillers.push_back(fd);
    }
}

UnansweringListener::~UnansweringListener() {
    for (const int fd : mFillers) {
        ::close(fd);
    }
    if (mListener >= 0) {
        ::close(mListener);
    }
}

} // namespace qztest
