#pragma once
// Catches what is logged through the logging library's default logger while it
// lives, one "level|message" line per message; the previous default logger comes
// back when it goes.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

namespace qztest {

class LogCapture {
  public:
    LogCapture() : mPrevious(spdlog::default_logger()) {
        auto logger =
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(mStream));
        logger->set_pattern("%l|%v");
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(std::move(logger));
    }
    ~LogCapture() { spdlog::set_default_logger(mPrevious); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return mStream.str(); }
    // Whether a message was logged at that level ("info", "warning", ...).
    bool Has(const std::string& level, const std::string& message) const {
        return ("\n" + Text()).find("\n" + level + "|" + message + "\n") != std::string::npos;
    }

  private:
    std::ostringstream mStream;
    std::shared_ptr<spdlog::logger> mPrevious;
};

} // namespace qztest
