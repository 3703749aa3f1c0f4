#pragma once
// The manual clock that the process-wide OS services (retrace pulse, timers, thread
// joins, console time) run on in a test program. The first call puts it in place, so
// it must come before anything uses those services.
#include "support/ManualClock.h"

#include <memory>

namespace qztest {

std::shared_ptr<ManualClock> ManualProcessClock();

} // namespace qztest
