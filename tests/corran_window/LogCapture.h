/*
 * Swaps spdlog's default logger for one that writes to a sink in memory, and lets a test count the
 * messages by level and text. Messages may come from several threads; the sink's mutex guards both
 * storing and copying them. Captures that overlap must end in reverse order, or the wrong logger
 * is put back.
 */
#pragma once
// Collects every message of the default logger, at every level, while it lives;
// the previous default logger comes back when it goes.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace qztest {

struct LogEntry {
    spdlog::level::level_enum level;
    std::string text;
};

class LogCapture {
  public:
    // The previous logger is saved before the new one replaces it.
    LogCapture() : mPrevious(spdlog::default_logger()), mSink(std::make_shared<Sink>()) {
        auto logger = std::make_shared<spdlog::logger>("capture", mSink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(mPrevious); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const { return mSink->Entries(); }

    // How many messages of that level hold the text.
    size_t Count(spdlog::level::level_enum level, const std::string& text) const {
        // One copy serves the whole count: begin and end must come from the same vector, and
        // Entries returns a new one at each call.
        const auto entries = Entries();
        return std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
            return e.level == level && e.text.find(text) != std::string::npos;
        });
    }

  private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
      public:
        std::vector<LogEntry> Entries() {
            std::lock_guard<std::mutex> lock(mutex_);
            return mEntries;
        }

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            // The payload is copied because the message only views text that is gone after the
            // call. base_sink already holds the mutex here, so locking it again would deadlock.
            mEntries.push_back({ msg.level, std::string(msg.payload.data(), msg.payload.size()) });
        }
        void flush_() override {}

      private:
        std::vector<LogEntry> mEntries;
    };

    std::shared_ptr<spdlog::logger> mPrevious;
    std::shared_ptr<Sink> mSink;
};

} // namespace qztest
