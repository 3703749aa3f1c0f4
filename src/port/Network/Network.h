#pragma once
// The co-op transport: one TCP connection to the room server, kept by a receive thread
// that connects, reconnects after a loss, reads and frames the NUL-ended JSON messages
// and flushes the derived class's outgoing packets on every poll, and at once when the
// derived class wakes it. The derived class
// answers the virtual operations; it calls Disable in its own destructor, before its
// members go. Enable and Disable come from one thread at a time (never the receive
// thread); SendDataToRemote from any thread.
#include "HostLookup.h"
#include "MessageFraming.h"
#include "NetSocket.h"
#include "OS/OSClock.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class Network {
  public:
    // Reads of one poll, the poll's time-out, the pause between connection attempts
    // (in tenths that Disable cuts short), and how long one connection attempt or one
    // stalled write may take. Attempts that keep failing (a refused connection, or one
    // closed before the derived class saw it join) pause twice as long each time, up to
    // kMaxRetryPauseMs; a connection that joined is made again at once when lost.
    static constexpr size_t kReadBlockBytes = 512;
    static constexpr int kPollMs = 16;
    static constexpr int kRetrySleeps = 10;
    static constexpr int kRetrySleepMs = 100;
    static constexpr int64_t kMaxRetryPauseMs = 30'000;
    static constexpr int64_t kConnectTimeoutMs = 5000;
    static constexpr int64_t kWriteTimeoutMs = 10000;
    // Attempts in a row that timed out before the room is told to be unanswered; a
    // refused attempt tells it at once.
    static constexpr int kUnansweredAttemptsTold = 2;

    explicit Network(std::shared_ptr<HostOs::Clock> clock = HostOs::SteadyClock());
    virtual ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // How a host name and port become the server's address: false, with the reason,
    // when the name is not found. By default the system's resolver (NetSocket_Resolve),
    // which is never asked for a name under the reserved ".invalid" domain. It runs on
    // a thread of its own that Disable does not wait for (HostLookup).
    using Resolver = HostLookup::Resolver;
    // Only while not enabled.
    void UseResolver(Resolver resolver);

    // Starts the receive thread, which resolves host and port before its first attempt
    // and keeps the address for every reconnection; a host that is not found is looked
    // up again before each attempt, after the same growing pauses. Nothing when enabled.
    void Enable(const char* host, uint16_t port);
    // Stops the receive thread and waits for it; a connection open then is closed and
    // OnDisconnected runs. A lookup under way is let go and its answer dropped, so that
    // no name server holds the caller. Nothing when not enabled.
    void Disable();
    bool IsEnabled() const { return mEnabled.load(); }
    bool IsConnected() const { return mConnected.load(); }

    // Writes the value's compact text and its NUL. False when no connection is open or
    // the message was not wholly written; the connection is then closed by the receive
    // thread and OnDisconnected follows.
    bool SendDataToRemote(const nlohmann::json& value);

  protected:
    // Any thread: the receive thread leaves its poll at once to flush the outgoing packets.
    void WakeSender();
    // Any thread: the receive thread closes the connection (a write under way gives up),
    // OnDisconnected follows and it connects again.
    void EndConnection();
    // The clock the transport waits by, for the derived class's own timing.
    HostOs::Clock& Clock() const { return *mClock; }
    // Receive thread: the open connection is a working one (the server let the client
    // in); losing it is no failed attempt.
    void MarkJoined() { mJoined = true; }
    bool HasJoined() const { return mJoined; }
    // After each lookup of the host, on the receive thread: error is empty once it was
    // found, else the reason it was not.
    virtual void OnHostLookup(const std::string& error) { (void)error; }
    // After a connection attempt that found no room, on the receive thread: the
    // connection was refused, or kUnansweredAttemptsTold attempts in a row timed out.
    virtual void OnRoomUnanswered() {}
    // Just before the connection is closed because a message grew past
    // kMaxReceivedMessageBytes, on the receive thread.
    virtual void OnOversizedMessage() {}
    // After every read, with the bytes read.
    virtual void OnIncomingData(const uint8_t* block, size_t count);
    // Every message that parsed.
    virtual void OnIncomingJson(nlohmann::json value) = 0;
    // Right after a connection opened, on the receive thread.
    virtual void OnConnected() = 0;
    // After an open connection was closed, on the receive thread.
    virtual void OnDisconnected() = 0;
    // Once per poll while connected, on the receive thread.
    virtual void ProcessOutgoingPackets() = 0;
    // The derived class's send entry; the transport never calls it.
    virtual void SendJsonToRemote(nlohmann::json value) = 0;
    // False while the derived class holds as many received packets as it takes: the
    // thread then reads nothing and the server waits.
    virtual bool CanTakeIncoming() { return true; }
    // The text the trace log shows of a message sent or received; the derived class
    // hides what must not reach the log.
    virtual std::string LogText(const nlohmann::json& value) const;
    // One framed message (its text without the NUL): parsed and handed to
    // OnIncomingJson, or logged and dropped when it is not JSON.
    void HandleRemoteJson(const std::string& message);

  private:
    void ReceiveFromServer();
    bool TryConnect();
    // Looks the host up unless its address is known; answers whether it is.
    bool HaveAddress();
    // Pauses before the next attempt after one more failed one.
    void PauseAfterFailure();
    void ReadUntilLost();
    void CloseConnection();
    // True until Disable, or until the clock passes deadlineNs.
    bool KeepWaiting(int64_t deadlineNs);

    std::shared_ptr<HostOs::Clock> mClock;
    Resolver mResolve;
    // Set by Enable before the thread starts; then the receive thread's.
    std::string mHost;
    uint16_t mPort = 0;
    NetAddress mServerAddress;
    bool mHaveAddress = false;
    int mLookupFailures = 0;
    HostLookup mLookup;
    // Receive thread: attempts in a row that timed out.
    int mUnansweredAttempts = 0;
    NetSocket mSocket;
    std::mutex mSendMutex; // held for a whole write; the socket closes only under it
    std::thread mReceiveThread;
    MessageFramer mFramer;
    std::atomic<bool> mEnabled { false };
    std::atomic<bool> mConnected { false };
    std::atomic<bool> mWriteFailed { false };
    // Receive thread only: the open connection joined; attempts failed in a row.
    bool mJoined = false;
    int mFailures = 0;
    std::mutex mWakeMutex;
    std::condition_variable mWake; // Disable cuts the retry pause short; WakeSender a held read's wait
};
