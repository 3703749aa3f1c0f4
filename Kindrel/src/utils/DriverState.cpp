/*
 * Answers the byte layer's questions by passing them to the extraction driver that is current at
 * the moment of the call. The forwarding object holds no state, so a driver that starts or ends
 * between two calls is noticed at the next one. One process-wide pointer names the answerer in
 * use: GetDriverState follows it, SetDriverState changes it, and it starts at the forwarding
 * object.
 */
#include "utils/DriverState.h"

#include "Companion.h"

#include <atomic>

namespace QZ64 {

namespace {

class RunningDriverState final : public DriverState {
  public:
    std::optional<uint32_t> FindSegment(uint8_t segment) override {
        Companion* driver = Companion::Instance;
        return driver != nullptr ? driver->FindSegment(segment) : std::nullopt;
    }

    std::optional<std::pair<uint32_t, uint32_t>> GetSegmentOffset(uint8_t segment) override {
        Companion* driver = Companion::Instance;
        return driver != nullptr ? driver->GetSegmentOffset(segment) : std::nullopt;
    }

    uint32_t GetCompressionType() override {
        Companion* driver = Companion::Instance;
        return driver != nullptr ? driver->GetCompressionType() : 0;
    }

    std::optional<uint32_t> GetCompressedSize() override {
        Companion* driver = Companion::Instance;
        return driver != nullptr ? driver->GetCompressedSize() : std::nullopt;
    }

    std::optional<FixedAddressMapping> GetFixedAddress() override {
        Companion* driver = Companion::Instance;
        if (driver == nullptr) {
            return std::nullopt;
        }
        // Without a mapping the answer is empty, not a mapping of zeros, which would read as
        // address 0 lying at ROM offset 0.
        const auto vram = driver->GetVramTranslation();
        if (!vram) {
            return std::nullopt;
        }
        return FixedAddressMapping { vram->first, vram->second };
    }

    bool IsDebug() override {
        Companion* driver = Companion::Instance;
        return driver != nullptr && driver->IsDebug();
    }
};

RunningDriverState sRunning;
// The atomic covers the pointer alone: a reference taken before a swap still names the earlier
// state.
std::atomic<DriverState*> sState { &sRunning };

} // namespace

DriverState& GetDriverState() {
    return *sState.load();
}

void SetDriverState(DriverState* state) {
    sState.store(state != nullptr ? state : &sRunning);
}

} // namespace QZ64
