/*
 * Tells when a read is taking long: Begin names the read and notes the time, Look returns a line
 * whenever one is due, and End silences it by emptying the name.
 */
#include "corran/utils/ReadWatch.h"

#include <fmt/format.h>

namespace Corran {

ReadWatch::ReadWatch(Clock clock) : mClock(std::move(clock)) {}

ReadWatch& ReadWatch::Process() {
    static ReadWatch watch;
    return watch;
}

void ReadWatch::Begin(std::string what) {
    const auto now = mClock();
    std::lock_guard lock(mMutex);
    mWhat = std::move(what);
    mBegun = now;
    mLastLine = now;
    mLogged = false;
}

void ReadWatch::End() {
    std::lock_guard lock(mMutex);
    mWhat.clear();
}

// With first at 5 s and again at 10 s, a look every second reports at 5, 15 and 25 s.
std::string ReadWatch::Look(std::chrono::milliseconds first, std::chrono::milliseconds again) {
    const auto now = mClock();
    std::lock_guard lock(mMutex);
    if (mWhat.empty() || now - mLastLine < (mLogged ? again : first)) {
        return {};
    }
    mLastLine = now;
    mLogged = true;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - mBegun).count();
    return fmt::format("Still reading {} ({} s so far)", mWhat, seconds);
}

} // namespace Corran
