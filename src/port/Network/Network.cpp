/*
 * Keeps a connection to the room server up on two threads, from Enable until Disable. The receive
 * thread looks up the host, connects, reads, and passes parsed messages to OnIncomingJson; after a
 * loss it closes the socket and starts again. The write thread sleeps until WakeSender, then sends
 * queued packets, but only once the connection is writable and MarkJoined was called. The writer
 * never closes the socket: it sets mWriteFailed and wakes the reader, which does. mSendMutex
 * guards the socket against a close during a write, and mWriterMutex lets the reader wait for the
 * writer to finish.
 */
#include "Network.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace {

constexpr int64_t kNsPerMs = 1'000'000;

// Names under the reserved ".invalid" domain exist nowhere: they are refused here, as a
// resolver should, without a query leaving the machine.
bool IsUnderInvalid(std::string name) {
    // A full name may end in a dot, so "Room.Invalid." is compared as "room.invalid".
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::string_view kInvalid = "invalid";
    // The dot before the suffix is required: "room.invalid" is refused, "myinvalid" goes on to the
    // resolver.
    return name == kInvalid || (name.ends_with(kInvalid) && name.size() > kInvalid.size() &&
                                name[name.size() - kInvalid.size() - 1] == '.');
}

bool ResolveWithTheSystem(const std::string& host, uint16_t port, NetAddress& out, std::string& error) {
    if (IsUnderInvalid(host)) {
        error = "Couldn't resolve hostname " + host + ": the name lies under the reserved .invalid domain";
        return false;
    }
    return NetSocket_Resolve(host, port, out, error);
}

} // namespace

Network::Network(std::shared_ptr<HostOs::Clock> clock) : mClock(std::move(clock)), mResolve(ResolveWithTheSystem) {}

Network::~Network() {
    Disable();
}

// Ignored while enabled, because the receive thread reads mResolve without a lock.
void Network::UseResolver(Resolver resolver) {
    if (!mEnabled.load()) {
        mResolve = std::move(resolver);
    }
}

// All state is set before the threads start, and mEnabled with it, since both loops end as soon as
// they find it false.
void Network::Enable(const char* host, uint16_t port) {
    if (mEnabled.load()) {
        return;
    }
    mHost = host != nullptr ? host : "";
    mPort = port;
    mHaveAddress = false;
    mLookupFailures = 0;
    mUnansweredAttempts = 0;
    mEnabled.store(true);
    mReceiveThread = std::thread([this] { ReceiveFromServer(); });
    mWriteThread = std::thread([this] { WriteToServer(); });
}

// Must not run on either network thread, because it joins both. Each place a thread can sleep gets
// its own wake-up: the pauses, the socket wait, the writer's wait and the host lookup.
void Network::Disable() {
    if (!mEnabled.load()) {
        return;
    }
    {
        // Held so that the change cannot fall between a thread's test of mEnabled and its wait,
        // where the notification would be missed.
        std::lock_guard<std::mutex> lock(mWakeMutex);
        mEnabled.store(false);
    }
    mWake.notify_all();
    mSocket.Wake();
    WakeSender();
    mLookup.Interrupt();
    mReceiveThread.join();
    mWriteThread.join();
}

void Network::OnIncomingData(const uint8_t*, size_t) {}

// The flag remembers the wish, so a wake that comes while the writer is busy is not lost.
void Network::WakeSender() {
    {
        std::lock_guard<std::mutex> lock(mWriterWakeMutex);
        mSendWanted = true;
    }
    mWriterWake.notify_all();
}

// Packets queued before this stay in the queue; the wake lets them go out now.
void Network::MarkJoined() {
    mJoined.store(true);
    WakeSender();
}

// Only asks for the end: the receive thread sees the flag, lingers and closes. Taking and
// releasing mWakeMutex before the notification keeps a wait that has just tested the flag from
// missing it.
void Network::EndConnection() {
    mEndRequested.store(true);
    mSocket.Wake();
    { std::lock_guard<std::mutex> lock(mWakeMutex); }
    mWake.notify_all();
}

bool Network::KeepWaiting(int64_t deadlineNs) {
    return mEnabled.load() && mClock->NowNs() < deadlineNs;
}

// One round is connect, read until the end, stop the writer, close, tell OnDisconnected. The hooks
// called here run on the receive thread.
void Network::ReceiveFromServer() {
    mFailures = 0;
    while (mEnabled.load()) {
        while (!mConnected.load() && mEnabled.load()) {
            SPDLOG_TRACE("[Network] Attempting to make connection to server...");
            if (TryConnect()) {
                mFramer.Clear();
                // Cleared before mWritable is set, so that a join from the last connection cannot
                // let the writer start on this one.
                mJoined.store(false);
                SPDLOG_INFO("[Network] Connection to server established!");
                OnConnected();
                mWritable.store(true);
                WakeSender();
                break;
            }
            PauseAfterFailure();
        }
        if (!mConnected.load()) {
            continue;
        }
        const ReadEnd end = ReadUntilLost();
        // Comes before the linger and the close: the queue's writer must be out of the socket when
        // its writing half ends.
        StopWriting();
        if (end == ReadEnd::Ended) {
            Linger();
        }
        CloseConnection();
        OnDisconnected();
        SPDLOG_INFO("[Network] Ending receiving thread...");
        // A connection that got as far as joining resets the pause, so the first retry after it
        // comes at once.
        if (mJoined) {
            mFailures = 0;
        } else {
            // A server that lets the client in and closes at once (a full room) is not
            // asked again and again.
            PauseAfterFailure();
        }
    }
}

// The address is looked up once and kept until the next Enable. A failed lookup is tried again
// with each connection attempt.
bool Network::HaveAddress() {
    if (mHaveAddress) {
        return true;
    }
    mLookup.Begin(mResolve, mHost, mPort);
    // Comes back without an answer when Disable interrupts it, so shutting down need not wait for
    // a slow resolver.
    std::optional<HostLookup::Answer> answer = mLookup.Wait([this] { return !mEnabled.load(); });
    if (!answer.has_value()) {
        SPDLOG_INFO("[Network] Disabled while looking up the room server's host; the lookup is let go");
        return false;
    }
    mHaveAddress = answer->found;
    if (mHaveAddress) {
        mServerAddress = answer->address;
        OnHostLookup("");
        return true;
    }
    std::string error = std::move(answer->error);
    if (error.empty()) {
        error = "Couldn't resolve hostname " + mHost;
    }
    // Only the first failure is logged as an error; the retries would fill the log.
    if (mLookupFailures++ == 0) {
        SPDLOG_ERROR("[Network] SDLNet_ResolveHost: {}", error);
    } else {
        SPDLOG_DEBUG("[Network] The room server's host is still not found: {}", error);
    }
    OnHostLookup(error);
    return false;
}

bool Network::TryConnect() {
    if (!HaveAddress()) {
        return false;
    }
    const int64_t deadline = mClock->NowNs() + kConnectTimeoutMs * kNsPerMs;
    if (!mSocket.Connect(mServerAddress, kPollMs, [&] { return KeepWaiting(deadline); })) {
        SPDLOG_TRACE("[Network] Connection attempt failed: {}", mSocket.LastError());
        if (mEnabled.load()) {
            const bool timedOut = mClock->NowNs() >= deadline;
            // Timeouts count up one by one, while a quick failure such as a refusal jumps straight
            // to the limit and is told at once.
            mUnansweredAttempts = timedOut ? mUnansweredAttempts + 1 : kUnansweredAttemptsTold;
            if (mUnansweredAttempts >= kUnansweredAttemptsTold) {
                OnRoomUnanswered();
            }
        }
        return false;
    }
    mUnansweredAttempts = 0;
    // The flags of the last connection are cleared before mConnected is set, all under the lock,
    // so a sender never sees the new connection with an old failure.
    std::lock_guard<std::mutex> lock(mSendMutex);
    mWriteFailed.store(false);
    mEndRequested.store(false);
    mLossTold.store(false);
    mConnected.store(true);
    return true;
}

void Network::PauseAfterFailure() {
    const int64_t firstPauseMs = int64_t { kRetrySleeps } * kRetrySleepMs;
    // The pause doubles with each failure: 1, 2, 4, 8 times the first, up to kMaxRetryPauseMs. The
    // shift stops at 16 so that a long run of failures cannot push it past the integer's width.
    const int64_t pauseMs = std::min(firstPauseMs << std::min(mFailures, 16), kMaxRetryPauseMs);
    mFailures++;
    std::unique_lock<std::mutex> lock(mWakeMutex);
    const int64_t until = mClock->NowNs() + pauseMs * kNsPerMs;
    while (mEnabled.load() && mClock->NowNs() < until) {
        // Waits in short slices and tests again, as a wake can come early; only Disable or the
        // elapsed time ends the pause.
        mClock->WaitFor(mWake, lock, std::min<int64_t>(HostOs::CeilMs(until - mClock->NowNs()), kRetrySleepMs));
    }
}

// The flags are tested before each wait, and no wait lasts much beyond kPollMs, so a request is
// noticed soon even without a wake.
Network::ReadEnd Network::ReadUntilLost() {
    for (;;) {
        if (!mEnabled.load()) {
            return ReadEnd::Disabled;
        }
        if (mEndRequested.load()) {
            return ReadEnd::Ended;
        }
        if (mWriteFailed.load()) {
            return ReadEnd::Lost;
        }
        if (!CanTakeIncoming()) {
            // The server's messages wait in the socket until the queue drains.
            std::unique_lock<std::mutex> lock(mWakeMutex);
            // Tested again under the lock, since a request may have come after the checks above.
            if (mEnabled.load() && !mEndRequested.load()) {
                mClock->WaitFor(mWake, lock, kPollMs);
            }
            continue;
        }
        const int ready = mSocket.WaitReadable(kPollMs);
        if (ready < 0) {
            TellLoss("SDLNet_CheckSockets", mSocket.LastError());
            return ReadEnd::Lost;
        }
        if (ready > 0 && !ReadOnce(false)) {
            return ReadEnd::Lost;
        }
    }
}

// False ends the connection. With quietEnd the peer's close is expected and goes unreported.
bool Network::ReadOnce(bool quietEnd) {
    uint8_t block[kReadBlockBytes];
    const int count = mSocket.Receive(block, sizeof(block));
    if (count <= 0) {
        if (count < 0 || !quietEnd) {
            TellLoss("SDLNet_TCP_Recv", mSocket.LastError());
        }
        return false;
    }
    OnIncomingData(block, static_cast<size_t>(count));
    if (!mFramer.Append(block, static_cast<size_t>(count))) {
        SPDLOG_ERROR("[Network] A message grew past {} bytes; closing the connection", kMaxReceivedMessageBytes);
        OnOversizedMessage();
        return false;
    }
    std::string message;
    // One block can complete several messages or none. mEnabled is tested between them so that
    // Disable does not wait for the whole batch.
    while (mEnabled.load() && mFramer.Next(message)) {
        HandleRemoteJson(message);
    }
    return true;
}

// Ends the writing half and reads on until the server closes or the time is up, so messages still
// on their way are handled. A full incoming queue pauses the reading here too.
void Network::Linger() {
    mSocket.ShutdownWrite();
    const int64_t deadline = mClock->NowNs() + kCloseLingerMs * kNsPerMs;
    while (KeepWaiting(deadline)) {
        if (!CanTakeIncoming()) {
            std::unique_lock<std::mutex> lock(mWakeMutex);
            if (mEnabled.load()) {
                mClock->WaitFor(mWake, lock, kPollMs);
            }
            continue;
        }
        const int ready = mSocket.WaitReadable(kPollMs);
        if (ready < 0 || (ready > 0 && !ReadOnce(true))) {
            return;
        }
    }
    SPDLOG_INFO("[Network] The room server did not close within {} ms of the end; closing", kCloseLingerMs);
}

void Network::StopWriting() {
    mWritable.store(false);
    // What ends the connection was told already; a write it cuts short says nothing.
    mLossTold.store(true);
    mWriteFailed.store(true);
    // Waits for a write in progress. The flags must be set first: mWriteFailed makes that write
    // give up at its next wait instead of holding this thread until its timeout.
    std::lock_guard<std::mutex> writing(mWriterMutex);
}

void Network::CloseConnection() {
    {
        // Keeps the descriptor from being closed while another thread is sending on it.
        std::lock_guard<std::mutex> lock(mSendMutex);
        mSocket.Close();
        mConnected.store(false);
    }
    mFramer.Clear();
}

void Network::WriteToServer() {
    std::unique_lock<std::mutex> lock(mWriterWakeMutex);
    while (mEnabled.load()) {
        mWriterWake.wait(lock, [this] { return mSendWanted || !mEnabled.load(); });
        // Cleared before the lock is let go, so a wake during WriteOutgoing brings another pass.
        mSendWanted = false;
        lock.unlock();
        WriteOutgoing();
        lock.lock();
    }
}

// A packet is taken from the queue only once the socket has room, so what waits stays in the
// queue. One that could not be sent is handed back.
void Network::WriteOutgoing() {
    std::lock_guard<std::mutex> writing(mWriterMutex);
    while (mWritable.load() && mJoined.load() && !mWriteFailed.load() && AwaitWritable()) {
        std::optional<nlohmann::json> packet = TakeOutgoing();
        if (!packet.has_value()) {
            return;
        }
        if (!SendDataToRemote(*packet)) {
            ReturnUnsent(std::move(*packet));
            return;
        }
    }
}

// Holds mSendMutex while it waits, so the socket cannot be closed under the poll. A socket that
// takes nothing for kWriteTimeoutMs counts as lost.
bool Network::AwaitWritable() {
    const int64_t deadline = mClock->NowNs() + kWriteTimeoutMs * kNsPerMs;
    std::lock_guard<std::mutex> lock(mSendMutex);
    while (mConnected.load() && !mWriteFailed.load() && mEnabled.load()) {
        const int ready = mSocket.WaitWritable(kPollMs);
        if (ready > 0) {
            return true;
        }
        if (ready < 0 || mClock->NowNs() >= deadline) {
            TellLoss("SDLNet_TCP_Send", ready < 0 ? mSocket.LastSendError()
                                                  : "the room took nothing written for " +
                                                        std::to_string(kWriteTimeoutMs) + " ms");
            FailWrite();
            return false;
        }
    }
    return false;
}

// The wake ends the reader's wait, so that it sees the flag and closes the connection.
void Network::FailWrite() {
    mWriteFailed.store(true);
    mSocket.Wake();
}

// The exchange lets the first report through and drops the rest, as reader and writer often notice
// the same loss.
void Network::TellLoss(const char* call, const std::string& reason) {
    if (!mLossTold.exchange(true)) {
        SPDLOG_ERROR("[Network] {}: {}", call, reason);
    }
}

// A message that does not parse is logged and skipped; the connection stays, since the framer
// already stands at the next message.
void Network::HandleRemoteJson(const std::string& message) {
    nlohmann::json value;
    try {
        value = Message_Parse(message);
    } catch (const std::exception& e) {
        SPDLOG_ERROR("[Network] Failed to parse json: \n{}\n{}\n", Message_LogExcerpt(message),
                     Message_LogExcerpt(e.what()));
        return;
    }
    if (spdlog::should_log(spdlog::level::trace)) {
        SPDLOG_TRACE("[Network] Received json: {}", LogText(value));
    }
    OnIncomingJson(std::move(value));
}

std::string Network::LogText(const nlohmann::json& value) const {
    return Message_LogExcerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool Network::SendDataToRemote(const nlohmann::json& value) {
    // The replace handler puts a substitute for invalid UTF-8, on which dump would otherwise
    // throw.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (spdlog::should_log(spdlog::level::trace)) {
        SPDLOG_TRACE("[Network] Sending data: {}", LogText(value));
    }
    text.push_back('\0');
    // Held for the whole message, so the bytes of two senders cannot mix on the stream.
    std::lock_guard<std::mutex> lock(mSendMutex);
    if (!mConnected.load() || mWriteFailed.load()) {
        return false;
    }
    // The wait is for a socket that takes nothing: each byte taken starts it again.
    int64_t deadline = mClock->NowNs() + kWriteTimeoutMs * kNsPerMs;
    // With a timeout of 10 seconds, a byte taken at second 9 moves the deadline to about second
    // 19, so a slow link that keeps moving is not cut.
    size_t progress = 0;
    const size_t written = mSocket.SendAll(text.data(), text.size(), kPollMs, [&](size_t sent) {
        if (sent != progress) {
            progress = sent;
            deadline = mClock->NowNs() + kWriteTimeoutMs * kNsPerMs;
        }
        return !mWriteFailed.load() && KeepWaiting(deadline);
    });
    if (written == text.size()) {
        return true;
    }
    // Part of the message may be out already, and anything sent after it would be read as its
    // continuation, so the connection is given up.
    TellLoss("SDLNet_TCP_Send", mSocket.LastSendError());
    FailWrite();
    return false;
}
