#include "tamsel/Parser.h"

#include "tamsel/Checked.h"
#include "tamsel/Errors.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace tamsel {

namespace {

// Deep enough for any real expression, shallow enough for a small thread stack.
constexpr int kMaxExpressionDepth = 200;

template <typename T> ast::NodePtr MakeNode(T alternative) {
    return std::make_shared<ast::ASTNode>(ast::ASTNode { std::move(alternative) });
}

// Digits as a signed 32-bit number, reported the way std::stoi reports them.
std::int32_t ToInteger(const std::string& digits) {
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw std::invalid_argument("invalid stoi argument");
    }
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) {
            throw std::out_of_range("stoi argument out of range");
        }
    }
    return static_cast<std::int32_t>(value);
}

// A decimal float read the same in every locale, reported the way std::stof reports it.
float ToFloat(const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        throw std::out_of_range("stof argument out of range");
    }
    if (error != std::errc() || stop != end) {
        throw std::invalid_argument("invalid stof argument");
    }
    return value;
}

// Counts one primary being parsed inside others for as long as it lives.
class NestingScope {
  public:
    explicit NestingScope(int& nesting) : mNesting(nesting) {
        if (++mNesting > kMaxExpressionDepth) {
            mNesting--;
            throw SyntaxError("Expression nested too deeply");
        }
    }
    ~NestingScope() { mNesting--; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

  private:
    int& mNesting;
};

} // namespace

ast::NodePtr ParseExpression(std::string text) {
    return Parser(Lexer(std::move(text)).Tokenize()).Parse();
}

ast::NodePtr Parser::Parse() {
    return ParseAssignment();
}

bool Parser::Check(TokenType type) const {
    return mPosition < mTokens.size() && mTokens[mPosition].type == type;
}

bool Parser::Match(TokenType type) {
    if (!Check(type)) {
        return false;
    }
    mPosition++;
    return true;
}

Token Parser::Expect(TokenType type) {
    if (!Check(type)) {
        throw SyntaxError("Unexpected token");
    }
    return mTokens[mPosition++];
}

Token Parser::Previous() const {
    return mTokens.at(mPosition - 1);
}

void Parser::CheckDepth(int depth) const {
    if (depth > kMaxExpressionDepth) {
        throw SyntaxError("Expression nested too deeply");
    }
}

template <typename NodeType> ast::NodePtr Parser::ParseLevel(TokenType op, ast::NodePtr (Parser::*next)()) {
    ast::NodePtr left = (this->*next)();
    int depth = mLastDepth;
    while (Match(op)) {
        ast::NodePtr right = (this->*next)();
        depth = std::max(depth, mLastDepth) + 1;
        CheckDepth(depth);
        NodeType node;
        node.left = std::move(left);
        node.right = std::move(right);
        left = MakeNode(std::move(node));
    }
    mLastDepth = depth;
    return left;
}

// The target must be a plain name: a = b = c fails on its second "=".
ast::NodePtr Parser::ParseAssignment() {
    ast::NodePtr left = ParseOr();
    int depth = mLastDepth;
    while (Match(TokenType::ASSIGN)) {
        ast::NodePtr value = ParseOr();
        depth = std::max(depth, mLastDepth) + 1;
        CheckDepth(depth);
        std::string name = Checked<ast::Identifier>(left->value).name;
        left = MakeNode(ast::AssignNode { std::move(name), std::move(value) });
    }
    mLastDepth = depth;
    return left;
}

ast::NodePtr Parser::ParseOr() {
    return ParseLevel<ast::OrNode>(TokenType::OR, &Parser::ParseAnd);
}

ast::NodePtr Parser::ParseAnd() {
    return ParseLevel<ast::AndNode>(TokenType::AND, &Parser::ParseEquality);
}

ast::NodePtr Parser::ParseEquality() {
    return ParseLevel<ast::EqualNode>(TokenType::EQUAL, &Parser::ParseMultiplication);
}

ast::NodePtr Parser::ParseMultiplication() {
    return ParseLevel<ast::MulNode>(TokenType::MUL, &Parser::ParseDivision);
}

ast::NodePtr Parser::ParseDivision() {
    return ParseLevel<ast::DivNode>(TokenType::DIV, &Parser::ParseAddition);
}

ast::NodePtr Parser::ParseAddition() {
    return ParseLevel<ast::AddNode>(TokenType::ADD, &Parser::ParseSubtraction);
}

ast::NodePtr Parser::ParseSubtraction() {
    return ParseLevel<ast::SubNode>(TokenType::SUB, &Parser::ParseIn);
}

ast::NodePtr Parser::ParseIn() {
    return ParseLevel<ast::InNode>(TokenType::IN, &Parser::ParseRange);
}

ast::NodePtr Parser::ParseRange() {
    return ParseLevel<ast::RangeNode>(TokenType::RANGE, &Parser::ParsePrimary);
}

ast::NodePtr Parser::ParsePrimary() {
    NestingScope scope(mNesting);
    if (Match(TokenType::LPAREN)) {
        ast::NodePtr inner = ParseAssignment();
        Expect(TokenType::RPAREN);
        return inner;
    }
    mLastDepth = 1;
    if (Match(TokenType::INTEGER)) {
        return MakeNode(ast::IntegerLiteral { ToInteger(Previous().value) });
    }
    if (Match(TokenType::FLOAT)) {
        return MakeNode(ast::FloatLiteral { ToFloat(Previous().value) });
    }
    if (Match(TokenType::TRUE)) {
        return MakeNode(ast::IntegerLiteral { 1 });
    }
    if (Match(TokenType::FALSE)) {
        return MakeNode(ast::IntegerLiteral { 0 });
    }
    if (Match(TokenType::IF)) {
        return ParseIf();
    }
    if (Match(TokenType::STRING)) {
        return MakeNode(ast::StringLiteral { Previous().value });
    }
    if (Match(TokenType::NOT)) {
        ast::NodePtr operand = ParsePrimary();
        CheckDepth(++mLastDepth);
        return MakeNode(ast::NotNode { std::move(operand) });
    }
    if (Match(TokenType::IDENTIFIER)) {
        return ParseName();
    }
    throw std::runtime_error("Unexpected token");
}

// After "if": every branch is a full expression, and the else branch is required.
ast::NodePtr Parser::ParseIf() {
    ast::IfNode node;
    node.elseIfs = std::make_shared<std::vector<std::shared_ptr<ast::ElseIfNode>>>();
    node.condition = Parse();
    int depth = mLastDepth;
    Expect(TokenType::THEN);
    node.thenValue = Parse();
    depth = std::max(depth, mLastDepth);
    while (Match(TokenType::ELSEIF)) {
        auto elseIf = std::make_shared<ast::ElseIfNode>();
        elseIf->condition = Parse();
        depth = std::max(depth, mLastDepth);
        Expect(TokenType::THEN);
        elseIf->value = Parse();
        depth = std::max(depth, mLastDepth);
        node.elseIfs->push_back(std::move(elseIf));
    }
    if (!Match(TokenType::ELSE)) {
        throw std::runtime_error("Unexpected token");
    }
    node.elseValue = Parse();
    mLastDepth = std::max(depth, mLastDepth) + 1;
    CheckDepth(mLastDepth);
    return MakeNode(std::move(node));
}

// After a name: an array access, a call, or the plain identifier. Each index is a
// primary, so an index with an operator needs parentheses: a[(i + 1)].
ast::NodePtr Parser::ParseName() {
    auto variable = std::make_shared<ast::VariableNode>(ast::VariableNode { Previous().value });
    auto list = std::make_shared<std::vector<ast::NodePtr>>();
    int depth = 0;
    if (Match(TokenType::LBRACKET)) {
        do {
            list->push_back(ParsePrimary());
            depth = std::max(depth, mLastDepth);
            Expect(TokenType::RBRACKET);
        } while (Match(TokenType::LBRACKET));
        mLastDepth = depth + 1;
        CheckDepth(mLastDepth);
        return MakeNode(ast::ArrayAccessNode { std::move(variable), std::move(list) });
    }
    if (Match(TokenType::LPAREN)) {
        while (!Check(TokenType::RPAREN)) {
            list->push_back(Parse());
            depth = std::max(depth, mLastDepth);
            if (!Match(TokenType::COMMA)) {
                break;
            }
        }
        Expect(TokenType::RPAREN);
        mLastDepth = depth + 1;
        CheckDepth(mLastDepth);
        return MakeNode(ast::FunctionCallNode { std::move(variable), std::move(list) });
    }
    mLastDepth = 1;
    return MakeNode(ast::Identifier { variable->name });
}

} // namespace tamsel
