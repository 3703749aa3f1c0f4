#include "support/ProcessClock.h"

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

} // namespace qztest
