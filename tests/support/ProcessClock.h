#pragma once
// The manual clock that the process-wide OS services (retrace pulse, timers, thread
// joins, console time) run on in a test program. The first call puts it in place, so
// it must come before anything uses those services.
#include "support/ManualClock.h"

#include <memory>

namespace qztest {

std::shared_ptr<ManualClock> ManualProcessClock();

// Moves the process clock on by count retrace periods, one at a time. The retrace pulse
// thread, once it runs, pulses at each of them after the first; the first may only set
// up the pulse grid of a thread that started just before.
void AdvanceRetraces(int count);

} // namespace qztest
