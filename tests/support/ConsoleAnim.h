#pragma once
// An animation as the console stores it (big-endian), written by the tests: frames 1
// to 30 and two elements, bone 1 with two keyframes (the first flagged) and bone 2,
// transform 7, with one.
#include "support/GraphicsResources.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

inline std::vector<uint8_t> ConsoleAnimBytes() {
    const std::string bytes = ByteWriter(true)
                                  .U16(1)
                                  .U16(30)
                                  .U16(2)
                                  .U16(0)
                                  .U16(0x0010)
                                  .U16(2)
                                  .U16(0x8001)
                                  .U16(64)
                                  .U16(0x001E)
                                  .U16(0xFF80)
                                  .U16(0x0027)
                                  .U16(1)
                                  .U16(0x4005)
                                  .U16(32)
                                  .Data();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace qztest
