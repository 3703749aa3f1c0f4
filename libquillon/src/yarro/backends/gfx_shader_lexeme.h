#pragma once
// A token of a shader source as the budget reads it: a view of the text it was cut
// from, what kind of token it is, and whether it touches the one before it (so that
// "<" "=" read as "<=").
#include <cstdint>
#include <string_view>

namespace Yarro {

enum class LexKind : uint8_t { Identifier, Number, Open, Close, Brace, Colon, Paste, Other };

struct Lexeme {
    std::string_view text;
    LexKind kind;
    // No space between this token and the one before it.
    bool glued;
};

} // namespace Yarro
