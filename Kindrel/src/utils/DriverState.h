#pragma once
// What the byte layer reads of the running extraction: the segment tables, the
// current file's decoding state and the debug flag. The running driver
// (Companion::Instance) answers by default, and a state with nothing set when no
// extraction runs; SetDriverState puts another answerer in its place.
#include <cstdint>
#include <optional>
#include <utility>

namespace QZ64 {

// Addresses from address on lie in the ROM from romOffset on.
struct FixedAddressMapping {
    uint32_t address;
    uint32_t romOffset;
};

class DriverState {
  public:
    virtual ~DriverState() = default;

    virtual std::optional<uint32_t> FindSegment(uint8_t segment) = 0;
    virtual std::optional<std::pair<uint32_t, uint32_t>> GetSegmentOffset(uint8_t segment) = 0;
    virtual uint32_t GetCompressionType() = 0;
    virtual std::optional<uint32_t> GetCompressedSize() = 0;
    virtual std::optional<FixedAddressMapping> GetFixedAddress() = 0;
    virtual bool IsDebug() = 0;
};

DriverState& GetDriverState();
// The state must outlive its use; null brings back the running driver's.
void SetDriverState(DriverState* state);

} // namespace QZ64
