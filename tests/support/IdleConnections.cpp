#include "support/IdleConnections.h"

#include "support/WaitUntil.h"
#include "support/LoopbackAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qztest {

IdleConnections::~IdleConnections() {
    for (const int socket : mSockets) {
        close(socket);
    }
}

bool IdleConnections::Fill(KelstoTestServer& server) {
    for (size_t n = server.OpenConnections(); n < KelstoTestServer::kMaxConnections; n++) {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (socket < 0) {
            return false;
        }
        mSockets.push_back(socket);
        sockaddr_in address = LoopbackAddress(server.Port());
        // One at a time, each taken in before the next: a full listening queue would
        // hold the next one back for whole seconds.
        if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            !WaitWithin([&] { return server.OpenConnections() > n; })) {
            return false;
        }
    }
    return true;
}

void IdleConnections::CloseOne() {
    if (!mSockets.empty()) {
        close(mSockets.back());
        mSockets.pop_back();
    }
}

} // namespace qztest
