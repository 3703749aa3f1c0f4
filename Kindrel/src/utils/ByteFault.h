#pragma once
// The extractor's one rule for bytes that do not add up: a read past the end of a
// buffer, a back-reference before the start of the output, a range whose end lies
// below its start, or a header size that disagrees with its buffer fails the asset
// being read. The fault is logged once at error level with the caller's location;
// functions that throw then raise std::runtime_error with the same text, the
// C-style codecs return their failure value. Nothing is read or written outside a
// buffer.
#include <cstdint>
#include <source_location>
#include <string>

namespace QZ64 {

// True when count bytes starting at offset lie inside a buffer of size bytes.
constexpr bool FitsIn(uint64_t offset, uint64_t count, uint64_t size) {
    return offset <= size && count <= size - offset;
}

void LogByteFault(const std::string& message, std::source_location where = std::source_location::current());

// Logs the fault, then throws it as std::runtime_error.
[[noreturn]] void ThrowByteFault(const std::string& message,
                                 std::source_location where = std::source_location::current());

} // namespace QZ64
