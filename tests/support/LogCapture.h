#pragma once
// Collects what the framework logs while it lives: the default logger is swapped
// for one that writes "level|message" lines into memory, and put back afterwards.
#include <memory>
#include <sstream>
#include <string>

namespace spdlog {
class logger;
}

namespace qztest {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const;
    bool Contains(const std::string& fragment) const;
    // Whether exactly this message was logged at that level ("info", "warning", ...).
    bool Has(const std::string& level, const std::string& message) const;

  private:
    std::shared_ptr<std::ostringstream> mStream;
    std::shared_ptr<spdlog::logger> mPrevious;
};

} // namespace qztest
