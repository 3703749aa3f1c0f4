#pragma once
// What the program is reading now, for a watch that tells the user when one read
// holds the program up: each long reader of outside data (an archive, a language
// pack, the controller database, a ROM) names its read as it begins it, and the
// watch's looks log a line for a read that has gone on too long.
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace Corran {

class ReadWatch {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ReadWatch(Clock clock = std::chrono::steady_clock::now);

    // The process's watch, which the readers tell.
    static ReadWatch& Process();

    // A read of what begins (any thread); what is already escaped for the log.
    void Begin(std::string what);
    // The read is over; no line comes for it.
    void End();

    // The line for the read in progress ("Still reading <what> (N s so far)") once it
    // has gone on for first, and again each time again has passed since its last line;
    // empty otherwise.
    std::string Look(std::chrono::milliseconds first, std::chrono::milliseconds again);

  private:
    Clock mClock;
    std::mutex mMutex;
    std::string mWhat;
    std::chrono::steady_clock::time_point mBegun;
    std::chrono::steady_clock::time_point mLastLine;
    bool mLogged = false;
};

// Names a read to the process's watch for as long as it lasts.
class WatchedRead {
  public:
    explicit WatchedRead(std::string what) { ReadWatch::Process().Begin(std::move(what)); }
    ~WatchedRead() { ReadWatch::Process().End(); }
    WatchedRead(const WatchedRead&) = delete;
    WatchedRead& operator=(const WatchedRead&) = delete;
};

} // namespace Corran
