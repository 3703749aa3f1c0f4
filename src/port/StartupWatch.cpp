#include "StartupWatch.h"

#include "corran/utils/ReadWatch.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kLookInterval { 250 };
constexpr std::chrono::milliseconds kSlowRead { 1000 };
constexpr std::chrono::milliseconds kStillSlowRead { 5000 };

} // namespace

StartupWatch::StartupWatch() : mThread([this] { Run(); }) {}

StartupWatch::~StartupWatch() {
    {
        std::lock_guard lock(mMutex);
        mEnded = true;
    }
    mWake.notify_all();
    mThread.join();
    Corran::ReadWatch::Process().End();
}

void StartupWatch::Run() {
    std::unique_lock lock(mMutex);
    while (!mWake.wait_for(lock, kLookInterval, [this] { return mEnded; })) {
        if (const std::string line = Corran::ReadWatch::Process().Look(kSlowRead, kStillSlowRead); !line.empty()) {
            SPDLOG_INFO("{}", line);
        }
    }
}
