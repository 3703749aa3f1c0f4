#pragma once
// The end of the application's log. The logging library keeps handing the logger out
// after the context that owns its worker pool has gone, and a message then has no
// pool to go to: the library throws out of whatever code logged it.
#include <spdlog/logger.h>

namespace Corran {

// Hands the library a plain standard-error logger in place of logger (as its default
// and under its name), so that what is logged after the end goes there and never
// throws. Call with logger's queue flushed, before its pool goes.
void RetireLogger(const spdlog::logger& logger);

} // namespace Corran
