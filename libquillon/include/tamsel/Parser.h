#pragma once
// Parses the tokens of one expression. Precedence, loosest first: "=", "||", "&&",
// "==", "*", "/", "+", "-", "in", ".."; every level is left-associative. The
// arithmetic order is the reverse of the usual one: a + b * c is (a + b) * c.
#include "tamsel/Ast.h"
#include "tamsel/Lexer.h"

#include <cstddef>
#include <vector>

namespace tamsel {

class Parser {
  public:
    explicit Parser(std::vector<Token> tokens) : mTokens(std::move(tokens)) {}

    // One expression from the current position; tokens after it are ignored. Raises
    // SyntaxError or std::runtime_error "Unexpected token", std::bad_variant_access for
    // an assignment to a non-name, std::out_of_range for literals beyond 32 bits, and
    // SyntaxError "Expression nested too deeply" past the nesting limit.
    ast::NodePtr Parse();

    bool Check(TokenType type) const;
    bool Match(TokenType type);
    // Consumes a token of that type, else raises SyntaxError "Unexpected token".
    Token Expect(TokenType type);
    Token Previous() const;

    ast::NodePtr ParseAssignment();
    ast::NodePtr ParseOr();
    ast::NodePtr ParseAnd();
    ast::NodePtr ParseEquality();
    ast::NodePtr ParseMultiplication();
    ast::NodePtr ParseDivision();
    ast::NodePtr ParseAddition();
    ast::NodePtr ParseSubtraction();
    ast::NodePtr ParseIn();
    ast::NodePtr ParseRange();
    ast::NodePtr ParsePrimary();

  private:
    template <typename NodeType> ast::NodePtr ParseLevel(TokenType op, ast::NodePtr (Parser::*next)());
    ast::NodePtr ParseIf();
    ast::NodePtr ParseName();
    void CheckDepth(int depth) const;

    std::vector<Token> mTokens;
    std::size_t mPosition = 0;
    // Depth of the tree returned last, and how many primaries are being parsed inside
    // each other: both are bounded so that evaluating or freeing a tree cannot exhaust the stack.
    int mLastDepth = 0;
    int mNesting = 0;
};

// Tokenizes and parses one expression text.
ast::NodePtr ParseExpression(std::string text);

} // namespace tamsel
