#pragma once
// The pace at which peers may make this client act on something a user sees (a toast):
// `burst` at once, and over time one every `intervalNs`. The first refusal logs one
// warning, the only one until the pace has fallen so far that a whole burst is taken
// again. Used on one thread.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <limits>

class KelstoRateLimit {
  public:
    // The warning reads "<what> come faster than ...; <refused>".
    constexpr KelstoRateLimit(const char* what, const char* refused, int64_t burst, int64_t intervalNs)
        : mWhat(what), mRefused(refused), mBurst(burst), mIntervalNs(intervalNs) {}

    // True when one more is taken at nowNs (a monotonic time).
    bool Admit(int64_t nowNs) {
        // The time at which the bucket would be empty again.
        const int64_t due = std::max(mDueNs, nowNs);
        if (due - nowNs > (mBurst - 1) * mIntervalNs) {
            if (!mWarned) {
                mWarned = true;
                SPDLOG_WARN("[Kelsto] {} come faster than {} at once and then one every {} ms; {}", mWhat, mBurst,
                            mIntervalNs / 1'000'000, mRefused);
            }
            return false;
        }
        // A pace that fell so far that the whole burst is back ends the warned stretch.
        if (due == nowNs) {
            mWarned = false;
        }
        mDueNs = due + mIntervalNs;
        return true;
    }

    // Forgets what was admitted: the next `burst` are taken at once.
    void Reset() {
        mDueNs = std::numeric_limits<int64_t>::min();
        mWarned = false;
    }

  private:
    const char* mWhat;
    const char* mRefused;
    int64_t mBurst;
    int64_t mIntervalNs;
    int64_t mDueNs = std::numeric_limits<int64_t>::min();
    bool mWarned = false;
};
