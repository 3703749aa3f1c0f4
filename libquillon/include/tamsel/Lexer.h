#pragma once
// Turns the expression text of one directive into tokens. Keywords are recognised
// by prefix: "index" is the keyword in followed by the identifier dex, so context
// names that begin with in, if, else, then, true or false (other than include...)
// cannot be written as one identifier.
#include <cstddef>
#include <string>
#include <vector>

namespace tamsel {

enum class TokenType {
    IDENTIFIER,
    INTEGER,
    FLOAT,
    LPAREN,
    RPAREN,
    LBRACKET,
    RBRACKET,
    COMMA,
    OR,
    AND,
    EQUAL,
    ASSIGN,
    NOT,
    ADD,
    SUB,
    MUL,
    DIV,
    IN,
    STRING,
    IF,
    THEN,
    ELSE,
    ELSEIF,
    RANGE,
    TRUE,
    FALSE,
    END_OF_FILE,
};

struct Token {
    TokenType type;
    // The written form of operators and keywords, the name, the number as written,
    // a string literal's content; empty for END_OF_FILE.
    std::string value;
};

// Used once per expression text.
class Lexer {
  public:
    explicit Lexer(std::string source) : mSource(std::move(source)) {}

    // Every token of the source, always ending with one END_OF_FILE. Raises SyntaxError
    // "Unexpected character c". A string literal still open at the end is dropped.
    std::vector<Token> Tokenize();

    // The longest run of letters, digits and "_" from the current position, consumed.
    std::string ReadIdentifier();
    // The longest run of decimal digits from the current position, consumed.
    std::string ReadNumber();
    // The character after the current one, or NUL at the last one.
    char PeekNext() const;
    // False where the text at position begins with in, if, else, elseif, then, true or false.
    bool IsIdentifierStart(std::size_t position) const;

  private:
    bool StartsWith(const char* word) const;
    void ReadNumberToken(std::vector<Token>& tokens);
    void ReadSymbolToken(std::vector<Token>& tokens, bool& inString);

    std::string mSource;
    std::size_t mPosition = 0;
};

} // namespace tamsel
