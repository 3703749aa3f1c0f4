/*
 * Each Begin takes a new number from a counter shared with the lookup threads, and a thread stores
 * its answer only while its number is still the current one. Wait gives up by moving the counter
 * on, so the thread it leaves behind stores nothing.
 */
#include "HostLookup.h"

#include <system_error>
#include <thread>

void HostLookup::Begin(const Resolver& resolve, const std::string& host, uint16_t port) {
    std::lock_guard<std::mutex> lock(mShared->mutex);
    const uint64_t lookup = ++mShared->awaited;
    try {
        std::thread([shared = mShared, lookup, resolve, host, port] {
            Answer answer;
            answer.found = resolve(host, port, answer.address, answer.error);
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (lookup != shared->awaited) {
                return; // a late answer: nobody waits for it
            }
            shared->answer = std::move(answer);
            shared->answered.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        mShared->answer = Answer { false, {}, "Couldn't look up " + host + ": " + e.what() };
    }
}

std::optional<HostLookup::Answer> HostLookup::Wait(const std::function<bool()>& stop) {
    std::unique_lock<std::mutex> lock(mShared->mutex);
    // stop runs with the mutex held, so it must not call Begin or Interrupt.
    while (!mShared->answer.has_value() && !stop()) {
        mShared->answered.wait(lock);
    }
    if (!mShared->answer.has_value()) {
        mShared->awaited++; // the answer to come is late
        return std::nullopt;
    }
    std::optional<Answer> answer = std::move(mShared->answer);
    mShared->answer.reset();
    return answer;
}

// Passing through the mutex first keeps the wake from falling between a Wait's call of stop and
// its sleep, where it would be lost.
void HostLookup::Interrupt() {
    { std::lock_guard<std::mutex> lock(mShared->mutex); }
    mShared->answered.notify_all();
}
