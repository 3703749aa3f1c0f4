#pragma once
// Connections to our room server that never join a room: opened until the server holds
// as many as it serves, so that the next client is turned away as from a full server.
// The server should run on a clock that stands still, so that it never times them out.
// They close with the object.
#include "support/KelstoTestServer.h"

#include <vector>

namespace qztest {

class IdleConnections {
  public:
    IdleConnections() = default;
    ~IdleConnections();
    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;

    // Opens connections until the server holds kMaxConnections; false when one could
    // not be opened or the server never took it in.
    bool Fill(KelstoTestServer& server);
    // Closes one of them: room for one client.
    void CloseOne();

  private:
    std::vector<int> mSockets;
};

} // namespace qztest
