#pragma once
// Records every message logged through the default logger while it lives, at every
// level, and puts the previous default logger back when it goes.
#include <spdlog/common.h>

#include <memory>
#include <string>
#include <vector>

namespace spdlog {
class logger;
}

namespace qztest {

class LogCapture {
  public:
    struct Message {
        spdlog::level::level_enum level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Message> Messages() const;
    // The messages' texts alone, in order.
    std::vector<std::string> Texts() const;
    // Every message as a "level|text" line ("warning|...", "error|...").
    std::string Text() const;
    bool Contains(const std::string& fragment) const;
    // How many messages at level equal text exactly.
    size_t Count(spdlog::level::level_enum level, const std::string& text) const;
    bool Has(spdlog::level::level_enum level, const std::string& text) const { return Count(level, text) > 0; }
    // The same with the level's name ("info", "warning", ...).
    bool Has(const std::string& level, const std::string& text) const;
    // How many messages at level hold fragment.
    size_t CountContaining(spdlog::level::level_enum level, const std::string& fragment) const;
    // Whether a message at level starts with prefix.
    bool HasPrefix(spdlog::level::level_enum level, const std::string& prefix) const;
    // The messages a forged name would break: those holding a control character (a
    // line break, an escape code) or longer than maxBytes.
    std::vector<std::string> UnsafeMessages(size_t maxBytes = 2048) const;
    void Clear();

  private:
    struct Sink;
    std::shared_ptr<spdlog::logger> mPrevious;
    std::shared_ptr<Sink> mSink;
};

} // namespace qztest
