/*
 * Serves rooms of game clients over loopback TCP from one thread, passing NUL-terminated JSON
 * messages between them. Bytes run from ReadFrom through TakeMessages to OnMessage, which relays
 * the text almost as it came or parses it to change room and team state. What goes to a client
 * gathers in its out buffer, and WritePending sends it once a turn. Slow readers are kept in check
 * by pausing the senders whose bytes wait for them and by dropping stale player updates. Public
 * methods reach the running server's state through calls posted to its thread.
 */
#include "support/KelstoTestServer.h"
#include "support/KelstoRelayHeader.h"
#include "support/LoopbackAddress.h"
#include "support/SocketEnds.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace qztest {

namespace {

// The longest a poll sleeps. The clock is handed in and may jump without any descriptor becoming
// ready, so the loop wakes at least this often to check its deadlines.
constexpr int kPollMs = 10;
// Limits are given in milliseconds while the clock counts nanoseconds: 250 ms is 250'000'000 ns.
constexpr int64_t kNsPerMs = 1'000'000;
// What one read takes from a connection: under load a connection holds many messages.
constexpr size_t kReadBytes = 64 * 1024;
// The kernel's share of what waits for a connection (it doubles what it is given).
constexpr int kSendBufferBytes = 128 * 1024;

using json = nlohmann::json;

// Types the server reads or answers itself; every other type is only passed on.
// What a teammate sends each frame: only its newest one tells where it stands.
constexpr const char* kPlayerUpdate = "PLAYER_UPDATE";

// RelayedAsText leaves these to the full path in OnMessage. A type that gains a branch there has
// to be listed here too, or its packets are relayed as text before the branch is reached.
const std::set<std::string> kHandledTypes = { "HANDSHAKE", "UPDATE_CLIENT_STATE", "UPDATE_ROOM_STATE",
                                              "REQUEST_TEAM_STATE", "UPDATE_TEAM_STATE" };

// Parsed as the clients parse: throws on text that is not JSON or that nests deeper than they take.
json ParseLimited(const std::string& text) {
    return Message_Parse(text);
}

// One message waiting to be written: its bytes (with its NUL), the connection whose
// packet it is (0 for the server's own words), and whether it is a player update, which
// a newer one from the same connection makes stale.
struct Waiting {
    // The whole message's length, unchanged while it is being written; how much of the front one
    // is gone is kept apart in frontWritten.
    size_t bytes;
    // Connection ids start at 1, so 0 never stands for a client.
    uint64_t origin;
    bool playerUpdate;
};

// One client's socket with its input and output. Several fields describe the same waiting bytes
// and have to change together, which AppendOut, TakeWritten and DropStaleUpdates do: the size of
// out equals the sum of waiting's lengths less frontWritten, and also the sum of bytesFrom.
struct Connection {
    uint64_t id = 0;
    int fd = -1;
    std::string in;
    // How many bytes at the start of in were searched without finding a NUL, so that a long
    // message arriving in pieces is not searched from its beginning at each read.
    size_t scanned = 0;
    // Queued messages not yet written; written once per turn of the loop, so that a
    // turn's many packets to one client leave in few writes.
    std::string out;
    // The messages of out, oldest first; frontWritten bytes of the front are written.
    std::deque<Waiting> waiting;
    size_t frontWritten = 0;
    // The bytes of out by the connection whose packets they are.
    std::map<uint64_t, size_t> bytesFrom;
    // When out last began to fill or a write last took some of it.
    int64_t writeProgressNs = 0;
    // When out last reached kPaceBytes or had its stale player updates dropped; -1 while
    // it holds less.
    int64_t behindSinceNs = -1;
    // Whole messages read while the connection was paced wait in `in`.
    bool holdsMessages = false;
    // Set by OnHandshake and never cleared; clientId and roomId mean something only while it is
    // true.
    bool handshaken = false;
    // When an unjoined connection is closed.
    int64_t joinDeadlineNs = 0;
    uint32_t clientId = 0;
    std::string roomId;
    // Asks Loop to drop the connection at the end of the turn. Code that walks connections sets
    // this instead of calling Drop, which would erase an entry under the walk.
    bool closing = false;
};

// Kept after the client goes offline, so that the others still see it listed and it can ask for
// its id again. ForgetOfflineClients removes such entries when the room is full.
struct ClientEntry {
    // Always an object: SendAllClientState sets members by key in a copy of it, which throws for a
    // number, a string or an array.
    json state = json::object();
    bool online = false;
    // A copy of the state's "teamId", renewed whenever the state is replaced, so that TeamOf need
    // not look into the JSON.
    std::string teamId = "default";
};

// A team's saved state and queued packets. The two byte counts here are also part of the server's
// keptTeamBytes, so every change to them is made there as well.
struct TeamStore {
    json state = json::object();
    // The length of the state's text when it was stored; 0 for the empty state a store begins
    // with.
    size_t stateBytes = 0;
    // Each packet's text as an element of the answer's "queue" (a JSON string), and their bytes.
    std::deque<std::string> queue;
    size_t queueBytes = 0;
};

struct Room {
    std::map<uint32_t, ClientEntry> clients;
    // The connection of each online client.
    std::map<uint32_t, uint64_t> connectionOf;
    // 0 while nobody is online; no client is ever given that id.
    uint32_t owner = 0;
    // Null until an owner supplies one; the is_object tests rely on this to send nothing for a
    // room without a state.
    json roomState;
    std::map<std::string, TeamStore> teams;
};

// A packet a test may read, with the connection it came from.
struct Recorded {
    // An id and not a pointer, because the record may outlive the connection.
    uint64_t connection;
    std::string text;
};

// A string value of the packet, or fallback when absent or of another type.
std::string StringOr(const json& packet, const char* key, const std::string& fallback) {
    // A value of the wrong type counts as missing: a packet whose "type" is the number 5 gets the
    // fallback.
    const auto found = packet.find(key);
    return found != packet.end() && found->is_string() ? found->get<std::string>() : fallback;
}

} // namespace

// What the server thread works on. The mutex guards calls, callsRun, callsPosted and stopping,
// which both sides touch. The fields marked as the server thread's own need no lock, as other
// threads reach them through KelstoTestServer::Call while it runs.
struct KelstoTestServer::State {
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::function<void(State&)>> calls;
    // Counts finished calls, as callsPosted counts posted ones. A caller waits until this has
    // reached the number its own call was given.
    uint64_t callsRun = 0;
    uint64_t callsPosted = 0;
    bool stopping = false;
    std::thread thread;
    // The reading end of a pipe that Loop polls along with the sockets: a byte written to
    // wakeWrite ends a sleeping poll at once.
    int wakeRead = -1;
    int wakeWrite = -1;

    // Server thread only.
    int listener = -1;
    uint16_t port = 0;
    Fault fault = Fault::None;
    std::map<uint64_t, Connection> connections;
    // Ids rise and are not used twice, so an id held after a Drop finds nothing instead of some
    // other client.
    uint64_t nextConnection = 1;
    // Counts every accepted socket, also those refused or closed by a fault right afterwards.
    uint64_t accepted = 0;
    uint64_t bytesRead = 0;
    uint64_t bytesWritten = 0;
    // Shared by all rooms and kept above every id given so far.
    uint32_t nextClientId = 1;
    std::shared_ptr<HostOs::Clock> clock;
    KeptBytes kept;
    std::map<std::string, Room> rooms;
    // The sum of stateBytes and queueBytes over every team of every room; MakeRoomForTeamBytes
    // weighs it against kept.teams.
    size_t keptTeamBytes = 0;
    // As received: parsed only when a test reads them. Each connection's, oldest first,
    // and their bytes, in all and by connection.
    struct ConnectionRecords {
        // List iterators stay valid when other entries are erased, so these can point into
        // recorded while older packets leave it.
        std::deque<std::list<Recorded>::iterator> entries;
        size_t bytes = 0;
    };
    std::list<Recorded> recorded;
    std::map<uint64_t, ConnectionRecords> recordedOf;
    size_t recordedBytes = 0;
    std::vector<int64_t> arrivalDelaysUs;
    // One buffer serves all connections, as ReadFrom copies what it read into the connection's own
    // input before the next read.
    std::vector<char> readBuffer = std::vector<char>(kReadBytes);

    bool Listen(uint16_t wanted);
    void Loop();
    void AcceptOne();
    void RefuseFull(int fd);
    void ReadFrom(uint64_t id);
    // Handles the whole messages in the connection's input until it is paced.
    void TakeMessages(uint64_t id);
    // True while another connection has kPaceBytes of this one's packets waiting.
    bool IsPaced(uint64_t id) const;
    // The senders paced now, each looked for once: a look per connection and poll
    // would cost the square of the connections at every turn of the loop.
    std::set<uint64_t> PacedSenders() const;
    // Drops the stale player updates of readers that have stayed behind, and closes those
    // that take nothing.
    void ServeSlowReaders();
    // Keeps of what waits for the connection every packet but the player updates, and of
    // those the newest from each sender (and the front, which may be partly written).
    void DropStaleUpdates(Connection& connection);
    void WriteTo(Connection& connection);
    // Bytes join or leave out with their bookkeeping.
    void AppendOut(Connection& connection, const std::string& bytes, uint64_t origin, bool playerUpdate);
    void TakeWritten(Connection& connection, size_t count);
    void WritePending();
    void Drop(uint64_t id, bool reset);
    void DropAll(bool reset);
    void Queue(Connection& connection, const json& packet);
    // The packet's text as Queue writes it, for sending one packet to many.
    static std::string Text(const json& packet);
    void QueueText(Connection& connection, const std::string& text, uint64_t origin = 0, bool playerUpdate = false);
    void OnMessage(uint64_t id, const std::string& text);
    // Relays a packet the server only passes on without building its document; false where
    // the packet needs the full path (a type the server acts on, or text the header cannot read).
    bool RelayedAsText(uint64_t id, const std::string& text);
    void Record(uint64_t id, const std::string& text, std::optional<int64_t> sentNs);
    void ForgetRecorded(std::list<Recorded>::iterator oldest);
    // Closes the connections that have not joined by their deadline.
    void CloseUnjoined();
    // False, with one line to the sender, when text is longer than a client reads.
    bool FitsReceivers(Connection& from, const std::string& text);
    // One "SERVER_MESSAGE" to the sender of a packet the server did not pass on, and a line on standard error.
    void TellNotPassedOn(Connection& from, const std::string& why);
    // Makes room for bytes more of team states and queues within its bound.
    void MakeRoomForTeamBytes(size_t bytes);
    void OnHandshake(uint64_t id, Connection& connection, const json& packet);
    void OnTeamState(Connection& connection, const Room& room, json packet);
    void Relay(Connection& from, json packet);
    // Adds the packet's text to the team's queue within its caps.
    void KeepInQueue(TeamStore& team, const std::string& text);
    void RelayText(Connection& from, const std::string& text, const std::string& targetTeam, bool addToQueue,
                   std::optional<uint32_t> targetClientId, bool playerUpdate);
    void SendAllClientState(const std::string& roomId);
    void ChooseOwner(Room& room);
    void ForgetOfflineClients(Room& room);
    Connection* ConnectionOf(const std::string& roomId, uint32_t clientId);
    std::string TeamOf(const Room& room, uint32_t clientId) const;
};

// Opens the listener and notes the port it got. When wanted is 0 the kernel picks a free port,
// which getsockname then reports; port keeps the number, so Restart can ask for the same one.
// After a failure listener is -1.
bool KelstoTestServer::State::Listen(uint16_t wanted) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
        std::fprintf(stderr, "kelsto test server: socket: %s\n", std::strerror(errno));
        return false;
    }
    // Lets Restart bind the port again while connections closed a moment ago still linger in
    // TIME_WAIT.
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address = LoopbackAddress(wanted);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 16) != 0) {
        std::fprintf(stderr, "kelsto test server: port %u: %s\n", wanted, std::strerror(errno));
        ::close(listener);
        listener = -1;
        return false;
    }
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // A client may give up between poll and accept, and a blocking accept would then hold up the
    // whole loop.
    SetNonBlocking(listener);
    return true;
}

// Each turn polls, closes what ran out of time, runs the posted calls, accepts at most one
// connection, reads, writes, and last drops what was marked closing. A turn that ran calls stops
// there and polls afresh. The loop ends in a turn that finds stopping set and no calls to run.
void KelstoTestServer::State::Loop() {
    for (;;) {
        std::vector<pollfd> polled;
        std::vector<uint64_t> ids;
        polled.push_back({ wakeRead, POLLIN, 0 });
        // With the listener left out of the poll, new connections stay in the kernel's queue: the
        // client's connect succeeds, yet nothing answers it.
        if (listener >= 0 && fault != Fault::HoldNew) {
            polled.push_back({ listener, POLLIN, 0 });
        }
        const size_t firstConnection = polled.size();
        // Taken once for the turn; TakeMessages asks IsPaced again before each message, since
        // relaying during the turn can change the answer.
        const std::set<uint64_t> paced = PacedSenders();
        for (const auto& [id, connection] : connections) {
            short events = 0;
            // Under Stall nothing is asked for, though poll still reports hang-ups and errors. A
            // paced sender loses only POLLIN: its bytes pile up in the kernel until TCP flow
            // control holds it back, while what waits for it can still be written.
            if (fault != Fault::Stall) {
                events = static_cast<short>((paced.count(id) != 0 ? 0 : POLLIN) |
                                            (connection.out.empty() ? 0 : POLLOUT));
            }
            polled.push_back({ connection.fd, events, 0 });
            ids.push_back(id);
        }
        ::poll(polled.data(), polled.size(), kPollMs);
        // Before the calls, so that a call made after the clock moved finds them closed.
        CloseUnjoined();
        ServeSlowReaders();

        if ((polled[0].revents & POLLIN) != 0) {
            // The pipe does not block, so the reads stop once it is empty. Several posts may have
            // left several bytes, but one waking serves them all.
            char drain[64];
            while (::read(wakeRead, drain, sizeof(drain)) > 0) {
            }
        }
        std::deque<std::function<void(State&)>> pending;
        {
            // Swapped out under the lock, so that the calls themselves run without it and other
            // threads can post more meanwhile.
            std::lock_guard<std::mutex> lock(mutex);
            pending.swap(calls);
        }
        for (auto& call : pending) {
            call(*this);
            // Counted only after the call has run, so that its results are complete, and visible
            // through the mutex, when the waiting thread goes on.
            std::lock_guard<std::mutex> lock(mutex);
            callsRun++;
        }
        if (!pending.empty()) {
            done.notify_all();
            continue; // the calls may have changed the descriptors polled
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Stop sets this after its own call has closed the listener and the connections, so
            // nothing is left open when the thread ends.
            if (stopping) {
                return;
            }
        }
        // firstConnection is 2 only when the listener was polled behind the pipe; otherwise
        // polled[1] would be a client's socket.
        if (listener >= 0 && firstConnection == 2 && (polled[1].revents & POLLIN) != 0) {
            AcceptOne();
        }
        for (size_t i = 0; i < ids.size(); i++) {
            // The timeouts handled after the poll may have removed this one.
            const auto found = connections.find(ids[i]);
            if (found == connections.end()) {
                continue;
            }
            // Held messages were read earlier, so no POLLIN will announce them; they are taken up
            // here once their sender is no longer paced.
            if (found->second.holdsMessages && fault != Fault::Stall && paced.count(ids[i]) == 0) {
                TakeMessages(ids[i]);
            }
            const short revents = polled[firstConnection + i].revents;
            // TakeMessages may just have dropped the connection, and connections[id] in ReadFrom
            // would then create an empty one.
            if (connections.count(ids[i]) != 0 && (revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                ReadFrom(ids[i]);
            }
        }
        WritePending();
        // Collected first, because Drop erases from the map being walked.
        std::vector<uint64_t> closing;
        for (const auto& [id, connection] : connections) {
            if (connection.closing) {
                closing.push_back(id);
            }
        }
        for (const uint64_t id : closing) {
            Drop(id, false);
        }
    }
}

// Takes in one waiting connection; if there are more, the next poll is ready at once. The check
// for a full server comes before the faults, so a refused connection does not use up
// CloseNextAccept.
void KelstoTestServer::State::AcceptOne() {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    accepted++;
    if (connections.size() >= kMaxConnections) {
        RefuseFull(fd);
        return;
    }
    if (fault == Fault::CloseOnAccept || fault == Fault::CloseNextAccept) {
        // CloseNextAccept ends itself here, while CloseOnAccept stays for later connections too.
        fault = fault == Fault::CloseNextAccept ? Fault::None : fault;
        ::close(fd);
        return;
    }
    if (fault == Fault::ResetOnAccept) {
        CloseWithReset(fd);
        return;
    }
    SetNonBlocking(fd);
    // Without this the kernel may hold back small packets to join them with later ones, which
    // would add delay to the messages a turn has already gathered.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    // What a slow reader has not taken waits in out, where the server can tell stale from new.
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof(kSendBufferBytes));
    const uint64_t id = nextConnection++;
    Connection& connection = connections[id];
    connection.id = id;
    connection.fd = fd;
    // Runs from the accept; only joining a room stops it, and other messages do not extend it.
    connection.joinDeadlineNs = clock->NowNs() + kJoinTimeoutMs * kNsPerMs;
}

// The rule of PacedSenders for a single sender. Its packets waiting for itself do not count, so a
// client that is sent its own team state back is not paced by it.
bool KelstoTestServer::State::IsPaced(uint64_t id) const {
    for (const auto& [otherId, other] : connections) {
        const auto waiting = other.bytesFrom.find(id);
        if (otherId != id && waiting != other.bytesFrom.end() && waiting->second >= kPaceBytes) {
            return true;
        }
    }
    return false;
}

std::set<uint64_t> KelstoTestServer::State::PacedSenders() const {
    std::set<uint64_t> paced;
    for (const auto& [readerId, reader] : connections) {
        for (const auto& [senderId, bytes] : reader.bytesFrom) {
            // Readers are judged one by one and not added up: a single reader with kPaceBytes
            // waiting pauses the sender towards everyone, while slightly less at each of three
            // readers does not.
            if (senderId != readerId && bytes >= kPaceBytes) {
                paced.insert(senderId);
            }
        }
    }
    return paced;
}

// Both limits concern readers with at least kPaceBytes waiting. One that stays there for kBehindMs
// loses its stale updates; one that takes no byte for kStalledReaderMs is closed. A reader that
// takes a little at a time can meet the first without ever meeting the second.
void KelstoTestServer::State::ServeSlowReaders() {
    const int64_t now = clock->NowNs();
    for (auto& [id, connection] : connections) {
        if (connection.behindSinceNs >= 0 && now - connection.behindSinceNs >= kBehindMs * kNsPerMs) {
            DropStaleUpdates(connection);
            // When the remaining packets alone still reach kPaceBytes the period starts again from
            // now, so the next sweep comes kBehindMs later and not at every turn.
            connection.behindSinceNs = connection.out.size() >= kPaceBytes ? now : -1;
        }
    }
    // Gathered before the first Drop, which erases from the map and queues messages for those who
    // remain.
    std::vector<uint64_t> stalled;
    for (const auto& [id, connection] : connections) {
        if (connection.out.size() >= kPaceBytes && now - connection.writeProgressNs >= kStalledReaderMs * kNsPerMs) {
            stalled.push_back(id);
        }
    }
    for (const uint64_t id : stalled) {
        std::fprintf(stderr, "kelsto test server: closing a connection that took nothing of %zu waiting bytes "
                             "within %lld ms\n",
                     connections[id].out.size(), static_cast<long long>(kStalledReaderMs));
        Drop(id, false);
    }
}

// Walks backwards to mark what stays, then forwards to rebuild out, waiting and bytesFrom
// together. Example, oldest first: an update from 3 that is partly written, an update from 3, a
// chat from 3, an update from 4, an update from 3. Only the second goes: the first is already on
// its way, the chat is no update, and the last two are their senders' newest.
void KelstoTestServer::State::DropStaleUpdates(Connection& connection) {
    const size_t count = connection.waiting.size();
    std::vector<bool> kept(count);
    std::set<uint64_t> newestSeen;
    for (size_t i = count; i-- > 0;) {
        const Waiting& message = connection.waiting[i];
        // The first bytes of a partly written front are out, and without the rest the reader would
        // see them joined to the start of the next message. Walking backwards, insert reports true
        // for the first update met from a sender, which is its newest.
        kept[i] = !message.playerUpdate || (i == 0 && connection.frontWritten > 0) ||
                  newestSeen.insert(message.origin).second;
    }
    const size_t before = connection.out.size();
    std::string out;
    std::deque<Waiting> waiting;
    std::map<uint64_t, size_t> bytesFrom;
    size_t offset = 0;
    for (size_t i = 0; i < count; i++) {
        const Waiting& message = connection.waiting[i];
        // out holds only the unwritten rest of the front: of 100 bytes with 30 written it has 70,
        // so the second message starts at offset 70.
        const size_t held = i == 0 ? message.bytes - connection.frontWritten : message.bytes;
        if (kept[i]) {
            out.append(connection.out, offset, held);
            waiting.push_back(message);
            bytesFrom[message.origin] += held;
        }
        offset += held;
    }
    if (!kept.empty() && !kept[0]) {
        connection.frontWritten = 0;
    }
    connection.out = std::move(out);
    connection.waiting = std::move(waiting);
    connection.bytesFrom = std::move(bytesFrom);
    // The rebuild only takes messages out, so an equal size means that nothing was stale and there
    // is nothing to report.
    if (connection.out.size() == before) {
        return;
    }
    std::fprintf(stderr, "kelsto test server: a reader stayed %zu bytes behind for %lld ms; its stale player "
                         "updates are dropped, %zu bytes wait now\n",
                 before, static_cast<long long>(kBehindMs), connection.out.size());
}

void KelstoTestServer::State::CloseUnjoined() {
    const int64_t now = clock->NowNs();
    std::vector<uint64_t> late;
    for (const auto& [id, connection] : connections) {
        // The deadline itself already counts as late. A client that has joined is not closed here,
        // however quiet it is.
        if (!connection.handshaken && now >= connection.joinDeadlineNs) {
            late.push_back(id);
        }
    }
    for (const uint64_t id : late) {
        std::fprintf(stderr, "kelsto test server: closing a connection that did not join a room within %lld ms\n",
                     static_cast<long long>(kJoinTimeoutMs));
        Drop(id, false);
    }
}

bool KelstoTestServer::State::FitsReceivers(Connection& from, const std::string& text) {
    // The size leaves out the NUL that QueueText adds; a text of exactly kMaxRelayedBytes still
    // passes.
    if (text.size() <= kMaxRelayedBytes) {
        return true;
    }
    TellNotPassedOn(from, "it was " + std::to_string(text.size()) + " bytes, and clients read at most " +
                              std::to_string(kMaxRelayedBytes));
    return false;
}

void KelstoTestServer::State::TellNotPassedOn(Connection& from, const std::string& why) {
    const std::string message = std::string(kNotPassedOnMessage) + ": " + why;
    std::fprintf(stderr, "kelsto test server: %s\n", message.c_str());
    // Goes out with origin 0, as the server's own words, and so paces nobody.
    Queue(from, { { "type", "SERVER_MESSAGE" }, { "message", message } });
}

// Stands in place of making a Connection: the message goes straight to the socket, and the client
// is not counted among the open ones.
void KelstoTestServer::State::RefuseFull(int fd) {
    std::fprintf(stderr, "kelsto test server: refusing a connection: %zu are open, the most it serves\n",
                 connections.size());
    std::string text = json({ { "type", "SERVER_MESSAGE" }, { "message", kFullMessage } }).dump();
    text.push_back('\0');
    // A fresh connection's send buffer takes the few bytes at once.
    [[maybe_unused]] const ssize_t written = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
}

// Reads once and at most kReadBytes, so that one busy client does not keep the others waiting;
// what is left makes the next poll ready again.
void KelstoTestServer::State::ReadFrom(uint64_t id) {
    const ssize_t count = ::recv(connections[id].fd, readBuffer.data(), readBuffer.size(), 0);
    if (count <= 0) {
        // Nothing to read after all, or a signal came in between, so the connection stays. A count
        // of 0 means the client closed its side, and other errors end the connection too.
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
            return;
        }
        Drop(id, false);
        return;
    }
    bytesRead += static_cast<uint64_t>(count);
    connections[id].in.append(readBuffer.data(), static_cast<size_t>(count));
    TakeMessages(id);
}

// Cuts the input at each NUL and hands the pieces to OnMessage in order. It returns when no whole
// message is left, when the connection is paced, or when the connection is gone, which includes
// being dropped here for a message over kMaxMessageBytes.
void KelstoTestServer::State::TakeMessages(uint64_t id) {
    // The messages are taken from the front; what they held goes once they are all taken
    // or the connection is paced.
    size_t start = 0;
    for (;;) {
        const auto found = connections.find(id);
        if (found == connections.end()) {
            return;
        }
        Connection& current = found->second;
        // Example: in holds "abc" and scanned is 3. When "d", a NUL and "e" arrive, the search
        // begins at 3 and finds the NUL at 4, so the message is "abcd" and start becomes 5. The
        // next search finds none: the first 5 bytes go, and "e" stays with scanned at 1.
        const size_t end = current.in.find('\0', std::max(start, current.scanned));
        if (end == std::string::npos) {
            current.in.erase(0, start);
            current.scanned = current.in.size();
            // The limit holds for an unfinished message as well, or input without a NUL could grow
            // without end.
            if (current.in.size() > kMaxMessageBytes) {
                Drop(id, false);
            }
            return;
        }
        if (end - start > kMaxMessageBytes) {
            Drop(id, false);
            return;
        }
        // Asked before each message, as the one just relayed may have brought a reader up to
        // kPaceBytes.
        current.holdsMessages = IsPaced(id);
        if (current.holdsMessages) {
            current.in.erase(0, start);
            // The message now at the front was found but not taken, so the next search has to
            // start at 0 to find its NUL again.
            current.scanned = 0;
            return;
        }
        const std::string text = current.in.substr(start, end - start);
        start = end + 1;
        OnMessage(id, text);
    }
}

// Writes until out is empty or the kernel takes no more; the rest stays in out for a later turn.
void KelstoTestServer::State::WriteTo(Connection& connection) {
    while (!connection.out.empty()) {
        const ssize_t count = ::send(connection.fd, connection.out.data(), connection.out.size(), MSG_NOSIGNAL);
        if (count <= 0) {
            // A full send buffer or a signal is no failure. Any other error only marks the
            // connection, because the callers are walking connections and an erase would break
            // their loops.
            if (count < 0 && errno != EAGAIN && errno != EINTR) {
                connection.closing = true;
            }
            return;
        }
        TakeWritten(connection, static_cast<size_t>(count));
        connection.writeProgressNs = clock->NowNs();
        bytesWritten += static_cast<uint64_t>(count);
    }
}

void KelstoTestServer::State::AppendOut(Connection& connection, const std::string& bytes, uint64_t origin,
                                        bool playerUpdate) {
    const int64_t now = clock->NowNs();
    // Time spent with nothing to write is not the reader's delay. Without the new start, a long
    // idle connection would look stalled as soon as much waits for it.
    if (connection.out.empty()) {
        connection.writeProgressNs = now;
    }
    connection.out += bytes;
    connection.waiting.push_back({ bytes.size(), origin, playerUpdate });
    connection.bytesFrom[origin] += bytes.size();
    // Only the first crossing sets the time and later messages leave it, so it tells how long the
    // reader has been behind.
    if (connection.out.size() >= kPaceBytes && connection.behindSinceNs < 0) {
        connection.behindSinceNs = now;
    }
}

// Takes count written bytes off the front of out and off its tallies. Example: messages of 100 and
// 50 bytes wait, 30 are written and count is 90. Then 70 finish the first, which goes, and 20
// count towards the second, leaving frontWritten at 20. A count above the size of out would run
// past the end of waiting.
void KelstoTestServer::State::TakeWritten(Connection& connection, size_t count) {
    connection.out.erase(0, count);
    while (count > 0) {
        const Waiting& front = connection.waiting.front();
        const size_t taken = std::min(count, front.bytes - connection.frontWritten);
        const auto from = connection.bytesFrom.find(front.origin);
        from->second -= taken;
        // Entries that reach zero go, so that bytesFrom stays as short as the list of senders with
        // bytes waiting.
        if (from->second == 0) {
            connection.bytesFrom.erase(from);
        }
        count -= taken;
        connection.frontWritten += taken;
        if (connection.frontWritten == front.bytes) {
            connection.waiting.pop_front();
            connection.frontWritten = 0;
        }
    }
    // Back under the limit the reader is no longer behind, and a later crossing starts a new
    // period.
    if (connection.out.size() < kPaceBytes) {
        connection.behindSinceNs = -1;
    }
}

void KelstoTestServer::State::WritePending() {
    // While stalled, messages only gather in out, where the limit in QueueText still applies to
    // them.
    if (fault == Fault::Stall) {
        return;
    }
    for (auto& [id, connection] : connections) {
        if (!connection.out.empty() && !connection.closing) {
            WriteTo(connection);
        }
    }
}

std::string KelstoTestServer::State::Text(const json& packet) {
    // Writes on a single line. Bytes that are not UTF-8 become replacement characters, where the
    // library's default would throw.
    return packet.dump(-1, ' ', false, json::error_handler_t::replace);
}

void KelstoTestServer::State::Queue(Connection& connection, const json& packet) {
    QueueText(connection, Text(packet));
}

void KelstoTestServer::State::QueueText(Connection& connection, const std::string& text, uint64_t origin,
                                        bool playerUpdate) {
    // The NUL marks the end of the message for the reader and is counted with its bytes.
    AppendOut(connection, text + '\0', origin, playerUpdate);
    // Marked and not dropped, since callers may be walking the map. The test of closing keeps the
    // line from being printed again for each further message.
    if (connection.out.size() > kMaxPendingBytes && !connection.closing) {
        std::fprintf(stderr, "kelsto test server: closing a connection that reads too slowly: %zu bytes wait for it\n",
                     connection.out.size());
        connection.closing = true;
    }
}

// Closes a connection and, if its client had joined, marks the client offline, settles the owner
// and tells the room. Example: 1, 2 and 3 are online and 1 is the owner. When 1 goes, 2 takes
// over; if the room has a state, 2 and 3 get it with ownerClientId 2, and then both get the new
// client list.
void KelstoTestServer::State::Drop(uint64_t id, bool reset) {
    const auto found = connections.find(id);
    if (found == connections.end()) {
        return;
    }
    // Moved out and erased before anything is queued, so that the messages below go only to those
    // who remain.
    const Connection gone = std::move(found->second);
    connections.erase(found);
    if (reset) {
        CloseWithReset(gone.fd);
    } else {
        ::close(gone.fd);
    }
    if (!gone.handshaken) {
        return;
    }
    // The room stays when its last client goes, with its client entries and team stores; Restart
    // is what clears the rooms.
    Room& room = rooms[gone.roomId];
    room.clients[gone.clientId].online = false;
    // Removed only while it names this connection; an entry for another one is left alone.
    const auto held = room.connectionOf.find(gone.clientId);
    if (held != room.connectionOf.end() && held->second == id) {
        room.connectionOf.erase(held);
    }
    const uint32_t owner = room.owner;
    ChooseOwner(room);
    if (owner != room.owner && room.roomState.is_object()) {
        room.roomState["ownerClientId"] = room.owner;
        const std::string text = Text({ { "type", "UPDATE_ROOM_STATE" }, { "state", room.roomState } });
        for (auto& [otherId, other] : connections) {
            if (other.handshaken && other.roomId == gone.roomId) {
                QueueText(other, text);
            }
        }
    }
    SendAllClientState(gone.roomId);
}

void KelstoTestServer::State::DropAll(bool reset) {
    while (!connections.empty()) {
        // Drop erases the first entry, so each round takes the new first one.
        Drop(connections.begin()->first, reset);
    }
}

// Makes room by forgetting the oldest packets, first the connection's own until the new one fits
// its share, then the oldest of all. A talkative client thus uses up its own share before it
// pushes out what others sent.
void KelstoTestServer::State::Record(uint64_t id, const std::string& text, std::optional<int64_t> sentNs) {
    // Looked up again at every step, because ForgetRecorded erases the whole entry along with its
    // last packet. That also ends the loop for a text larger than the share.
    for (auto own = recordedOf.find(id);
         own != recordedOf.end() && own->second.bytes + text.size() > kept.recordedPerConnection;
         own = recordedOf.find(id)) {
        ForgetRecorded(own->second.entries.front());
    }
    while (!recorded.empty() &&
           (recorded.size() >= kMaxRecorded || recordedBytes + text.size() > kept.recorded)) {
        ForgetRecorded(recorded.begin());
    }
    // A text over the share is not recorded, though its arrival delay below still is.
    if (text.size() <= kept.recordedPerConnection) {
        recorded.push_back({ id, text });
        recordedBytes += text.size();
        ConnectionRecords& own = recordedOf[id];
        own.entries.push_back(std::prev(recorded.end()));
        own.bytes += text.size();
    }
    // The delay is measured on the steady clock and not on the server's own, so the sender has to
    // stamp sentNs from the steady clock of the same machine. A packet that took 2'500'000 ns is
    // noted as 2500 microseconds. Once kMaxArrivals are held, more are ignored until
    // TakeArrivalDelays empties the list.
    if (sentNs && arrivalDelaysUs.size() < kMaxArrivals) {
        const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        arrivalDelaysUs.push_back((now - *sentNs) / 1000);
    }
}

// Each connection's packets are recorded in order, so its oldest is the front of its own list.
void KelstoTestServer::State::ForgetRecorded(std::list<Recorded>::iterator oldest) {
    // The packet must be its connection's first, because pop_front removes that one; the head of
    // recorded always is.
    const auto own = recordedOf.find(oldest->connection);
    own->second.entries.pop_front();
    own->second.bytes -= oldest->text.size();
    if (own->second.entries.empty()) {
        recordedOf.erase(own);
    }
    recordedBytes -= oldest->text.size();
    // Erased last, since the lines above still read its connection and its text.
    recorded.erase(oldest);
}

bool KelstoTestServer::State::RelayedAsText(uint64_t id, const std::string& text) {
    const std::optional<KelstoRelayHeader> header = KelstoRelayHeader_Read(text, kMaxMessageDepth);
    // A packet that already names a clientId goes to the full path, which replaces it with the
    // sender's own; adding one to the text would leave two.
    if (!header || header->hasClientId || kHandledTypes.count(header->type) != 0) {
        return false;
    }
    Record(id, text, header->sentNs);
    Connection& connection = connections[id];
    // Before its handshake a connection's packet is recorded but goes to nobody; it counts as
    // handled all the same.
    if (connection.handshaken) {
        RelayText(connection, KelstoRelayHeader_WithClientId(text, *header, connection.clientId),
                  header->targetTeamId, header->addToQueue, header->targetClientId, header->type == kPlayerUpdate);
    }
    return true;
}

// Tries the quick relay first, and otherwise parses the text, records it and acts on its type. A
// text that is no JSON object leaves no trace, not even in the record.
void KelstoTestServer::State::OnMessage(uint64_t id, const std::string& text) {
    if (RelayedAsText(id, text)) {
        return;
    }
    json packet;
    try {
        packet = ParseLimited(text);
    } catch (const std::exception&) {
        // What no client could read is not passed on.
        return;
    }
    if (!packet.is_object()) {
        return;
    }
    const auto sentNs = packet.find("sentNs");
    Record(id, text, sentNs != packet.end() && sentNs->is_number_integer() ? std::optional(sentNs->get<int64_t>())
                                                                        : std::nullopt);
    Connection& connection = connections[id];
    const std::string type = StringOr(packet, "type", "");
    if (type == "HANDSHAKE") {
        OnHandshake(id, connection, packet);
        return;
    }
    // Only a handshake means something before joining; other packets have been recorded by now but
    // have no effect.
    if (!connection.handshaken) {
        return;
    }
    Room& room = rooms[connection.roomId];
    // Set whatever the packet said, so that receivers see the id the server gave the sender.
    packet["clientId"] = connection.clientId;
    if (type == "UPDATE_CLIENT_STATE") {
        // A packet without an object as its state changes nothing here but is still relayed.
        if (packet.contains("state") && packet["state"].is_object()) {
            const size_t bytes = Text(packet["state"]).size();
            if (bytes > kMaxClientStateBytes) {
                TellNotPassedOn(connection, "its client state was " + std::to_string(bytes) + " bytes, of at most " +
                                                std::to_string(kMaxClientStateBytes));
                return;
            }
            ClientEntry& entry = room.clients[connection.clientId];
            entry.state = packet["state"];
            entry.teamId = StringOr(entry.state, "teamId", "default");
        }
        Relay(connection, std::move(packet));
    } else if (type == "UPDATE_ROOM_STATE") {
        // A room state from anyone but the owner is neither stored nor relayed.
        if (connection.clientId == room.owner && packet.contains("state") && packet["state"].is_object()) {
            if (!FitsReceivers(connection, Text(packet))) {
                return;
            }
            room.roomState = packet["state"];
            // Who owns the room is for the server to tell, so a value inside the client's state is
            // replaced.
            room.roomState["ownerClientId"] = room.owner;
            packet["state"] = room.roomState;
            // The owner's own record follows what it published, as everyone else's does.
            Queue(connection, packet);
            Relay(connection, std::move(packet));
        }
    } else if (type == "REQUEST_TEAM_STATE") {
        // An unknown team gets an empty store by this lookup, and the answer is then an empty
        // state and an empty queue.
        const TeamStore& team = room.teams[StringOr(packet, "targetTeamId", TeamOf(room, connection.clientId))];
        // Joined as text because each queued element is already a JSON string; two of them give
        // "[", the first, ",", the second and "]".
        std::string queue = "[";
        for (const std::string& queued : team.queue) {
            queue += queue.size() > 1 ? "," : "";
            queue += queued;
        }
        queue += "]";
        QueueText(connection,
                  "{\"queue\":" + queue + ",\"state\":" + Text(team.state) + ",\"type\":\"UPDATE_TEAM_STATE\"}");
    } else if (type == "UPDATE_TEAM_STATE") {
        OnTeamState(connection, room, std::move(packet));
    } else {
        Relay(connection, std::move(packet));
    }
}

// Joins the connection to a room: picks the client's id, stores its state, settles the owner,
// sends the joiner the room's state and then everyone the client list. A second handshake, or one
// without a string as its roomId, is ignored.
void KelstoTestServer::State::OnHandshake(uint64_t connectionId, Connection& connection, const json& packet) {
    if (connection.handshaken || !packet.contains("roomId") || !packet["roomId"].is_string()) {
        return;
    }
    const json clientState =
        packet.contains("clientState") && packet["clientState"].is_object() ? packet["clientState"] : json::object();
    if (const size_t bytes = Text(clientState).size(); bytes > kMaxClientStateBytes) {
        TellNotPassedOn(connection, "the handshake's client state was " + std::to_string(bytes) +
                                        " bytes, of at most " + std::to_string(kMaxClientStateBytes));
        connection.closing = true;
        return;
    }
    const std::string roomId = packet["roomId"].get<std::string>();
    Room& room = rooms[roomId];
    uint32_t wanted = 0;
    if (packet.contains("clientId") && packet["clientId"].is_number_unsigned()) {
        wanted = packet["clientId"].get<uint32_t>();
    }
    const auto held = room.clients.find(wanted);
    // A returning client gets its old id back unless somebody online holds it; 0 asks for a new
    // one. Example with nextClientId 6: asking for 5 while 5 is online gives 6 and raises
    // nextClientId to 7. With 5 offline it gives 5, and nextClientId stays 6.
    const bool free = wanted != 0 && (held == room.clients.end() || !held->second.online);
    const uint32_t id = free ? wanted : nextClientId;
    nextClientId = std::max(nextClientId, id + 1);

    // Done before the new entry is made, so that there is a place for it. It may erase the entry
    // held points to, so held must not be used from here on.
    ForgetOfflineClients(room);
    ClientEntry& entry = room.clients[id];
    entry.online = true;
    entry.state = clientState;
    entry.teamId = StringOr(entry.state, "teamId", "default");
    connection.handshaken = true;
    connection.clientId = id;
    connection.roomId = roomId;
    room.connectionOf[id] = connectionId;

    ChooseOwner(room);
    // The joiner is the owner when nobody else is online, and its state then replaces what the
    // room kept from before. A state over half of kMaxRelayedBytes is passed over.
    if (id == room.owner && packet.contains("roomState") && packet["roomState"].is_object() &&
        Text(packet["roomState"]).size() <= kMaxRelayedBytes / 2) {
        room.roomState = packet["roomState"];
    }
    if (room.roomState.is_object()) {
        room.roomState["ownerClientId"] = room.owner;
        Queue(connection, { { "type", "UPDATE_ROOM_STATE" }, { "state", room.roomState } });
    }
    SendAllClientState(roomId);
}

// Stores a team's state and passes the packet to the team's online members in the room, including
// the sender when it belongs to that team.
void KelstoTestServer::State::OnTeamState(Connection& connection, const Room& room, json packet) {
    const std::string teamId = StringOr(packet, "targetTeamId", TeamOf(room, connection.clientId));
    const std::string text = Text(packet);
    if (!FitsReceivers(connection, text)) {
        return;
    }
    TeamStore& team = rooms[connection.roomId].teams[teamId];
    // An empty state together with an empty queue resets the team. Any other object only replaces
    // the state, and the queued packets stay.
    const bool clearing = packet.contains("state") && packet["state"] == json::object() && packet.contains("queue") &&
                          packet["queue"] == json::array();
    if (clearing) {
        keptTeamBytes -= team.stateBytes + team.queueBytes;
        team = TeamStore {};
    } else if (packet.contains("state") && packet["state"].is_object()) {
        const size_t bytes = Text(packet["state"]).size();
        // KeepAnyTeamState lifts this limit alone; FitsReceivers above still applies.
        if (bytes > kMaxTeamStateBytes && fault != Fault::KeepAnyTeamState) {
            TellNotPassedOn(connection, "its team state was " + std::to_string(bytes) + " bytes, of at most " +
                                            std::to_string(kMaxTeamStateBytes));
            return;
        }
        // The old state leaves the sum before room is made, or both would count at once. With 1000
        // bytes kept, an old state of 300 and a new one of 200, room is needed for 700 + 200 = 900
        // and not for 1200.
        keptTeamBytes -= team.stateBytes;
        team.state = json::object();
        team.stateBytes = 0;
        MakeRoomForTeamBytes(bytes);
        team.state = packet["state"];
        team.stateBytes = bytes;
        keptTeamBytes += bytes;
    }
    for (auto& [id, other] : connections) {
        if (other.handshaken && other.roomId == connection.roomId && TeamOf(room, other.clientId) == teamId) {
            QueueText(other, text, connection.id);
        }
    }
}

// Takes the routing fields from the parsed packet, so that the full path and the quick one meet in
// RelayText.
void KelstoTestServer::State::Relay(Connection& from, json packet) {
    const auto target = packet.find("targetClientId");
    RelayText(from, Text(packet), StringOr(packet, "targetTeamId", ""),
              packet.contains("addToQueue") && packet["addToQueue"] == true,
              target != packet.end() && target->is_number_unsigned() ? std::optional(target->get<uint32_t>())
                                                                      : std::nullopt,
              StringOr(packet, "type", "") == kPlayerUpdate);
}

// Sends the text to one named client, or else to a team, or else to the whole room; in the last
// two cases the sender is left out. Queueing is separate: with addToQueue the text is kept for the
// target team, or for the sender's own when none is named, even if it goes to a single client.
void KelstoTestServer::State::RelayText(Connection& from, const std::string& text, const std::string& targetTeam,
                                        bool addToQueue, std::optional<uint32_t> targetClientId,
                                        bool playerUpdate) {
    if (!FitsReceivers(from, text)) {
        return;
    }
    Room& room = rooms[from.roomId];
    if (addToQueue) {
        KeepInQueue(room.teams[targetTeam.empty() ? TeamOf(room, from.clientId) : targetTeam], text);
    }
    if (targetClientId) {
        // A target that is unknown or offline gets nothing, and the packet does not go to the room
        // instead.
        if (Connection* target = ConnectionOf(from.roomId, *targetClientId)) {
            QueueText(*target, text, from.id, playerUpdate);
        }
        return;
    }
    const std::string roomId = from.roomId;
    const uint32_t sender = from.clientId;
    const uint64_t origin = from.id;
    for (auto& [id, other] : connections) {
        if (!other.handshaken || other.roomId != roomId || other.clientId == sender) {
            continue;
        }
        if (!targetTeam.empty() && TeamOf(room, other.clientId) != targetTeam) {
            continue;
        }
        QueueText(other, text, origin, playerUpdate);
    }
}

void KelstoTestServer::State::KeepInQueue(TeamStore& team, const std::string& text) {
    // Stored and measured as the JSON string it will be in the answer: {"a":1} has 7 bytes, and
    // with two quotes around it and two escapes inside it takes 11.
    std::string element = json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    if (element.size() > kMaxQueuedBytes) {
        std::fprintf(stderr, "kelsto test server: not queueing a packet of %zu bytes, over the queue's %zu\n",
                     text.size(), kMaxQueuedBytes);
        return;
    }
    // The oldest go first. An element that passed the test above finds room at the latest when the
    // queue is empty.
    while (!team.queue.empty() &&
           (team.queue.size() >= kMaxQueuedPackets || team.queueBytes + element.size() > kMaxQueuedBytes)) {
        team.queueBytes -= team.queue.front().size();
        keptTeamBytes -= team.queue.front().size();
        team.queue.pop_front();
    }
    // May take packets from this same queue when its team is the largest.
    MakeRoomForTeamBytes(element.size());
    team.queueBytes += element.size();
    keptTeamBytes += element.size();
    team.queue.push_back(std::move(element));
}

// Frees bytes in small steps from whichever team holds the most: its oldest queued packet, or its
// state once the queue is empty. The largest is looked for anew each round, so the loss moves on
// when another team overtakes it. The wanted bytes are not in keptTeamBytes yet; the caller adds
// them afterwards.
void KelstoTestServer::State::MakeRoomForTeamBytes(size_t bytes) {
    if (keptTeamBytes + bytes > kept.teams) {
        std::fprintf(stderr, "kelsto test server: %zu bytes of team states and queues are kept, the most it keeps; "
                             "the largest team's oldest go\n",
                     keptTeamBytes);
    }
    while (keptTeamBytes + bytes > kept.teams) {
        TeamStore* largest = nullptr;
        for (auto& [roomId, room] : rooms) {
            for (auto& [teamId, team] : room.teams) {
                if (largest == nullptr || team.stateBytes + team.queueBytes > largest->stateBytes + largest->queueBytes) {
                    largest = &team;
                }
            }
        }
        // Nothing is left to free: the new bytes alone exceed kept.teams, and the caller stores
        // them nonetheless.
        if (largest == nullptr || largest->stateBytes + largest->queueBytes == 0) {
            return;
        }
        if (!largest->queue.empty()) {
            largest->queueBytes -= largest->queue.front().size();
            keptTeamBytes -= largest->queue.front().size();
            largest->queue.pop_front();
        } else {
            keptTeamBytes -= largest->stateBytes;
            largest->state = json::object();
            largest->stateBytes = 0;
        }
    }
}

// Builds a separate list for each receiver, since "self" marks only the receiver's own entry.
// Offline clients are listed too.
void KelstoTestServer::State::SendAllClientState(const std::string& roomId) {
    const Room& room = rooms[roomId];
    for (auto& [id, connection] : connections) {
        if (!connection.handshaken || connection.roomId != roomId) {
            continue;
        }
        json entries = json::array();
        for (const auto& [clientId, entry] : room.clients) {
            json state = entry.state;
            // Written over the copy, so that a clientId or online value inside the client's own
            // state does not show.
            state["clientId"] = clientId;
            state["online"] = entry.online;
            if (clientId == connection.clientId) {
                state["self"] = true;
            }
            entries.push_back(std::move(state));
        }
        Queue(connection, { { "type", "ALL_CLIENT_STATE" }, { "state", std::move(entries) } });
    }
}

// An owner who is online keeps the role; otherwise the lowest online id takes it, as the map is
// sorted. Example: owner 1 leaves 2 and 4 behind, so 2 takes over and stays owner when 1 comes
// back. With nobody online the owner is 0.
void KelstoTestServer::State::ChooseOwner(Room& room) {
    const auto owner = room.clients.find(room.owner);
    if (owner != room.clients.end() && owner->second.online) {
        return;
    }
    room.owner = 0;
    for (const auto& [id, entry] : room.clients) {
        if (entry.online) {
            room.owner = id;
            return;
        }
    }
}

// Goes through the ids from the lowest and stops once the room is under kMaxRoomClients. Online
// clients are never removed, so a room full of them stays at its size.
void KelstoTestServer::State::ForgetOfflineClients(Room& room) {
    for (auto it = room.clients.begin(); it != room.clients.end() && room.clients.size() >= kMaxRoomClients;) {
        it = it->second.online ? std::next(it) : room.clients.erase(it);
    }
}

// Gives nullptr for a client that is not online. The pointer is good only until that connection is
// dropped.
Connection* KelstoTestServer::State::ConnectionOf(const std::string& roomId, uint32_t clientId) {
    const auto room = rooms.find(roomId);
    if (room == rooms.end()) {
        return nullptr;
    }
    const auto held = room->second.connectionOf.find(clientId);
    if (held == room->second.connectionOf.end()) {
        return nullptr;
    }
    const auto connection = connections.find(held->second);
    return connection != connections.end() ? &connection->second : nullptr;
}

std::string KelstoTestServer::State::TeamOf(const Room& room, uint32_t clientId) const {
    const auto found = room.clients.find(clientId);
    return found != room.clients.end() ? found->second.teamId : "default";
}

KelstoTestServer::KelstoTestServer(std::shared_ptr<HostOs::Clock> clock)
    : KelstoTestServer(std::move(clock), KeptBytes {}) {}

KelstoTestServer::KelstoTestServer(std::shared_ptr<HostOs::Clock> clock, KeptBytes kept)
    : mState(std::make_unique<State>()) {
    mState->clock = std::move(clock);
    mState->kept = kept;
}

KelstoTestServer::~KelstoTestServer() {
    // Destroying a std::thread that has not been joined ends the program, so the loop is stopped
    // first.
    Stop();
}

// The pipe comes before the thread because the loop polls it from its first turn. Until the thread
// starts, the state can be used here without a call. A failure leaves no thread behind, so a Stop
// after it does nothing.
bool KelstoTestServer::Start(uint16_t port) {
    mState->stopping = false;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    mState->wakeRead = pipeEnds[0];
    mState->wakeWrite = pipeEnds[1];
    if (!mState->Listen(port)) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    mPort = mState->port;
    // The plain pointer stays good because Stop joins the thread before mState is destroyed.
    mState->thread = std::thread([state = mState.get()] { state->Loop(); });
    return true;
}

void KelstoTestServer::Stop() {
    // Without a running thread there is nothing to stop, so the destructor can follow an explicit
    // Stop.
    if (!mState->thread.joinable()) {
        return;
    }
    Call([](State& state) {
        if (state.listener >= 0) {
            ::close(state.listener);
            state.listener = -1;
        }
        state.DropAll(false);
    });
    {
        std::lock_guard<std::mutex> lock(mState->mutex);
        mState->stopping = true;
    }
    // Ends the poll at once; otherwise the thread would see stopping only when its sleep runs out.
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(mState->wakeWrite, &wake, 1);
    // The pipe is closed only after the thread that polls it has ended.
    mState->thread.join();
    ::close(mState->wakeRead);
    ::close(mState->wakeWrite);
}

// Runs operation on the server thread and returns once it is done, so callers can let it capture
// their locals by reference. It needs a running loop and must not be used from within an
// operation: in both cases nobody would serve the ticket and the wait would not end.
void KelstoTestServer::Call(const std::function<void(State&)>& operation) {
    std::unique_lock<std::mutex> lock(mState->mutex);
    mState->calls.push_back(operation);
    // Example: after 4 calls, two threads get the tickets 5 and 6. Calls run in the order they
    // were posted, so a callsRun of 6 serves both.
    const uint64_t ticket = ++mState->callsPosted;
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(mState->wakeWrite, &wake, 1);
    // Waiting releases the mutex, which the loop needs to take the call.
    mState->done.wait(lock, [&] { return mState->callsRun >= ticket; });
}

void KelstoTestServer::SetFault(Fault fault) {
    Call([fault](State& state) {
        state.fault = fault;
        // What gathered during a stall is written within this call, as far as the kernel takes it,
        // and not only in the loop's next turn.
        if (fault != Fault::Stall) {
            for (auto& [id, connection] : state.connections) {
                state.WriteTo(connection);
            }
        }
    });
}

void KelstoTestServer::CloseClient(const std::string& roomId, uint32_t clientId) {
    Call([&roomId, clientId](State& state) {
        for (const auto& [id, connection] : state.connections) {
            if (connection.handshaken && connection.roomId == roomId && connection.clientId == clientId) {
                // The walk has to end here, since Drop erases the entry it stands on.
                state.Drop(id, false);
                return;
            }
        }
    });
}

void KelstoTestServer::CloseAll() {
    Call([](State& state) { state.DropAll(false); });
}

void KelstoTestServer::ResetAll() {
    Call([](State& state) { state.DropAll(true); });
}

// Acts like a server that ended and came back on its port: connections, rooms and team bytes are
// gone, while the fault, the counters, the recorded packets and the next ids stay.
bool KelstoTestServer::Restart() {
    bool listening = false;
    Call([&listening](State& state) {
        // The listener goes first, so that no client gets in before the rest closes.
        ::close(state.listener);
        state.listener = -1;
        state.DropAll(false);
        state.rooms.clear();
        state.keptTeamBytes = 0;
        listening = state.Listen(state.port);
    });
    return listening;
}

// Adds no NUL, so a test can send part of a message or several at once. The bytes line up behind
// whatever out already holds, and calling WriteTo directly sends them even under Stall.
void KelstoTestServer::SendRaw(const std::string& bytes) {
    Call([&bytes](State& state) {
        for (auto& [id, connection] : state.connections) {
            state.AppendOut(connection, bytes, 0, false);
            state.WriteTo(connection);
        }
    });
}

// Like the getters below, it reads on the server thread, so the number also covers the calls
// posted before it.
uint64_t KelstoTestServer::AcceptedCount() {
    uint64_t count = 0;
    Call([&count](State& state) { count = state.accepted; });
    return count;
}

size_t KelstoTestServer::OpenConnections() {
    size_t count = 0;
    Call([&count](State& state) { count = state.connections.size(); });
    return count;
}

size_t KelstoTestServer::MostPendingBytes() {
    size_t most = 0;
    Call([&most](State& state) {
        for (const auto& [id, connection] : state.connections) {
            most = std::max(most, connection.out.size());
        }
    });
    return most;
}

size_t KelstoTestServer::OnlineClients(const std::string& roomId) {
    size_t count = 0;
    Call([&](State& state) {
        // Looked up with find, as indexing would create the room just by asking.
        const auto room = state.rooms.find(roomId);
        if (room == state.rooms.end()) {
            return;
        }
        for (const auto& [id, entry] : room->second.clients) {
            count += entry.online ? 1 : 0;
        }
    });
    return count;
}

uint64_t KelstoTestServer::BytesRead() {
    uint64_t count = 0;
    Call([&count](State& state) { count = state.bytesRead; });
    return count;
}

std::vector<int64_t> KelstoTestServer::TakeArrivalDelays() {
    std::vector<int64_t> delays;
    // The swap leaves the server an empty list, so each delay is handed out once.
    Call([&delays](State& state) { delays.swap(state.arrivalDelaysUs); });
    return delays;
}

size_t KelstoTestServer::UnreadBytes() {
    size_t count = 0;
    Call([&count](State& state) {
        for (const auto& [id, connection] : state.connections) {
            int waiting = 0;
            // FIONREAD tells what the kernel has received and the server has not yet read, which
            // grows for a stalled or paced connection. Bytes already read into the connection's
            // input are not counted.
            if (::ioctl(connection.fd, FIONREAD, &waiting) == 0 && waiting > 0) {
                count += static_cast<size_t>(waiting);
            }
        }
    });
    return count;
}

uint64_t KelstoTestServer::BytesWritten() {
    uint64_t count = 0;
    Call([&count](State& state) { count = state.bytesWritten; });
    return count;
}

size_t KelstoTestServer::RecordedBytes() {
    size_t bytes = 0;
    Call([&bytes](State& state) { bytes = state.recordedBytes; });
    return bytes;
}

size_t KelstoTestServer::KeptTeamBytes() {
    size_t bytes = 0;
    Call([&bytes](State& state) { bytes = state.keptTeamBytes; });
    return bytes;
}

std::vector<nlohmann::json> KelstoTestServer::Received() {
    // Only the copying runs on the server thread; the texts are parsed on the caller's, so a long
    // record does not hold up the loop.
    std::vector<std::string> texts;
    Call([&texts](State& state) {
        for (const Recorded& entry : state.recorded) {
            texts.push_back(entry.text);
        }
    });
    std::vector<nlohmann::json> packets;
    packets.reserve(texts.size());
    for (const std::string& text : texts) {
        packets.push_back(ParseLimited(text)); // parsed once already: it cannot throw now
    }
    return packets;
}

} // namespace qztest
