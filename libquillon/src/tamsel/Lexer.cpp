#include "tamsel/Lexer.h"

#include "tamsel/CharClass.h"
#include "tamsel/Errors.h"

namespace tamsel {

namespace {

constexpr const char* kKeywords[] = { "in", "if", "else", "elseif", "then", "true", "false" };

[[noreturn]] void ThrowUnexpected(char c) {
    throw SyntaxError(std::string("Unexpected character ") + c);
}

} // namespace

bool Lexer::StartsWith(const char* word) const {
    return mSource.compare(mPosition, std::char_traits<char>::length(word), word) == 0;
}

std::string Lexer::ReadIdentifier() {
    const std::size_t start = mPosition;
    while (mPosition < mSource.size() &&
           (IsLetter(mSource[mPosition]) || IsDigit(mSource[mPosition]) || mSource[mPosition] == '_')) {
        mPosition++;
    }
    return mSource.substr(start, mPosition - start);
}

std::string Lexer::ReadNumber() {
    const std::size_t start = mPosition;
    while (mPosition < mSource.size() && IsDigit(mSource[mPosition])) {
        mPosition++;
    }
    return mSource.substr(start, mPosition - start);
}

char Lexer::PeekNext() const {
    return mPosition + 1 < mSource.size() ? mSource[mPosition + 1] : '\0';
}

bool Lexer::IsIdentifierStart(std::size_t position) const {
    for (const char* keyword : kKeywords) {
        if (mSource.compare(position, std::char_traits<char>::length(keyword), keyword) == 0) {
            return false;
        }
    }
    return true;
}

std::vector<Token> Lexer::Tokenize() {
    std::vector<Token> tokens;
    bool inString = false;
    std::string literal;
    while (mPosition < mSource.size()) {
        const char c = mSource[mPosition];
        if (inString) {
            if (c == '"') {
                tokens.push_back({ TokenType::STRING, std::move(literal) });
                literal.clear();
                inString = false;
            } else {
                literal += c;
            }
            mPosition++;
        } else if (IsSpace(c)) {
            mPosition++;
        } else if (c == '_' || (IsLetter(c) && IsIdentifierStart(mPosition))) {
            tokens.push_back({ TokenType::IDENTIFIER, ReadIdentifier() });
        } else if (IsDigit(c)) {
            ReadNumberToken(tokens);
        } else {
            ReadSymbolToken(tokens, inString);
        }
    }
    tokens.push_back({ TokenType::END_OF_FILE, "" });
    return tokens;
}

// Digits directly followed by ".." stay an integer so that 0..4 is a range.
void Lexer::ReadNumberToken(std::vector<Token>& tokens) {
    std::string number = ReadNumber();
    if (StartsWith("..") || mPosition >= mSource.size() || mSource[mPosition] != '.') {
        tokens.push_back({ TokenType::INTEGER, std::move(number) });
        return;
    }
    mPosition++;
    number += '.';
    number += ReadNumber();
    tokens.push_back({ TokenType::FLOAT, std::move(number) });
}

// Operators, the opening quote, and keywords (a letter reaches here only at one).
void Lexer::ReadSymbolToken(std::vector<Token>& tokens, bool& inString) {
    const char c = mSource[mPosition];
    auto emit = [&](TokenType type, const char* text) {
        tokens.push_back({ type, text });
        mPosition += std::char_traits<char>::length(text);
    };
    switch (c) {
        case '(':
            return emit(TokenType::LPAREN, "(");
        case ')':
            return emit(TokenType::RPAREN, ")");
        case '[':
            return emit(TokenType::LBRACKET, "[");
        case ']':
            return emit(TokenType::RBRACKET, "]");
        case ',':
            return emit(TokenType::COMMA, ",");
        case '+':
            return emit(TokenType::ADD, "+");
        case '-':
            return emit(TokenType::SUB, "-");
        case '*':
            return emit(TokenType::MUL, "*");
        case '/':
            return emit(TokenType::DIV, "/");
        case '!':
            return emit(TokenType::NOT, "!");
        case '"':
            inString = true;
            mPosition++;
            return;
        case ';':
            mPosition++;
            return;
        case '=':
            return PeekNext() == '=' ? emit(TokenType::EQUAL, "==") : emit(TokenType::ASSIGN, "=");
        case '&':
            if (PeekNext() == '&') {
                return emit(TokenType::AND, "&&");
            }
            break;
        case '|':
            if (PeekNext() == '|') {
                return emit(TokenType::OR, "||");
            }
            break;
        case '.':
            if (PeekNext() == '.') {
                return emit(TokenType::RANGE, "..");
            }
            break;
        case 'e':
            if (StartsWith("elseif")) {
                return emit(TokenType::ELSEIF, "elseif");
            }
            if (StartsWith("else")) {
                return emit(TokenType::ELSE, "else");
            }
            break;
        case 'f':
            if (StartsWith("false")) {
                return emit(TokenType::FALSE, "false");
            }
            break;
        case 'i':
            if (StartsWith("include")) {
                tokens.push_back({ TokenType::IDENTIFIER, ReadIdentifier() });
                return;
            }
            if (PeekNext() == 'n') {
                return emit(TokenType::IN, "in");
            }
            if (PeekNext() == 'f') {
                return emit(TokenType::IF, "if");
            }
            break;
        case 't':
            if (StartsWith("then")) {
                return emit(TokenType::THEN, "then");
            }
            if (StartsWith("true")) {
                return emit(TokenType::TRUE, "true");
            }
            break;
        default:
            break;
    }
    ThrowUnexpected(c);
}

} // namespace tamsel
