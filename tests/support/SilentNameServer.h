#pragma once
// A name server on a loopback address of its own that reads every query and answers
// none, and the system's resolver pointed at it: code run through RunWhereNamesGoToIt
// works in a mount namespace of its own whose /etc/resolv.conf names this server (its
// /etc/hosts knows only localhost and the names the case gives), so that a real
// lookup of any other name waits on it until the resolver's own time-out (30 s). The
// threads and processes that code starts stay in that namespace.
//
// Setting it up takes root (a mount namespace and port 53); where that cannot be had,
// Start or RunWhereNamesGoToIt says why and the case skips.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace qztest {

class SilentNameServer {
  public:
    SilentNameServer() = default;
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    // Binds port 53 on a loopback address picked for this process and starts reading.
    // False, with the reason in Error(), when it cannot.
    bool Start();
    // The queries read so far.
    uint64_t Queries() const { return mQueries.load(); }
    const std::string& Error() const { return mError; }

    // Writes the hosts file the namespace shows: localhost and each "address name" line
    // given; may be written again while the namespace lives.
    void WriteHosts(const std::string& lines = "");
    // Runs work on a thread in the namespace and waits for it; false, with the reason
    // in Error(), when the namespace could not be made (work then does not run).
    bool RunWhereNamesGoToIt(const std::function<void()>& work);

  private:
    void ReadAndDrop();

    // The folder of the files the namespace shows in /etc.
    std::filesystem::path mFiles;
    std::string mAddress;
    int mSocket = -1;
    int mStopRead = -1;
    int mStopWrite = -1;
    std::thread mReader;
    std::atomic<uint64_t> mQueries { 0 };
    std::string mError;
};

} // namespace qztest
