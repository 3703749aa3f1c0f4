#pragma once
// A room server for the co-op tests, on 127.0.0.1 only, at a free port it reports. It
// speaks the co-op wire format (JSON text ended by one NUL byte) and the room service's
// packets, from a thread of its own; every call below runs on that thread and returns
// once it has.
//
// Its choices where the protocol leaves them open:
// - Client ids count up from 1. A handshake that presents an id no online client of
//   its room holds keeps it; otherwise the client gets the next id.
// - Every packet it passes on carries the sender's id in "clientId", overwriting what
//   the sender put there.
// - "ALL_CLIENT_STATE" lists every client the room has seen, by id, offline ones with
//   "online": false, and marks the receiver's own entry "self": true. It goes to the
//   whole room after each handshake and each lost connection.
// - The first client of a room owns it; when the owner goes offline the lowest online
//   id takes over. Only the owner's "UPDATE_ROOM_STATE" (and the room state of its
//   handshake) is kept and passed on to the whole room, the owner included, with
//   "ownerClientId" set to the owner; a new client gets the kept room state after its
//   handshake.
// - "UPDATE_TEAM_STATE" goes to the whole team, its sender included; an empty "state"
//   with an empty "queue" clears the team's save and queue. "REQUEST_TEAM_STATE" is
//   answered to the asker alone, without "clientId".
// - Packets with "addToQueue": true join their team's queue ("targetTeamId", else the
//   sender's team).
// - Bounds: kMaxConnections connections (one more is answered with a "SERVER_MESSAGE"
//   saying the server is full, closed, and told of on standard error); a connection
//   that has not joined a room kJoinTimeoutMs after it was accepted is closed;
//   kMaxMessageBytes per message read (a longer one closes the connection), and no
//   message written longer than a client reads (kMaxRelayedBytes): a packet that would
//   pass it is not passed on, kept or answered, and its sender gets one
//   "SERVER_MESSAGE" beginning with kNotPassedOnMessage. Client states are kept up to
//   kMaxClientStateBytes each and team states up to kMaxTeamStateBytes, so that the
//   room's list and a team's answer stay within what a client reads. A burst is paced by
//   what it fills: while kPaceBytes or more of one client's packets wait to be written to
//   another, no message of that client is taken (what it writes waits in its socket), so
//   a teammate who sends faster than another reads slows down to that reader's pace and
//   nobody is dropped, while the rest of the room goes on. A reader whose waiting bytes
//   stay at kPaceBytes or more for kBehindMs has its stale player updates dropped (each
//   sender's newest "PLAYER_UPDATE" stays, and every other packet), and again each
//   kBehindMs it stays there (told of on standard error). A connection that holds
//   kPaceBytes or more and has taken no byte for kStalledReaderMs is closed (told of on
//   standard error), and so is one that lets more than kMaxPendingBytes pile up;
//   kMaxQueuedPackets and kMaxQueuedBytes (their text as
//   the answer to "REQUEST_TEAM_STATE" holds it) per team queue (the oldest go first; a
//   packet larger than the whole cap is not kept, and told of on standard error), and
//   kMaxKeptTeamBytes of team states and queues in all (the largest team's oldest go
//   first); kMaxRoomClients remembered clients per room (offline ones are forgotten
//   first); kMaxRecorded packets kept for the tests to read, at most kMaxRecordedBytes
//   of them in all and kMaxRecordedConnectionBytes from one connection (the oldest go
//   first). The three bounds in bytes may be given smaller.
// - Fault switches: close or reset each connection right after accepting it, close
//   only the next one accepted (the switch then turns itself off), keep team states of
//   any size (as a server without that bound would, so that its answer may be past
//   what a client reads), stall
//   (read and write nothing while it lasts), hold new connections unaccepted in the
//   listener's queue while it lasts (what they write waits for the accept), close one
//   client's connection, close or reset every connection now, and restart (every
//   connection and the listener closed, the rooms forgotten, listening again on the
//   same port).
#include "OS/OSClock.h"
#include "port/Network/MessageFraming.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qztest {

class KelstoTestServer {
  public:
    static constexpr size_t kMaxConnections = 256;
    // The text of the "SERVER_MESSAGE" a connection past kMaxConnections receives.
    static constexpr const char* kFullMessage = "The room server is full; try again later";
    static constexpr int64_t kJoinTimeoutMs = 10'000;
    static constexpr size_t kMaxMessageBytes = ::kMaxMessageBytes;
    static constexpr size_t kMaxRelayedBytes = ::kMaxReceivedMessageBytes;
    // The start of the "SERVER_MESSAGE" that tells a sender its packet was not passed on.
    static constexpr const char* kNotPassedOnMessage = "The room server did not pass on your packet";
    static constexpr size_t kMaxPendingBytes = 8u * 1024u * 1024u;
    // With a relayed message and the room's list on top, still below kMaxPendingBytes.
    static constexpr size_t kPaceBytes = kMaxPendingBytes / 4;
    static constexpr int64_t kBehindMs = 3'000;
    static constexpr int64_t kStalledReaderMs = 30'000;
    static constexpr size_t kMaxQueuedPackets = 1024;
    static constexpr size_t kMaxRoomClients = 256;
    // The room's list holds every remembered client's state.
    static constexpr size_t kMaxClientStateBytes = kMaxMessageBytes / 2 / kMaxRoomClients;
    // Half of a message: the other half is left to the team's stored state, less room
    // for the answer's commas and keys.
    static constexpr size_t kMaxQueuedBytes = kMaxMessageBytes / 2;
    static constexpr size_t kMaxTeamStateBytes = kMaxMessageBytes / 2 - 4096;
    static constexpr size_t kMaxKeptTeamBytes = 32u * 1024u * 1024u;
    static constexpr size_t kMaxRecorded = 4096;
    static constexpr size_t kMaxRecordedBytes = 64u * 1024u * 1024u;
    static constexpr size_t kMaxRecordedConnectionBytes = 16u * 1024u * 1024u;
    static constexpr size_t kMaxArrivals = 1u << 20;

    enum class Fault { None, CloseOnAccept, CloseNextAccept, ResetOnAccept, Stall, HoldNew, KeepAnyTeamState };

    // The bounds in bytes of what the server keeps; a test may take smaller ones.
    struct KeptBytes {
        size_t recorded = kMaxRecordedBytes;
        size_t recordedPerConnection = kMaxRecordedConnectionBytes;
        size_t teams = kMaxKeptTeamBytes;
    };

    // The clock times the joins and the stalled readers; a test may move it itself.
    explicit KelstoTestServer(std::shared_ptr<HostOs::Clock> clock = HostOs::SteadyClock());
    KelstoTestServer(std::shared_ptr<HostOs::Clock> clock, KeptBytes kept);
    ~KelstoTestServer();
    KelstoTestServer(const KelstoTestServer&) = delete;
    KelstoTestServer& operator=(const KelstoTestServer&) = delete;

    // Listens on 127.0.0.1 at port (0: a free one) and starts the server thread. False,
    // with the reason on standard error, when the port cannot be had. After Stop it may
    // start again, on the same port for instance.
    bool Start(uint16_t port = 0);
    // Closes everything and ends the thread; also done by the destructor.
    void Stop();
    uint16_t Port() const { return mPort; }

    void SetFault(Fault fault);
    // Closes the connection of the room's client now (nothing when it has none).
    void CloseClient(const std::string& roomId, uint32_t clientId);
    // Closes every client connection now: in order, or with a reset.
    void CloseAll();
    void ResetAll();
    // Closes every connection and the listener, forgets the rooms, and listens on the
    // same port again. False when the port cannot be had again.
    bool Restart();

    // Writes bytes as they are to every open connection, handshake or not.
    void SendRaw(const std::string& bytes);

    // Connections accepted since the start, and open now.
    uint64_t AcceptedCount();
    size_t OpenConnections();
    // Online clients of a room (its id as the handshake gives it).
    size_t OnlineClients(const std::string& roomId);
    // Bytes read from and written to client connections since the start.
    uint64_t BytesRead();
    uint64_t BytesWritten();
    // Bytes that reached the open connections and wait there unread (while stalled).
    size_t UnreadBytes();
    // The most bytes waiting to be written to one open connection.
    size_t MostPendingBytes();
    // Packets received from clients, oldest first (within the bounds above).
    std::vector<nlohmann::json> Received();
    // The bytes of their texts.
    size_t RecordedBytes();
    // Bytes of team states and queues kept, over every room.
    size_t KeptTeamBytes();
    // For packets that carry their send time ("sentNs", the steady clock), microseconds
    // from it to the server's reading them, oldest first (at most kMaxArrivals); cleared.
    std::vector<int64_t> TakeArrivalDelays();

  private:
    struct State;
    void Call(const std::function<void(State&)>& operation);

    std::unique_ptr<State> mState;
    uint16_t mPort = 0;
};

} // namespace qztest
