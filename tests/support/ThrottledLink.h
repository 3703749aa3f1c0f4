#pragma once
// A link of the tests' own between a client and our room server: it listens on
// 127.0.0.1 at a free port and carries each connection made to it on to the server's
// port, each way at most a rate of bytes a second counted on a clock the case moves
// (a token bucket holding a tenth of a second). It keeps the system's buffers at its
// ends small, so that what a slow link has not carried waits in the client, as behind
// a slow home link, and it carries a connection's end (the half-close of either side)
// once the bytes before it have passed. It can stand still (a rate of 0), and cut every
// connection with a reset and reset each new one at once until it is restored, as a
// lost link and its return would (it keeps listening, so that its port stays its own). Its thread passes over the connections in short real-time
// slices; Settle returns once it has made a whole pass after the call.
#include "OS/OSClock.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

namespace qztest {

class ThrottledLink {
  public:
    // Carries as fast as the system does.
    static constexpr uint64_t kUnlimited = std::numeric_limits<uint64_t>::max();
    // What the system holds at each end of the link, per direction.
    static constexpr int kSystemBufferBytes = 16 * 1024;

    ThrottledLink(uint16_t serverPort, std::shared_ptr<HostOs::Clock> clock);
    ~ThrottledLink();
    ThrottledLink(const ThrottledLink&) = delete;
    ThrottledLink& operator=(const ThrottledLink&) = delete;

    // Listens and starts the thread; false, with the reason on standard error, when it
    // cannot listen.
    bool Start();
    uint16_t Port() const { return mPort; }

    // Bytes a second from the clients to the server, and back (kUnlimited by default).
    void SetRates(uint64_t upload, uint64_t download);
    // Resets every connection at both ends, and each new one at once until Restore.
    void Cut();
    void Restore();

    // Bytes carried from the clients to the server, and back, since Start.
    uint64_t Uploaded();
    uint64_t Downloaded();
    // Bytes the clients wrote that wait in the system at the link's end, unread.
    size_t WaitingUpload();
    // The upload has carried all the time that passed allows (or is unlimited).
    bool UploadSpent();
    // Whether what the clients wrote and the link has not carried holds the text.
    bool HoldsUpload(const std::string& text);
    // Watches the upload for a text: the clock's time of the pass that first carried the
    // whole message holding it (up to its NUL), -1 before.
    void Watch(const std::string& text);
    int64_t CarriedAt(const std::string& text);
    // Waits until the thread has made a whole pass begun after the call; false when it
    // did not within the hang guard.
    [[nodiscard]] bool Settle();

  private:
    struct Connection;
    struct Direction;

    void Run();
    void Pass();
    void AcceptNew();
    // Carries what the direction's tokens allow (the upload from the client, or the
    // download to it); false once it has failed.
    bool Carry(Direction& way, int from, int to, bool upload);
    // Notes the watched texts that the bytes just read from a client complete.
    void LookForWatched(Direction& way, const std::string& read);
    bool Listen();

    const uint16_t mServerPort;
    std::shared_ptr<HostOs::Clock> mClock;
    uint16_t mPort = 0;
    int mListener = -1;
    std::thread mThread;

    std::mutex mMutex;
    std::condition_variable mPassed;
    bool mStopping = false;
    bool mCut = false;
    uint64_t mPasses = 0;
    uint64_t mUploadRate = kUnlimited;
    uint64_t mDownloadRate = kUnlimited;
    int64_t mLastNs = 0;
    // Bytes each way may carry now.
    double mUpTokens = 0;
    double mDownTokens = 0;
    uint64_t mUploaded = 0;
    uint64_t mDownloaded = 0;
    std::vector<std::unique_ptr<Connection>> mConnections;
    struct Watched {
        bool found = false; // its message's end is still to come
        int64_t carriedAt = -1;
    };
    std::map<std::string, Watched> mWatched;
};

} // namespace qztest
