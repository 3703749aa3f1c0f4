#pragma once
// Polls a condition that another thread makes true, with a generous real-time guard;
// false when it never held (a fault in the code under test).
#include <chrono>
#include <functional>
#include <thread>

namespace qztest {

[[nodiscard]] inline bool WaitUntil(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

} // namespace qztest
