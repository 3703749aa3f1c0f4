#pragma once
// The extractor's own logger. Its level and pattern are its own, so a run never
// changes the level or pattern of the program it runs in. Every message is printed
// on the console in the extractor's pattern and handed on, at its level and with its
// source location, to the program's default logger (which applies its own level and
// pattern, for its log file).
#include <memory>
#include <spdlog/spdlog.h>

namespace QZ64 {

// The console pattern between runs and around a run's separator lines.
inline constexpr const char* ExtractorLogPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";
// The console pattern of a run's indented lines.
inline constexpr const char* ExtractorRunLogPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] > %v";

// Made on first use with level info and ExtractorLogPattern; lives for the process.
spdlog::logger* ExtractorLog();

// Sets the pattern of the extractor's logger, in local time.
void ExtractorLogSetPattern(const char* pattern);

} // namespace QZ64

#define KINDREL_LOG_TRACE(...) SPDLOG_LOGGER_TRACE(QZ64::ExtractorLog(), __VA_ARGS__)
#define KINDREL_LOG_DEBUG(...) SPDLOG_LOGGER_DEBUG(QZ64::ExtractorLog(), __VA_ARGS__)
#define KINDREL_LOG_INFO(...) SPDLOG_LOGGER_INFO(QZ64::ExtractorLog(), __VA_ARGS__)
#define KINDREL_LOG_WARN(...) SPDLOG_LOGGER_WARN(QZ64::ExtractorLog(), __VA_ARGS__)
#define KINDREL_LOG_ERROR(...) SPDLOG_LOGGER_ERROR(QZ64::ExtractorLog(), __VA_ARGS__)
#define KINDREL_LOG_CRITICAL(...) SPDLOG_LOGGER_CRITICAL(QZ64::ExtractorLog(), __VA_ARGS__)
