/*
 * One background thread relays bytes between client sockets and the server's port, spending token
 * buckets that the supplied clock fills. Start opens the listener before it launches Run, which
 * repeats Pass under mMutex: fill the buckets, accept, then carry each connection up and down and
 * drop it once it failed or finished. The calls that set rates, cut or query take the same mutex,
 * so they see the state between two passes. Watch has to come before the message is read, since
 * the search is made as bytes come in.
 */
#include "support/ThrottledLink.h"
#include "support/LoopbackAddress.h"
#include "support/SocketEnds.h"
#include "support/WaitUntil.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace qztest {

namespace {

// The longest the thread sleeps between passes when no socket wakes it.
constexpr int kSliceMs = 1;
// The most one pass reads of one direction.
constexpr size_t kChunkBytes = 16 * 1024;
// What the bucket holds, in seconds of its rate.
constexpr double kBucketSeconds = 0.1;

void SmallBuffers(int fd) {
    const int bytes = ThrottledLink::kSystemBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes));
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof(bytes));
    // Without this, TCP may hold a small piece back until earlier data is acknowledged, a delay
    // that the rate did not ask for.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

} // namespace

// One direction of a connection: bytes read and not yet written, and its end.
struct ThrottledLink::Direction {
    // Holds at most one chunk. Nothing more is read until it has been sent, so a receiver that is
    // slow to take bytes holds the sender back too.
    std::string pending;
    // The end of what was carried, where a watched text may begin.
    std::string tail;
    bool ended = false;   // the source closed its writing half
    bool shutDown = false; // the end was carried on
};

// Owns two sockets but does not close them itself: whoever drops a connection from mConnections
// closes or resets both first.
struct ThrottledLink::Connection {
    int client = -1;
    int server = -1;
    Direction up;
    Direction down;
    bool failed = false;
};

ThrottledLink::ThrottledLink(uint16_t serverPort, std::shared_ptr<HostOs::Clock> clock)
    : mServerPort(serverPort), mClock(std::move(clock)) {}

ThrottledLink::~ThrottledLink() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Run checks this flag before each pass, so the thread ends after the slice it is in.
        mStopping = true;
    }
    // Not joinable when Start was not called or could not listen. The join precedes the closes
    // because the thread uses these sockets until it ends.
    if (mThread.joinable()) {
        mThread.join();
    }
    for (const auto& connection : mConnections) {
        ::close(connection->client);
        ::close(connection->server);
    }
    if (mListener >= 0) {
        ::close(mListener);
    }
}

bool ThrottledLink::Listen() {
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(mListener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    // Taken on by every connection accepted.
    SmallBuffers(mListener);
    // Port 0 lets the system pick a free one; getsockname then writes the chosen port back into
    // address.
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof(address);
    if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(mListener, 16) != 0 ||
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "throttled link: cannot listen: %s\n", std::strerror(errno));
        ::close(mListener);
        // Keeps the destructor from closing the same descriptor again.
        mListener = -1;
        return false;
    }
    // AcceptNew calls accept until it fails, which would block the pass on a blocking listener.
    SetNonBlocking(mListener);
    mPort = ntohs(address.sin_port);
    return true;
}

bool ThrottledLink::Start() {
    if (!Listen()) {
        return false;
    }
    // Set before the thread exists, so the first pass counts time from here and not from zero.
    mLastNs = mClock->NowNs();
    mThread = std::thread([this] { Run(); });
    return true;
}

void ThrottledLink::SetRates(uint64_t upload, uint64_t download) {
    std::lock_guard<std::mutex> lock(mMutex);
    mUploadRate = upload;
    mDownloadRate = download;
    // Both buckets start empty, so tokens saved at the old rate cannot be spent at the new one.
    mUpTokens = 0;
    mDownTokens = 0;
}

void ThrottledLink::Cut() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& connection : mConnections) {
        CloseWithReset(connection->client);
        CloseWithReset(connection->server);
    }
    // Bytes still pending go with their connections, while the carried totals stay as they are.
    mConnections.clear();
    mCut = true;
}

void ThrottledLink::Restore() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Lets new connections through again; those that were cut stay gone, and clients have to
    // connect anew.
    mCut = false;
}

uint64_t ThrottledLink::Uploaded() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mUploaded;
}

uint64_t ThrottledLink::Downloaded() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mDownloaded;
}

// Adds what the system holds unread at the client ends to what the link has read but not yet sent
// on.
size_t ThrottledLink::WaitingUpload() {
    std::lock_guard<std::mutex> lock(mMutex);
    size_t waiting = 0;
    for (const auto& connection : mConnections) {
        int unread = 0;
        if (::ioctl(connection->client, FIONREAD, &unread) == 0 && unread > 0) {
            waiting += static_cast<size_t>(unread);
        }
        waiting += connection->up.pending.size();
    }
    return waiting;
}

bool ThrottledLink::UploadSpent() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Carry reads whole bytes, so a rest such as 0.7 tokens allows nothing and counts as spent.
    return mUploadRate == kUnlimited || mUpTokens < 1.0;
}

bool ThrottledLink::HoldsUpload(const std::string& text) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& connection : mConnections) {
        std::string waiting(kChunkBytes * 4, '\0');
        // Peeking leaves the bytes in the socket for Carry. They are joined to the pending ones,
        // which came first, so a text split between the two is still found.
        const ssize_t count = ::recv(connection->client, waiting.data(), waiting.size(), MSG_PEEK | MSG_DONTWAIT);
        waiting.resize(count > 0 ? static_cast<size_t>(count) : 0);
        if ((connection->up.pending + waiting).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void ThrottledLink::Watch(const std::string& text) {
    std::lock_guard<std::mutex> lock(mMutex);
    // emplace leaves an existing entry alone, so watching a text again keeps the time already
    // noted.
    mWatched.emplace(text, Watched {});
}

int64_t ThrottledLink::CarriedAt(const std::string& text) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mWatched.find(text);
    return found != mWatched.end() ? found->second.carriedAt : -1;
}

// Searches the kept tail plus the new bytes, so a text may arrive in pieces. With "abc" watched, a
// read of "ab" leaves the tail "ab"; a next read of "c" and a NUL finds the text at 0 and the NUL
// at 3, and the time is noted.
void ThrottledLink::LookForWatched(Direction& way, const std::string& read) {
    const std::string seen = way.tail + read;
    size_t longest = 0;
    for (auto& [text, watched] : mWatched) {
        longest = std::max(longest, text.size());
        if (watched.carriedAt >= 0) {
            continue;
        }
        // Where the message's end may lie: after the text, or anywhere in what was read.
        size_t from = seen.size() - read.size();
        if (!watched.found) {
            const size_t at = seen.find(text);
            watched.found = at != std::string::npos;
            from = at + text.size();
        }
        if (watched.found && seen.find('\0', from) != std::string::npos) {
            // The clock reading from the start of this pass. It is taken when the bytes are read,
            // before they are sent to the server.
            watched.carriedAt = mLastNs;
        }
    }
    // As many bytes as the longest watched text are enough to complete one that began in an
    // earlier read.
    way.tail = seen.substr(seen.size() - std::min(seen.size(), longest));
}

// Waits on the pass counter, giving up the mutex meanwhile so that the thread can work. It does
// not move the clock: a case that wants more bytes carried moves the clock first.
bool ThrottledLink::Settle() {
    std::unique_lock<std::mutex> lock(mMutex);
    // The pass under way may have begun before the call: the one after it is whole.
    const uint64_t until = mPasses + 2;
    return mPassed.wait_for(lock, kHangGuard, [&] { return mPasses >= until || mStopping; });
}

void ThrottledLink::Run() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mStopping) {
                return;
            }
            Pass();
            mPasses++;
        }
        mPassed.notify_all();
        // The descriptors are copied under the lock and polled without it, so callers need not
        // wait out the slice. The results are not looked at; the poll merely ends the sleep early.
        std::vector<pollfd> entries;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            entries.push_back({ mListener, POLLIN, 0 });
            for (const auto& connection : mConnections) {
                entries.push_back({ connection->client, POLLIN, 0 });
                entries.push_back({ connection->server, POLLIN, 0 });
            }
        }
        // A short slice: the tokens come with the clock, which moves without a wake.
        ::poll(entries.data(), entries.size(), kSliceMs);
    }
}

void ThrottledLink::Pass() {
    const int64_t now = mClock->NowNs();
    // A clock that went backwards counts as no time passed. At 100000 bytes a second, 1 ms adds
    // 100 tokens, while a jump of a whole second fills the bucket to its cap of 10000, not to
    // 100000.
    const double seconds = static_cast<double>(std::max<int64_t>(now - mLastNs, 0)) / 1e9;
    mLastNs = now;
    for (auto [tokens, rate] : { std::pair<double*, uint64_t> { &mUpTokens, mUploadRate },
                                 std::pair<double*, uint64_t> { &mDownTokens, mDownloadRate } }) {
        if (rate != kUnlimited) {
            *tokens = std::min(static_cast<double>(rate) * kBucketSeconds, *tokens + static_cast<double>(rate) * seconds);
        }
    }
    AcceptNew();
    for (auto at = mConnections.begin(); at != mConnections.end();) {
        Connection& connection = **at;
        // When the upload fails, the download is not tried, as the connection is dropped in either
        // case.
        const bool carried = Carry(connection.up, connection.client, connection.server, true) &&
                             Carry(connection.down, connection.server, connection.client, false);
        const bool done = connection.up.shutDown && connection.down.shutDown;
        if (!carried || done) {
            // A failed end is reset at the other; a finished connection closes in order.
            if (done) {
                ::close(connection.client);
                ::close(connection.server);
            } else {
                CloseWithReset(connection.client);
                CloseWithReset(connection.server);
            }
            at = mConnections.erase(at);
        } else {
            ++at;
        }
    }
}

// Takes all connections that wait, until accept has no more to give, and pairs each with a new one
// to the server.
void ThrottledLink::AcceptNew() {
    for (;;) {
        const int client = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            return;
        }
        if (mCut) {
            CloseWithReset(client);
            continue;
        }
        // Still blocking here, so that connect returns with a final result; it becomes
        // non-blocking afterwards for the passes.
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        SmallBuffers(server);
        const sockaddr_in address = LoopbackAddress(mServerPort);
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(server);
            CloseWithReset(client);
            continue;
        }
        SetNonBlocking(server);
        auto connection = std::make_unique<Connection>();
        connection->client = client;
        connection->server = server;
        mConnections.push_back(std::move(connection));
    }
}

bool ThrottledLink::Carry(Direction& way, int from, int to, bool upload) {
    double& tokens = upload ? mUpTokens : mDownTokens;
    const uint64_t rate = upload ? mUploadRate : mDownloadRate;
    uint64_t& carried = upload ? mUploaded : mDownloaded;
    if (way.pending.empty() && !way.ended) {
        size_t allowed = kChunkBytes;
        if (rate != kUnlimited) {
            // Rounds down to whole bytes: 300.9 tokens allow 300, and 0.7 allow none.
            allowed = std::min(allowed, static_cast<size_t>(std::max(tokens, 0.0)));
        }
        // A read of zero bytes would return 0 and look like the end of the stream. At a rate of 0
        // the end is therefore not noticed either.
        if (allowed > 0) {
            char block[kChunkBytes];
            const ssize_t count = ::recv(from, block, allowed, MSG_DONTWAIT);
            if (count > 0) {
                way.pending.assign(block, static_cast<size_t>(count));
                if (upload && !mWatched.empty()) {
                    LookForWatched(way, way.pending);
                }
                // Counted on reading, so the total may include bytes that are still pending.
                carried += static_cast<uint64_t>(count);
                if (rate != kUnlimited) {
                    tokens -= static_cast<double>(count);
                }
            } else if (count == 0) {
                way.ended = true;
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return false;
            }
        }
    }
    while (!way.pending.empty()) {
        const ssize_t count = ::send(to, way.pending.data(), way.pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count > 0) {
            way.pending.erase(0, static_cast<size_t>(count));
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        // The receiver's buffer is full or the call was interrupted; the rest stays pending for
        // the next pass.
        break;
    }
    // The half-close waits until the last pending byte is sent, or the receiver would lose the end
    // of the stream.
    if (way.ended && way.pending.empty() && !way.shutDown) {
        ::shutdown(to, SHUT_WR);
        way.shutDown = true;
    }
    return true;
}

} // namespace qztest
