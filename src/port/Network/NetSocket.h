#pragma once
// The co-op transport's TCP socket: an IPv4 address resolved from a host name, a
// connection opened without blocking (so a caller can give up between waits), and
// reads, polls and whole-message writes on it. One thread reads while another writes;
// the owner closes it. The calls report failures through their results and LastError,
// never by throwing.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct NetAddress {
    uint32_t host = 0; // network byte order
    uint16_t port = 0; // host byte order
};

// Resolves host (a name or dotted address) to its first IPv4 address. False, with
// the reason in error, when it does not resolve.
bool NetSocket_Resolve(const std::string& host, uint16_t port, NetAddress& out, std::string& error);

class NetSocket {
  public:
    // Bytes written and not yet sent that the system holds before the socket stops
    // reading as writable (TCP_NOTSENT_LOWAT; on Winsock, the send buffer): a fraction
    // of a second of a slow home link, so that what waits longer waits in the writer's
    // own queue, where a newer packet can still take an older one's place.
    static constexpr int kUnsentBytes = 16 * 1024;

    NetSocket();
    ~NetSocket();
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    // Opens a connection to address. The attempt waits in slices of sliceMs and gives
    // up as soon as keepWaiting answers false or the peer refuses. False, with the
    // reason in LastError, on failure.
    bool Connect(const NetAddress& address, int sliceMs, const std::function<bool()>& keepWaiting);
    bool IsOpen() const;
    void Close();

    // Waits up to ms for bytes (or the peer's close) to read: 1 ready, 0 not, -1 error.
    // Wake cuts the wait short.
    int WaitReadable(int ms);
    // Any thread: the current wait of WaitReadable, or the next one, returns at once
    // (on Winsock, whose select waits on sockets alone, at the end of its time).
    void Wake();
    // Reads what is there, up to size bytes: the count, 0 when the peer closed, -1 on
    // an error (also when nothing was there to read).
    int Receive(void* buffer, size_t size);
    // Waits up to ms for the socket to take more bytes (its unsent bytes below
    // kUnsentBytes): 1 ready, 0 not, -1 error (in LastSendError).
    int WaitWritable(int ms);
    // Writes all size bytes (one writer at a time), waiting in slices of sliceMs while the
    // socket takes nothing, as long as keepWaiting, told the bytes written so far, answers
    // true. The bytes written.
    size_t SendAll(const void* data, size_t size, int sliceMs, const std::function<bool(size_t sent)>& keepWaiting);
    // Ends the writing half: the peer reads what was written, then the end. Reads go on.
    void ShutdownWrite();

    // Why the last connect, poll or read failed (the reading thread's), and why the
    // last write failed (the writing threads').
    const std::string& LastError() const { return mLastError; }
    const std::string& LastSendError() const { return mSendError; }

  private:
    intptr_t mHandle = -1;
    // The wake-up pipe's two ends, and whether a byte of it waits unread.
    int mWakeRead = -1;
    int mWakeWrite = -1;
    std::atomic<bool> mWakePending { false };
    std::string mLastError;
    std::string mSendError;
};
