#pragma once
// A driver state that a test fills in (segments, the current file's decoding state,
// the debug flag), and the shared log capture.
#include "support/LogCapture.h"
#include "utils/DriverState.h"

#include <map>
#include <spdlog/spdlog.h>

namespace qztest {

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
