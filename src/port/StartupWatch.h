#pragma once
// While start-up runs, a read that holds it up (an archive, a language pack, the
// controller database, a ROM) is logged with what it reads once it has taken a second, so that a
// user who waits knows why; a read that goes on is logged again every 5 s.
#include <condition_variable>
#include <mutex>
#include <thread>

class StartupWatch {
  public:
    StartupWatch();
    // Ends the watch; the process's read watch forgets the last read.
    ~StartupWatch();
    StartupWatch(const StartupWatch&) = delete;
    StartupWatch& operator=(const StartupWatch&) = delete;

  private:
    void Run();

    std::mutex mMutex;
    std::condition_variable mWake;
    bool mEnded = false;
    std::thread mThread;
};
