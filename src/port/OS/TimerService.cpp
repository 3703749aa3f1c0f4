/*
 * Keeps armed timers in a map and sends their messages from one thread, started by the first Set.
 * Set, Stop and StopAll change the map under mMutex, then bump a generation and wake the thread,
 * which chooses its timer again. StopAll is final once the thread has started: a later Set does
 * nothing.
 */
#include "TimerService.h"

#include "ThreadRegistry.h"

#include <algorithm>

namespace HostOs {

// The rate is 3 ticks per 64 ns, so 1,000,000 ns make 46,875 ticks and back. A single tick becomes
// 21 ns, as the division truncates.
int64_t NsToTicks(int64_t ns) {
    return ns * 3 / 64;
}

uint64_t TicksToNs(uint64_t ticks) {
    return ticks * 64 / 3;
}

// Fires due timers in deadline order (ties: lowest record address first) and sleeps
// until the earliest deadline in between.
void OS_TimerThreadMain(TimerService& service) {
    Clock& clock = *service.mClock;
    std::unique_lock<std::mutex> lock(service.mMutex);
    while (!service.mStopping) {
        if (service.mTimers.empty()) {
            clock.Wait(service.mChanged, lock);
            continue;
        }
        auto chosen = service.mTimers.begin();
        for (auto it = std::next(chosen); it != service.mTimers.end(); ++it) {
            if (it->second.deadline < chosen->second.deadline) {
                chosen = it;
            }
        }
        const OSTimer* const timer = chosen->first;
        const int64_t deadline = chosen->second.deadline;
        // The generation tells a real change from a spurious or capped wake: while it stays the
        // same, the choice above still holds and the thread goes on sleeping.
        const uint64_t generation = service.mGeneration;

        bool due = false;
        while (service.mGeneration == generation) {
            const int64_t now = clock.NowNs();
            if (now >= deadline) {
                due = true;
                break;
            }
            clock.WaitFor(service.mChanged, lock, std::min(CeilMs(deadline - now), kTimerMaxWaitMs));
        }
        if (service.mStopping) {
            return;
        }
        auto found = service.mTimers.find(timer);
        if (!due || found == service.mTimers.end() || found->second.deadline != deadline) {
            continue;
        }

        MesgQueue* const queue = found->second.queue;
        const OSMesg message = found->second.message;
        // Late periods are caught up, not skipped. With an interval of 10 ms, a deadline of 100 ms
        // and a wake at 135 ms, the messages for 100, 110, 120 and 130 go out in a row before the
        // wait for 140.
        if (found->second.interval > 0) {
            // The next deadline follows the old one, not the time the thread woke.
            found->second.deadline = static_cast<int64_t>(static_cast<uint64_t>(found->second.deadline) +
                                                          static_cast<uint64_t>(found->second.interval));
        } else {
            service.mTimers.erase(found);
        }
        // The record is already advanced or erased, so Set and Stop may run during the send. A
        // timer stopped at this point still delivers this message. OS_MESG_NOBLOCK keeps a full
        // queue from holding up the other timers.
        lock.unlock();
        osSendMesg(queue, message, OS_MESG_NOBLOCK);
        lock.lock();
    }
}

TimerService::TimerService(std::shared_ptr<Clock> clock) : mClock(std::move(clock)) {}

TimerService::~TimerService() {
    StopAll();
}

void TimerService::Set(OSTimer* timer, OSTime countdown, OSTime interval, MesgQueue* queue, OSMesg message) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mStopping) {
        return;
    }
    if (!mStarted) {
        mStarted = true;
        mThread = std::thread(OS_TimerThreadMain, std::ref(*this));
    }
    const uint64_t now = static_cast<uint64_t>(mClock->NowNs());
    // Setting an armed timer replaces its record. A countdown of zero is due at once.
    mTimers[timer] = OsTimerRecord { static_cast<int64_t>(now + TicksToNs(countdown)),
                                     static_cast<int64_t>(TicksToNs(interval)), queue, message };
    Changed();
}

void TimerService::Stop(OSTimer* timer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mTimers.erase(timer);
    Changed();
}

void TimerService::StopAll() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mStarted || mStopping) {
            return;
        }
        mStopping = true;
        mTimers.clear();
        Changed();
    }
    // Joined outside the lock, since the thread needs mMutex to wake up and see mStopping.
    JoinOrDetach(mThread);
}

std::optional<OsTimerRecord> TimerService::Find(const OSTimer* timer) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mTimers.find(timer);
    if (found == mTimers.end()) {
        return std::nullopt;
    }
    return found->second;
}

size_t TimerService::ArmedCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTimers.size();
}

std::optional<int64_t> TimerService::NextDeadline() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::optional<int64_t> earliest;
    for (const auto& [timer, record] : mTimers) {
        if (!earliest || record.deadline < *earliest) {
            earliest = record.deadline;
        }
    }
    return earliest;
}

void TimerService::Changed() {
    mGeneration++;
    mChanged.notify_all();
}

TimerService& Timers() {
    // Never destroyed, like the other OS services.
    static TimerService* service = new TimerService(ProcessClock());
    return *service;
}

} // namespace HostOs
