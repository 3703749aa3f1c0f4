#include "tamsel/Directives.h"

#include "tamsel/CharClass.h"
#include "tamsel/Errors.h"
#include "tamsel/Parser.h"

namespace tamsel {

std::string ReadDirectiveName(const char*& position, const char* end) {
    const char* start = position;
    while (position != end && (IsLetter(*position) || *position == '_')) {
        position++;
    }
    return std::string(start, position);
}

ast::NodePtr ParseAccolade(const char*& position, const char* end) {
    if (position == end || *position != '{') {
        throw SyntaxError("Unterminated accolade");
    }
    int depth = 0;
    for (const char* scan = position; scan != end; scan++) {
        if (*scan == '{') {
            depth++;
        } else if (*scan == '}') {
            depth--;
        }
        if (depth == 0) {
            std::string inner(position + 1, scan);
            position = scan + 1;
            return ParseExpression(std::move(inner));
        }
    }
    throw SyntaxError("Unterminated accolade");
}

ast::NodePtr ParseParenthesis(const char*& position, const char* end) {
    int depth = 0;
    for (const char* scan = position; scan != end; scan++) {
        if (*scan == '(') {
            depth++;
        } else if (*scan == ')') {
            depth--;
        }
        if (depth == 0) {
            std::string text(position, scan + 1);
            position = scan + 1;
            return ParseExpression(std::move(text));
        }
    }
    throw SyntaxError("Unterminated parenthesis");
}

} // namespace tamsel
