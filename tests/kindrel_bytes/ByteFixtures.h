#pragma once
// Fixtures for the extractor's byte layer: a capture of the log, and a driver state
// that a test fills in (segments, the current file's decoding state, the debug flag).
#include "utils/DriverState.h"

#include <map>
#include <memory>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sstream>
#include <string>

namespace qztest {

// Routes every log line to memory while it lives, as "level|message" lines.
class LogCapture {
  public:
    LogCapture() : mPrevious(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(mText);
        sink->set_pattern("%l|%v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(mPrevious); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return mText.str(); }

    // Lines of that level ("warning", "error", "info") that contain the text.
    int Count(const std::string& level, const std::string& contains = "") const {
        std::istringstream lines(mText.str());
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            if (line.rfind(level + "|", 0) == 0 && line.find(contains) != std::string::npos) {
                count++;
            }
        }
        return count;
    }

  private:
    std::ostringstream mText;
    std::shared_ptr<spdlog::logger> mPrevious;
};

// Installed as the driver state while it lives.
class FakeDriverState : public QZ64::DriverState {
  public:
    FakeDriverState() { QZ64::SetDriverState(this); }
    ~FakeDriverState() override { QZ64::SetDriverState(nullptr); }
    FakeDriverState(const FakeDriverState&) = delete;
    FakeDriverState& operator=(const FakeDriverState&) = delete;

    std::optional<uint32_t> FindSegment(uint8_t segment) override {
        const auto found = segments.find(segment);
        return found != segments.end() ? std::optional(found->second) : std::nullopt;
    }
    std::optional<std::pair<uint32_t, uint32_t>> GetSegmentOffset(uint8_t segment) override {
        const auto found = ranges.find(segment);
        return found != ranges.end() ? std::optional(found->second) : std::nullopt;
    }
    uint32_t GetCompressionType() override { return compressionType; }
    std::optional<uint32_t> GetCompressedSize() override { return compressedSize; }
    std::optional<QZ64::FixedAddressMapping> GetFixedAddress() override { return fixed; }
    bool IsDebug() override { return debug; }

    std::map<uint8_t, uint32_t> segments;
    std::map<uint8_t, std::pair<uint32_t, uint32_t>> ranges;
    uint32_t compressionType = 0;
    std::optional<uint32_t> compressedSize;
    std::optional<QZ64::FixedAddressMapping> fixed;
    bool debug = false;
};

} // namespace qztest
