// The application's log: one asynchronous logger writing through its own worker
// thread into a size-rotated file, made the logging library's default logger.
#include "corran/Context.h"
#include "corran/EarlyLog.h"
#include "RetireLogger.h"

#include <spdlog/async.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace Corran {

namespace {

constexpr size_t kQueueSize = 8192;
constexpr size_t kWorkerThreads = 1;
constexpr size_t kMaxFileSize = 10485760;
constexpr size_t kRotatedFiles = 10;
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%@] [%l] %v";
constexpr size_t kEarlyMessages = 256;

// What the default logger was told before the log file existed; main thread only.
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sEarlyMessages;

// Writes the held messages the logger would write into its file, then stops holding.
// The holding sink stays with the previous default logger (other threads may be
// logging through it) but takes nothing more.
void WriteEarlyMessages(const spdlog::logger& logger, spdlog::sinks::sink& file) {
    if (sEarlyMessages == nullptr) {
        return;
    }
    for (const auto& message : sEarlyMessages->last_raw()) {
        if (logger.should_log(message.level)) {
            file.log(message);
        }
    }
    file.flush();
    sEarlyMessages->set_level(spdlog::level::off);
    sEarlyMessages.reset();
}

// Why the log may not be opened at path, empty when it may: the file is appended to
// wherever its name leads, so a link in its place or in its folder's would write
// outside the home, and a named pipe or device would hold the start on its open.
std::string LogFileFault(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path.parent_path(), error))) {
        return path.parent_path().string() + " is a link";
    }
    const fs::file_status file = fs::symlink_status(path, error);
    if (fs::is_symlink(file)) {
        return path.string() + " is a link";
    }
    if (fs::exists(file) && !fs::is_regular_file(file)) {
        return path.string() + " is not a regular file";
    }
    return {};
}

} // namespace

void HoldEarlyLogMessages() {
    if (sEarlyMessages != nullptr) {
        return;
    }
    sEarlyMessages = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kEarlyMessages);
    spdlog::default_logger()->sinks().push_back(sEarlyMessages);
}

bool Context::InitLogging(int32_t level) {
    if (mLogger != nullptr) {
        return true;
    }
    const std::string path = MakePathInAppDirectory("logs/" + mName + ".log");
    if (const std::string fault = LogFileFault(path); !fault.empty()) {
        std::fprintf(stderr, "Log initialization failed: %s; the program runs without its log file\n", fault.c_str());
        return false;
    }
    try {
        // The library's own pool; this logger does not use it.
        spdlog::init_thread_pool(
            kQueueSize, kWorkerThreads, [] {}, [] {});

        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, kMaxFileSize, kRotatedFiles, false);

        mLoggerThreadPool = std::make_shared<spdlog::details::thread_pool>(kQueueSize, kWorkerThreads);
        mLogger = std::make_shared<spdlog::async_logger>(mName, std::move(sink), mLoggerThreadPool,
                                                         spdlog::async_overflow_policy::block);
        // The level comes from a setting the user can edit: keep it within trace..off.
        mLogger->set_level(static_cast<spdlog::level::level_enum>(
            std::clamp<int32_t>(level, spdlog::level::trace, spdlog::level::off)));
        mLogger->flush_on(spdlog::level::info);
        mLogger->set_pattern(kPattern);
        WriteEarlyMessages(*mLogger, *mLogger->sinks().front());

        spdlog::register_logger(mLogger);
        spdlog::set_default_logger(mLogger);
    } catch (const spdlog::spdlog_ex& error) {
        std::printf("Log initialization failed: %s\n", error.what());
        std::fflush(stdout);
        return false;
    }
    return true;
}

void RetireLogger(const spdlog::logger& logger) {
    auto fallback = std::make_shared<spdlog::logger>(logger.name(), std::make_shared<spdlog::sinks::stderr_sink_mt>());
    fallback->set_level(logger.level());
    fallback->set_pattern("[%l] %v");
    // The default is replaced in one step (it takes the name over too): a log call on
    // another thread never finds the library without one.
    if (spdlog::default_logger_raw() == &logger) {
        spdlog::set_default_logger(fallback);
    } else if (spdlog::get(logger.name()).get() == &logger) {
        spdlog::drop(logger.name());
        spdlog::register_logger(fallback);
    }
}

} // namespace Corran
