#pragma once
// A host lookup that nothing waits for: each one runs on a thread of its own, let go
// at once, so that a name server that never answers holds no caller. The caller waits
// for the answer only while it wants it; an answer that comes after it stopped waiting,
// or after a newer lookup began, is dropped.
#include "NetSocket.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class HostLookup {
  public:
    // How a host name and port become an address: false, with the reason, when the
    // name is not found. Called on the lookup's own thread, which may outlive the
    // caller: it must hold on to whatever it uses.
    using Resolver = std::function<bool(const std::string& host, uint16_t port, NetAddress& out, std::string& error)>;

    struct Answer {
        bool found = false;
        NetAddress address;
        std::string error;
    };

    // Starts looking host up with resolve; any answer still to come is dropped.
    void Begin(const Resolver& resolve, const std::string& host, uint16_t port);
    // Waits for the answer of the last Begin until it comes, or until stop answers true
    // (asked again at every Interrupt): the answer, or nothing when stopped, which drops
    // the answer to come.
    std::optional<Answer> Wait(const std::function<bool()>& stop);
    // Any thread: the current Wait asks its stop again.
    void Interrupt();

  private:
    // Shared with the lookups' threads, which may end after the owner has gone.
    struct Shared {
        std::mutex mutex;
        std::condition_variable answered;
        // The lookup whose answer is awaited; a thread of another drops its answer.
        uint64_t awaited = 0;
        std::optional<Answer> answer;
    };

    std::shared_ptr<Shared> mShared = std::make_shared<Shared>();
};
