/*
 * Swaps spdlog's default logger for one that writes to an in-memory stream, and puts the earlier
 * logger back on destruction.
 */
#pragma once
// Sends the default logger's output into a string while it lives.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace qztest {

class LogCapture {
  public:
    LogCapture() : mPrevious(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(mText);
        // An info message "ready" is kept as "[info] ready", followed by a line end.
        sink->set_pattern("[%l] %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        // A new logger starts at info, which would drop trace and debug messages.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(mPrevious); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return mText.str(); }

  private:
    std::shared_ptr<spdlog::logger> mPrevious;
    std::ostringstream mText;
};

} // namespace qztest
