#pragma once
// A listening socket on 127.0.0.1 that never accepts, its queue filled: the system
// drops the opening of every further connection, which is never answered, as a room
// server behind a link that lost its packets would be.
#include <cstdint>
#include <vector>

namespace qztest {

class UnansweringListener {
  public:
    // On the port given (one a stopped server left), or on one the system picks.
    explicit UnansweringListener(uint16_t port = 0);
    ~UnansweringListener();
    UnansweringListener(const UnansweringListener&) = delete;
    UnansweringListener& operator=(const UnansweringListener&) = delete;

    // 0 when it could not listen.
    uint16_t Port() const { return mPort; }

  private:
    int mListener = -1;
    uint16_t mPort = 0;
    std::vector<int> mFillers;
};

} // namespace qztest
