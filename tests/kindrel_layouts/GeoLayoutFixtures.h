#pragma once
// Layout commands for the tests: console layouts written big-endian command by command
// at the positions a test chooses, and records built value by value.
#include "factories/qz64/GeoLayoutData.h"
#include "support/GraphicsResources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace geotest {

// A console layout: each command's bytes placed at its position, zeros between.
class ConsoleLayout {
  public:
    // The 8-byte head (opcode, next) and then body, at position.
    ConsoleLayout& At(uint32_t position, uint32_t opcode, uint32_t next, const qztest::ByteWriter& body) {
        const std::string bytes = qztest::ByteWriter(true).U32(opcode).U32(next).Data() + body.Data();
        return Raw(position, bytes);
    }
    ConsoleLayout& Raw(uint32_t position, const std::string& bytes) {
        if (mBytes.size() < position + bytes.size()) {
            mBytes.resize(position + bytes.size());
        }
        std::copy(bytes.begin(), bytes.end(), mBytes.begin() + position);
        return *this;
    }
    std::vector<uint8_t> Bytes() const { return mBytes; }

  private:
    std::vector<uint8_t> mBytes;
};

inline qztest::ByteWriter Be() {
    return qztest::ByteWriter(true);
}

inline QZ64::GeoCommand Command(uint32_t opcode, uint32_t offset, uint32_t next, std::vector<QZ64::GeoValue> values) {
    return { opcode, next, std::move(values), offset };
}

// A LoadDL command record.
inline QZ64::GeoCommand LoadDL(uint32_t offset, uint32_t next, uint16_t dlIndex, uint16_t triCount) {
    return Command(3, offset, next, { dlIndex, triCount });
}

} // namespace geotest
