#pragma once
// The co-op transport: one TCP connection to the room server, kept by two threads. The
// receive thread connects, reconnects after a loss, and reads and frames the NUL-ended
// JSON messages; it never waits on a write, so the room is heard however slowly the
// link takes what is sent. The writer thread writes the derived class's outgoing
// packets one at a time once the connection joined (MarkJoined), taking the next only
// once the socket takes more (NetSocket::kUnsentBytes), so that what waits, waits in
// the derived class's queue.
// The derived class answers the virtual operations; it calls Disable in its own
// destructor, before its members go. Enable and Disable come from one thread at a time
// (never the transport's threads); SendDataToRemote only from the writer thread and
// from OnConnected.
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
#include <optional>
#include <string>
#include <thread>

class Network {
  public:
    // Reads of one poll, the poll's time-out, the pause between connection attempts
    // (in tenths that Disable cuts short), how long one connection attempt may take, how
    // long a write may wait without the socket taking a byte, and how long a connection
    // the client ends itself (EndConnection) waits for the server to read what was
    // written and close. Attempts that keep failing (a refused connection, or one closed
    // before the derived class saw it join) pause twice as long each time, up to
    // kMaxRetryPauseMs; a connection that joined is made again at once when lost.
    static constexpr size_t kReadBlockBytes = 512;
    static constexpr int kPollMs = 16;
    static constexpr int kRetrySleeps = 10;
    static constexpr int kRetrySleepMs = 100;
    static constexpr int64_t kMaxRetryPauseMs = 30'000;
    static constexpr int64_t kConnectTimeoutMs = 5000;
    static constexpr int64_t kWriteTimeoutMs = 10000;
    static constexpr int64_t kCloseLingerMs = 5000;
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

    // Starts the receive and writer threads; the receive thread resolves host and port
    // before its first attempt and keeps the address for every reconnection; a host
    // that is not found is looked up again before each attempt, after the same growing
    // pauses. Nothing when enabled.
    void Enable(const char* host, uint16_t port);
    // Stops both threads and waits for them; a connection open then is closed and
    // OnDisconnected runs. A lookup under way is let go and its answer dropped, so that
    // no name server holds the caller. Nothing when not enabled.
    void Disable();
    bool IsEnabled() const { return mEnabled.load(); }
    bool IsConnected() const { return mConnected.load(); }

    // Writes the value's compact text and its NUL, waiting while the socket takes nothing
    // for at most kWriteTimeoutMs at a time. False when no connection is open or the
    // message was not wholly written; the connection is then closed by the receive
    // thread and OnDisconnected follows.
    bool SendDataToRemote(const nlohmann::json& value);

  protected:
    // Any thread: the writer thread looks for outgoing packets.
    void WakeSender();
    // Any thread: the connection ends (a write under way gives up); what was written
    // reaches the server, which closes in turn (within kCloseLingerMs), while the
    // receive thread reads on. OnDisconnected follows and the thread connects again.
    void EndConnection();
    // The clock the transport waits by, for the derived class's own timing.
    HostOs::Clock& Clock() const { return *mClock; }
    // Receive thread: the open connection is a working one (the server let the client
    // in); losing it is no failed attempt, and the writer begins: nothing but what
    // OnConnected wrote goes to a connection that was never let in, where it would be
    // lost with it.
    void MarkJoined();
    bool HasJoined() const { return mJoined.load(); }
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
    // Writer thread, while connected, once the socket takes more: the next packet to
    // write, or nothing when none waits.
    virtual std::optional<nlohmann::json> TakeOutgoing() = 0;
    // Writer thread: a packet TakeOutgoing gave that was not wholly written, because the
    // connection ended under it; the server cannot have read it.
    virtual void ReturnUnsent(nlohmann::json packet) = 0;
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
    // Why the reading of a connection stopped.
    enum class ReadEnd { Lost, Ended, Disabled };

    void ReceiveFromServer();
    bool TryConnect();
    // Looks the host up unless its address is known; answers whether it is.
    bool HaveAddress();
    // Pauses before the next attempt after one more failed one.
    void PauseAfterFailure();
    ReadEnd ReadUntilLost();
    // Reads what waits and hands on the messages it completes; false when the
    // connection is lost (or a message grew too large), with its line in the log unless
    // quietEnd and the server closed.
    bool ReadOnce(bool quietEnd);
    // After EndConnection: the writing half ends and what the server still sends is read
    // until it closes, the linger passes or Disable comes.
    void Linger();
    // The writer leaves the connection (a write under way gives up) and is out of it.
    void StopWriting();
    void CloseConnection();
    void WriteToServer();
    void WriteOutgoing();
    // Writer thread: waits until the socket takes more; false when the connection ends
    // or it took nothing for kWriteTimeoutMs (it then ends).
    bool AwaitWritable();
    // The write failed: the receive thread ends the connection.
    void FailWrite();
    // Logs why the connection was lost, once per connection, whichever thread saw it first.
    void TellLoss(const char* call, const std::string& reason);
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
    std::mutex mSendMutex; // held for a whole write or wait to write; the socket closes only under it
    std::thread mReceiveThread;
    std::thread mWriteThread;
    MessageFramer mFramer;
    std::atomic<bool> mEnabled { false };
    std::atomic<bool> mConnected { false };
    std::atomic<bool> mWriteFailed { false };
    std::atomic<bool> mEndRequested { false };
    std::atomic<bool> mLossTold { false };
    // The writer may write: OnConnected has written what opens the connection.
    std::atomic<bool> mWritable { false };
    // Held by the writer for each pass over the outgoing packets.
    std::mutex mWriterMutex;
    std::mutex mWriterWakeMutex;
    std::condition_variable mWriterWake;
    bool mSendWanted = false; // under mWriterWakeMutex
    // The open connection joined (set by the receive thread, read by the writer too).
    std::atomic<bool> mJoined { false };
    // Receive thread only: attempts failed in a row.
    int mFailures = 0;
    std::mutex mWakeMutex;
    std::condition_variable mWake; // Disable cuts the retry pause and a held read's wait short
};
