/*
 * A background thread polls the process's read watch every 250 ms and logs the line it returns, if
 * there is one. Begin creates the single Watch, whose constructor starts the thread; End destroys
 * it, which wakes and joins the thread.
 */
#include "StartupWatch.h"

#include "corran/utils/ReadWatch.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kLookInterval { 250 };
constexpr std::chrono::milliseconds kSlowRead { 1000 };
constexpr std::chrono::milliseconds kStillSlowRead { 5000 };

class Watch {
  public:
    Watch() : mThread([this] { Run(); }) {}
    ~Watch() {
        {
            std::lock_guard lock(mMutex);
            mEnded = true;
        }
        mWake.notify_all();
        mThread.join();
    }

  private:
    void Run() {
        std::unique_lock lock(mMutex);
        // The wait releases the mutex, so the destructor can set mEnded; a timeout leads to one
        // look, the flag ends the loop.
        while (!mWake.wait_for(lock, kLookInterval, [this] { return mEnded; })) {
            if (const std::string line = Corran::ReadWatch::Process().Look(kSlowRead, kStillSlowRead); !line.empty()) {
                SPDLOG_INFO("{}", line);
            }
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    bool mEnded = false;
    // Declared last so that the mutex, condition and flag exist before Run uses them.
    std::thread mThread;
};

// Main thread only.
std::unique_ptr<Watch> sWatch;

} // namespace

void StartupWatch_Begin() {
    if (sWatch == nullptr) {
        sWatch = std::make_unique<Watch>();
    }
}

void StartupWatch_End() {
    // Joining first ensures this thread makes no further Look after End.
    sWatch.reset();
    Corran::ReadWatch::Process().End();
}
