/*
 * Creates one manual clock on first use, installs it process-wide exactly once, and steps it one
 * retrace period at a time.
 */
#include "support/ProcessClock.h"

#include "OS/RetraceService.h"

#include <gtest/gtest.h>

#include <mutex>

namespace qztest {

std::shared_ptr<ManualClock> ManualProcessClock() {
    static std::once_flag installed;
    static std::shared_ptr<ManualClock> clock;
    std::call_once(installed, [] {
        clock = std::make_shared<ManualClock>();
        HostOs::SetProcessClock(clock);
    });
    return clock;
}

void AdvanceRetraces(int count) {
    for (int i = 0; i < count; i++) {
        // A failed assertion leaves only this function; the caller runs on.
        ASSERT_TRUE(ManualProcessClock()->Advance(HostOs::kRetracePeriodNs, 1));
    }
}

} // namespace qztest
