#pragma once
// The block encoder behind Mio0Encode, Yay0Encode and Yay1Encode. The three formats
// share their layout (16-byte header, flag bits, back-reference stream, literal
// stream) and differ in the longest back-reference and how its length is written.
#include <cstdint>
#include <vector>

namespace QZ64 {

enum class LzBackRefForm {
    Mio0, // lengths 3-18 in the top nibble as length - 3
    Yay,  // lengths 3-17 as length - 2; 18-273 as a zero nibble and a data byte length - 18
};

// The whole block: magic, length, back-reference offset, literal offset, then the
// streams. Sized as it is built, so no input can overrun it.
std::vector<uint8_t> LzEncodeBlock(const uint8_t* data, uint32_t length, const char (&magic)[5], LzBackRefForm form);

} // namespace QZ64
