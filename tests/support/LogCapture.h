#pragma once
// Makes a collecting logger the default logger while it lives, so a test can read
// the messages (without pattern) that the code under test logged; the previous
// default logger comes back afterwards.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qztest {

class LogCapture {
  public:
    LogCapture() : mSink(std::make_shared<Sink>()), mPrevious(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", mSink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(mPrevious); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Messages() const {
        std::lock_guard<std::mutex> lock(mSink->guard);
        return mSink->messages;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mSink->guard);
        mSink->messages.clear();
    }

  private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        mutable std::mutex guard;
        std::vector<std::string> messages;

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::lock_guard<std::mutex> lock(guard);
            messages.emplace_back(msg.payload.data(), msg.payload.size());
        }
        void flush_() override {}
    };

    std::shared_ptr<Sink> mSink;
    std::shared_ptr<spdlog::logger> mPrevious;
};

} // namespace qztest
