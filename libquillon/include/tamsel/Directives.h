#pragma once
// Scanners for what follows the "@" of a directive in a template body. Each takes the position
// of its first character and the end of the text, and leaves the position after
// what it consumed.
#include "tamsel/Ast.h"

#include <string>

namespace tamsel {

// The longest run of letters and "_" (no digits).
std::string ReadDirectiveName(const char*& position, const char* end);

// At a "{": the expression between it and its matching "}" (braces counted even
// inside string literals). SyntaxError "Unterminated accolade" when the text ends first.
ast::NodePtr ParseAccolade(const char*& position, const char* end);

// From the position up to the first character after which the parentheses balance,
// parsed as one expression with its outer parentheses. SyntaxError "Unterminated
// parenthesis" when the text ends first.
ast::NodePtr ParseParenthesis(const char*& position, const char* end);

} // namespace tamsel
