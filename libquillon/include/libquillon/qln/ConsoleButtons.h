#pragma once
// The console controller's buttons as bits of PadRawInput::buttons. Bits 0x0040 and
// 0x0080 belong to no button.
#include <cstdint>

namespace QLN {

enum ConsoleButton : uint16_t {
    A = 0x8000,
    B = 0x4000,
    Z = 0x2000,
    Start = 0x1000,
    DUp = 0x0800,
    DDown = 0x0400,
    DLeft = 0x0200,
    DRight = 0x0100,
    L = 0x0020,
    R = 0x0010,
    CUp = 0x0008,
    CDown = 0x0004,
    CLeft = 0x0002,
    CRight = 0x0001,
};

} // namespace QLN
