#pragma once
// The toasts a case emitted, told apart from earlier ones by their ids, which count up:
// the queue holds only the newest few, so a position in it says nothing.
#include "port/UI/Notification.h"

#include <cstdint>
#include <vector>

namespace qztest {

// The newest queued toast's id, or -1 when none is queued.
int32_t NewestToastId();
// The queued toasts emitted after the one of that id, oldest first.
std::vector<Notification::Options> ToastsAfter(int32_t id);

} // namespace qztest
