#include "support/LogCapture.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace qztest {

LogCapture::LogCapture() : mStream(std::make_shared<std::ostringstream>()), mPrevious(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(*mStream, true);
    auto logger = std::make_shared<spdlog::logger>("capture", sink);
    logger->set_pattern("%l|%v");
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() {
    spdlog::set_default_logger(mPrevious);
}

std::string LogCapture::Text() const {
    return mStream->str();
}

bool LogCapture::Contains(const std::string& fragment) const {
    return Text().find(fragment) != std::string::npos;
}

bool LogCapture::Has(const std::string& level, const std::string& message) const {
    return ("\n" + Text()).find("\n" + level + "|" + message + "\n") != std::string::npos;
}

} // namespace qztest
