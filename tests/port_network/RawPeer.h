#pragma once
// A peer of our room server that writes and reads the wire format by hand, on the
// test's thread.
#include "support/LoopbackAddress.h"
#include "support/WaitUntil.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace qztest {

class RawPeer {
  public:
    using json = nlohmann::json;

    explicit RawPeer(uint16_t port) {
        mFd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Each packet leaves at once, as the client's do.
        const int one = 1;
        ::setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        sockaddr_in address = qztest::LoopbackAddress(port);
        mConnected = ::connect(mFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawPeer() { Close(); }

    void Close() {
        if (mFd >= 0) {
            ::close(mFd);
            mFd = -1;
        }
    }

    bool Connected() const { return mConnected; }

    void Send(const json& packet) { SendText(packet.dump()); }

    // Writes the text as it stands, and its NUL.
    void SendText(std::string text) {
        text.push_back('\0');
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t count = ::send(mFd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                return;
            }
            sent += static_cast<size_t>(count);
        }
    }

    // Writes the packets' messages back to back in one write.
    void SendTogether(const std::vector<json>& packets) {
        std::string text;
        for (const json& packet : packets) {
            text += packet.dump();
            text.push_back('\0');
        }
        for (size_t sent = 0; sent < text.size();) {
            const ssize_t count = ::send(mFd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                return;
            }
            sent += static_cast<size_t>(count);
        }
    }

    // Joins a room with a client state on a team; answers the id the room gave.
    // More keys of the client state may be given.
    uint32_t Join(const std::string& room, const std::string& team, const json& moreState = json::object()) {
        json state = { { "name", team + "-player" }, { "teamId", team } };
        state.update(moreState);
        Send({ { "type", "HANDSHAKE" },
               { "roomId", room },
               { "clientId", 0 },
               { "roomState", { { "syncItemsAndFlags", 1 } } },
               { "clientState", state } });
        const json all = WaitFor("ALL_CLIENT_STATE");
        for (const json& entry : all.value("state", json::array())) {
            if (entry.value("self", false)) {
                return entry.at("clientId").get<uint32_t>();
            }
        }
        return 0;
    }

    // The oldest packet of that type not yet taken (null when none came in time, or the
    // server closed the connection before it came).
    json WaitFor(const std::string& type) {
        json found;
        const bool came = WaitWithin([&] {
            Pump();
            for (size_t i = 0; i < mPackets.size(); i++) {
                if (!mTaken[i] && mPackets[i].value("type", "") == type) {
                    mTaken[i] = true;
                    found = mPackets[i];
                    return true;
                }
            }
            return mClosed;
        });
        return came ? found : json();
    }

    // True once the server has closed the connection; what came before is read then.
    bool Closed() {
        Pump();
        return mClosed;
    }

    // Every packet that came, in order.
    const std::vector<json>& Packets() {
        Pump();
        return mPackets;
    }

    // Bytes read from the server so far: the progress of a wait on what it sends.
    size_t ReceivedBytes() {
        Pump();
        return mReceivedBytes;
    }

    // The "marker" values of the packets of that type that came.
    std::vector<std::string> Markers(const std::string& type) {
        std::vector<std::string> markers;
        for (const json& packet : Packets()) {
            if (packet.value("type", "") == type && packet.contains("marker")) {
                markers.push_back(packet["marker"].get<std::string>());
            }
        }
        return markers;
    }

  private:
    void Pump() {
        pollfd entry { mFd, POLLIN, 0 };
        while (mFd >= 0 && ::poll(&entry, 1, 0) > 0) {
            char block[4096];
            const ssize_t count = ::recv(mFd, block, sizeof(block), 0);
            if (count <= 0) {
                mClosed = count == 0 || (errno != EAGAIN && errno != EINTR);
                return;
            }
            mReceivedBytes += static_cast<size_t>(count);
            // Only the block just read can end a message: a large one is not searched
            // again from its start at every block.
            size_t from = mBuffer.size();
            mBuffer.append(block, static_cast<size_t>(count));
            for (size_t end; (end = mBuffer.find('\0', from)) != std::string::npos; from = 0) {
                mPackets.push_back(json::parse(mBuffer.substr(0, end)));
                mTaken.push_back(false);
                mBuffer.erase(0, end + 1);
            }
        }
    }

    int mFd = -1;
    bool mConnected = false;
    bool mClosed = false;
    std::string mBuffer;
    size_t mReceivedBytes = 0;
    std::vector<json> mPackets;
    std::vector<bool> mTaken;
};

} // namespace qztest
