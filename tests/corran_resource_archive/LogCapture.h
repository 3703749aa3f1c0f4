/*
 * Swaps spdlog's default logger for one whose only sink appends each message to a vector, which
 * the query methods then search. Count, Has and HasPrefix work on the copy that Messages takes
 * under the lock, so other threads may go on logging meanwhile. Captures that overlap must end in
 * reverse order of creation, or the wrong logger is left as the default.
 */
#pragma once
// Records every message logged through the default logger while it lives, at every
// level, and puts the previous default logger back when it goes.
#include <algorithm>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace qztest {

class LogCapture {
  public:
    struct Message {
        spdlog::level::level_enum level;
        std::string text;
    };

    LogCapture() : mPrevious(spdlog::default_logger()), mSink(std::make_shared<Sink>()) {
        auto logger = std::make_shared<spdlog::logger>("capture", mSink);
        // A new logger starts at info and would drop debug and trace messages.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(mPrevious); }
    // A copy would put the previous logger back a second time, at the end of its own life.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Message> Messages() {
        std::lock_guard lock(mSink->messagesMutex);
        return mSink->messages;
    }
    // How many messages at level equal text exactly.
    size_t Count(spdlog::level::level_enum level, const std::string& text) {
        const auto all = Messages();
        return std::count_if(all.begin(), all.end(),
                             [&](const Message& m) { return m.level == level && m.text == text; });
    }
    bool Has(spdlog::level::level_enum level, const std::string& text) { return Count(level, text) > 0; }
    // Whether a message at level starts with prefix.
    bool HasPrefix(spdlog::level::level_enum level, const std::string& prefix) {
        const auto all = Messages();
        // Searching backwards from position 0 can match only at the very start.
        return std::any_of(all.begin(), all.end(),
                           [&](const Message& m) { return m.level == level && m.text.rfind(prefix, 0) == 0; });
    }
    void Clear() {
        std::lock_guard lock(mSink->messagesMutex);
        mSink->messages.clear();
    }

  private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        std::mutex messagesMutex;
        std::vector<Message> messages;

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::lock_guard lock(messagesMutex);
            // The payload is a view that is valid only during this call, so its text is copied. It
            // carries no timestamp or level prefix, which lets tests compare whole messages.
            messages.push_back({ msg.level, std::string(msg.payload.begin(), msg.payload.end()) });
        }
        void flush_() override {}
    };

    std::shared_ptr<spdlog::logger> mPrevious;
    std::shared_ptr<Sink> mSink;
};

} // namespace qztest
