#pragma once
// The extractor's one rule for bytes that do not add up: a read past the end of a
// buffer, a back-reference before the start of the output, a range whose end lies
// below its start, or a header size that disagrees with its buffer fails the asset
// being read. The fault is logged once at error level with the caller's location;
// functions that throw then raise std::runtime_error with the same text, the
// C-style codecs return their failure value. Nothing is read or written outside a
// buffer.
#include <cstdint>
#include <string>

namespace QZ64 {

// The caller's file, line and function, filled in where a function with a defaulted
// parameter of this type is called (std::source_location needs a newer clang than 14).
struct SourceLocation {
    const char* File;
    int Line;
    const char* Function;

    static constexpr SourceLocation Current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) {
        return { file, line, function };
    }
};

// True when count bytes starting at offset lie inside a buffer of size bytes.
constexpr bool FitsIn(uint64_t offset, uint64_t count, uint64_t size) {
    return offset <= size && count <= size - offset;
}

void LogByteFault(const std::string& message, SourceLocation where = SourceLocation::Current());

// Logs the fault, then throws it as std::runtime_error.
[[noreturn]] void ThrowByteFault(const std::string& message, SourceLocation where = SourceLocation::Current());

} // namespace QZ64
