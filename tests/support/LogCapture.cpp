/*
 * Puts a logger with one in-memory sink in the place of spdlog's default and answers questions
 * from what that sink has stored. The searches work on a copy taken by Messages(), so other
 * threads can go on logging meanwhile. Captures that overlap must end in reverse order, as each
 * puts back the logger it found.
 */
#include "support/LogCapture.h"

#include <algorithm>
#include <mutex>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace qztest {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    // A lock apart from base_sink's own, which is held around sink_it_ but is protected, so that
    // Messages() and Clear() could not take it.
    mutable std::mutex messagesMutex;
    std::vector<Message> messages;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(messagesMutex);
        // The payload is a view that is good only during this call, so it is copied; no formatter
        // runs, so the text has no time stamp or line end.
        messages.push_back({ msg.level, std::string(msg.payload.begin(), msg.payload.end()) });
    }
    void flush_() override {}
};

LogCapture::LogCapture() : mPrevious(spdlog::default_logger()), mSink(std::make_shared<Sink>()) {
    auto logger = std::make_shared<spdlog::logger>("capture", mSink);
    // A new spdlog logger starts at info, which would drop trace and debug messages.
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

LogCapture::~LogCapture() {
    spdlog::set_default_logger(mPrevious);
}

std::vector<LogCapture::Message> LogCapture::Messages() const {
    std::lock_guard lock(mSink->messagesMutex);
    return mSink->messages;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : Messages()) {
        texts.push_back(m.text);
    }
    return texts;
}

std::string LogCapture::Text() const {
    std::string text;
    for (const auto& m : Messages()) {
        const auto level = spdlog::level::to_string_view(m.level);
        text.append(level.data(), level.size()).append("|").append(m.text).append("\n");
    }
    return text;
}

// Searches the joined lines, so a fragment can match the level too: "error|disk" finds an error
// whose text starts with "disk".
bool LogCapture::Contains(const std::string& fragment) const {
    return Text().find(fragment) != std::string::npos;
}

size_t LogCapture::Count(spdlog::level::level_enum level, const std::string& text) const {
    const auto all = Messages();
    return std::count_if(all.begin(), all.end(), [&](const Message& m) { return m.level == level && m.text == text; });
}

size_t LogCapture::CountContaining(spdlog::level::level_enum level, const std::string& fragment) const {
    const auto all = Messages();
    return std::count_if(all.begin(), all.end(), [&](const Message& m) {
        return m.level == level && m.text.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Has(const std::string& level, const std::string& text) const {
    // from_str gives off for a name it does not know, so a misspelt level reads as a message that
    // was not logged.
    return Has(spdlog::level::from_str(level), text);
}

bool LogCapture::HasPrefix(spdlog::level::level_enum level, const std::string& prefix) const {
    const auto all = Messages();
    // rfind from position 0 can match only at the start; an empty prefix fits any message at that
    // level.
    return std::any_of(all.begin(), all.end(),
                       [&](const Message& m) { return m.level == level && m.text.rfind(prefix, 0) == 0; });
}

std::vector<std::string> LogCapture::UnsafeMessages(size_t maxBytes) const {
    std::vector<std::string> unsafe;
    for (const auto& m : Messages()) {
        const bool control = std::any_of(m.text.begin(), m.text.end(), [](char c) {
            // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as below
            // 0x20: 0xC3 would be -61.
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        });
        if (control || m.text.size() > maxBytes) {
            // Holds the first 200 bytes only, so the control character that put a message here may
            // lie past the cut.
            unsafe.push_back(m.text.substr(0, 200));
        }
    }
    return unsafe;
}

void LogCapture::Clear() {
    std::lock_guard lock(mSink->messagesMutex);
    mSink->messages.clear();
}

} // namespace qztest
