/*
 * Builds one logger with two sinks, a coloured console and a relay to the program's default
 * logger. ExtractorLog makes it on the first call and hands out a plain pointer that the static
 * owner keeps valid.
 */
#include "utils/ExtractorLog.h"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace QZ64 {

namespace {

// Hands every message on to whichever logger is the program's default at the time.
class ProgramLogSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  protected:
    // The payload is already formatted and goes on as plain text, so braces in it are not parsed
    // again. The default logger must not be this logger, or a message would come back here without
    // end.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (spdlog::logger* program = spdlog::default_logger_raw()) {
            program->log(msg.source, msg.level, msg.payload);
        }
    }
    void flush_() override {}
};

std::shared_ptr<spdlog::logger> MakeLogger() {
    spdlog::sinks_init_list sinks = { std::make_shared<spdlog::sinks::stdout_color_sink_mt>(),
                                      std::make_shared<ProgramLogSink>() };
    auto logger = std::make_shared<spdlog::logger>("Kindrel", sinks);
    logger->set_level(spdlog::level::info);
    logger->set_pattern(ExtractorLogPattern, spdlog::pattern_time_type::local);
    return logger;
}

} // namespace

spdlog::logger* ExtractorLog() {
    static const std::shared_ptr<spdlog::logger> logger = MakeLogger();
    return logger.get();
}

void ExtractorLogSetPattern(const char* pattern) {
    ExtractorLog()->set_pattern(pattern, spdlog::pattern_time_type::local);
}

} // namespace QZ64
