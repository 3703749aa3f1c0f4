/*
 * Checks how expression text is cut into tokens. One table compares the type and text of each
 * token that Tokenize returns, another the message it raises for a character it cannot use. The
 * last tests call single scanning steps directly, since they depend on the position in the text.
 */
#include "tamsel/Lexer.h"
#include "tamsel/Errors.h"

#include "Support.h"

#include <gtest/gtest.h>

namespace lexer_test {

namespace {

using tamsel::Lexer;
using tamsel::Token;
using T = tamsel::TokenType;

struct LexCase {
    const char* text;
    std::vector<Token> tokens; // END_OF_FILE is appended by the test
};

void PrintTo(const LexCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class LexerCases : public testing::TestWithParam<LexCase> {};

TEST_P(LexerCases, Tokenizes) {
    std::vector<Token> expected = GetParam().tokens;
    // Added here so that the table entries need not repeat it; an empty list thus means that the
    // end token is the only one.
    expected.push_back({ T::END_OF_FILE, "" });
    const std::vector<Token> tokens = Lexer(GetParam().text).Tokenize();
    // This has to stop the test on a mismatch, because the loop indexes both vectors by the length
    // of one.
    ASSERT_EQ(tokens.size(), expected.size());
    for (std::size_t i = 0; i < tokens.size(); i++) {
        EXPECT_EQ(tokens[i].type, expected[i].type) << "token " << i;
        EXPECT_EQ(tokens[i].value, expected[i].value) << "token " << i;
    }
}

// Blanks, line breaks and semicolons only separate tokens. A token keeps its source text, so "007"
// stays "007". A dot after digits starts a fraction unless another dot follows: "3." is a float,
// while "10..20" is an integer, a range and an integer. A minus is a token of its own, never part
// of a number. The longer keyword has to be tried first, or "elseifs" would give "else" and leave
// "ifs" behind.
INSTANTIATE_TEST_SUITE_P(
    Tokens, LexerCases,
    testing::Values(
        LexCase { "", {} }, LexCase { " \t\n;; ;", {} },
        LexCase { "a==b", { { T::IDENTIFIER, "a" }, { T::EQUAL, "==" }, { T::IDENTIFIER, "b" } } },
        LexCase { "a=b", { { T::IDENTIFIER, "a" }, { T::ASSIGN, "=" }, { T::IDENTIFIER, "b" } } },
        LexCase { "if x then 1 elseif y then 2 else 3",
                  { { T::IF, "if" },
                    { T::IDENTIFIER, "x" },
                    { T::THEN, "then" },
                    { T::INTEGER, "1" },
                    { T::ELSEIF, "elseif" },
                    { T::IDENTIFIER, "y" },
                    { T::THEN, "then" },
                    { T::INTEGER, "2" },
                    { T::ELSE, "else" },
                    { T::INTEGER, "3" } } },
        LexCase { "\"a b\"", { { T::STRING, "a b" } } }, LexCase { "\"\"", { { T::STRING, "" } } },
        // No escapes: a backslash is kept and the next quote closes the literal.
        LexCase { "\"a\\\"b", { { T::STRING, "a\\" }, { T::IDENTIFIER, "b" } } },
        LexCase { "\"x\ny\"", { { T::STRING, "x\ny" } } },
        // A literal still open at the end is dropped.
        LexCase { "a \"open", { { T::IDENTIFIER, "a" } } },
        LexCase {
            "o_textures[0]",
            { { T::IDENTIFIER, "o_textures" }, { T::LBRACKET, "[" }, { T::INTEGER, "0" }, { T::RBRACKET, "]" } } },
        LexCase { "1..o_inputs", { { T::INTEGER, "1" }, { T::RANGE, ".." }, { T::IDENTIFIER, "o_inputs" } } },
        LexCase { "10..20", { { T::INTEGER, "10" }, { T::RANGE, ".." }, { T::INTEGER, "20" } } },
        LexCase { "3.5 3. 007", { { T::FLOAT, "3.5" }, { T::FLOAT, "3." }, { T::INTEGER, "007" } } },
        LexCase { "-1", { { T::SUB, "-" }, { T::INTEGER, "1" } } },
        LexCase { "(a,b)[]+-*/!",
                  { { T::LPAREN, "(" },
                    { T::IDENTIFIER, "a" },
                    { T::COMMA, "," },
                    { T::IDENTIFIER, "b" },
                    { T::RPAREN, ")" },
                    { T::LBRACKET, "[" },
                    { T::RBRACKET, "]" },
                    { T::ADD, "+" },
                    { T::SUB, "-" },
                    { T::MUL, "*" },
                    { T::DIV, "/" },
                    { T::NOT, "!" } } },
        LexCase { "a||b&&c",
                  { { T::IDENTIFIER, "a" },
                    { T::OR, "||" },
                    { T::IDENTIFIER, "b" },
                    { T::AND, "&&" },
                    { T::IDENTIFIER, "c" } } },
        LexCase { "true false", { { T::TRUE, "true" }, { T::FALSE, "false" } } },
        // Keywords are taken by prefix and the rest of the word scanned on.
        LexCase { "index", { { T::IN, "in" }, { T::IDENTIFIER, "dex" } } },
        LexCase { "iffy", { { T::IF, "if" }, { T::IDENTIFIER, "fy" } } },
        LexCase { "trueColor", { { T::TRUE, "true" }, { T::IDENTIFIER, "Color" } } },
        LexCase { "falsehood", { { T::FALSE, "false" }, { T::IDENTIFIER, "hood" } } },
        LexCase { "elsewhere", { { T::ELSE, "else" }, { T::IDENTIFIER, "where" } } },
        LexCase { "elseifs", { { T::ELSEIF, "elseif" }, { T::IDENTIFIER, "s" } } },
        LexCase { "thence", { { T::THEN, "then" }, { T::IDENTIFIER, "ce" } } },
        // Only words beginning with include stay whole; "_" and inner keywords do too.
        LexCase { "include includes include_dir",
                  { { T::IDENTIFIER, "include" }, { T::IDENTIFIER, "includes" }, { T::IDENTIFIER, "include_dir" } } },
        LexCase { "_in x_if o_fog2",
                  { { T::IDENTIFIER, "_in" }, { T::IDENTIFIER, "x_if" }, { T::IDENTIFIER, "o_fog2" } } },
        LexCase { "i in 0..4",
                  { { T::IDENTIFIER, "i" },
                    { T::IN, "in" },
                    { T::INTEGER, "0" },
                    { T::RANGE, ".." },
                    { T::INTEGER, "4" } } }));

struct BadCase {
    const char* text;
    const char* message;
};

class LexerErrors : public testing::TestWithParam<BadCase> {};

TEST_P(LexerErrors, RaisesUnexpectedCharacter) {
    EXPECT_EQ(tamseltest::MessageOf<tamsel::SyntaxError>([&] { Lexer(GetParam().text).Tokenize(); }),
              GetParam().message);
}

// "&" and "|" are valid only when doubled. In "1.5.2" the number ends after 1.5, and the second
// dot is neither part of it nor the start of "..", so it is reported. The last text is one
// two-byte UTF-8 character; the message holds only its first byte because the text is examined
// byte by byte.
INSTANTIATE_TEST_SUITE_P(
    Characters, LexerErrors,
    testing::Values(BadCase { "a & b", "Unexpected character &" }, BadCase { "a | b", "Unexpected character |" },
                    BadCase { "1.5.2", "Unexpected character ." }, BadCase { "a.b", "Unexpected character ." },
                    BadCase { "#", "Unexpected character #" }, BadCase { "a < b", "Unexpected character <" },
                    BadCase { "x ? y : z", "Unexpected character ?" }, BadCase { "{", "Unexpected character {" },
                    BadCase { "'a'", "Unexpected character '" }, BadCase { "\\", "Unexpected character \\" },
                    BadCase { "\xC3\xA9", "Unexpected character \xC3" }));

TEST(Lexer, PeekNextIsNulAtTheLastCharacter) {
    Lexer lexer("ab");
    EXPECT_EQ(lexer.PeekNext(), 'b');
    // PeekNext did not move the position: the identifier read here still begins with "a".
    EXPECT_EQ(lexer.ReadIdentifier(), "ab");
    EXPECT_EQ(lexer.PeekNext(), '\0');
}

TEST(Lexer, IdentifierStartRefusesKeywordPrefixes) {
    // The words start at offsets 0, 2, 8 and 14, which are the positions asked about below.
    Lexer lexer("x index thenx include");
    EXPECT_TRUE(lexer.IsIdentifierStart(0));
    EXPECT_FALSE(lexer.IsIdentifierStart(2));
    EXPECT_FALSE(lexer.IsIdentifierStart(8));
    // "include" is refused here because it begins with "in", although Tokenize returns it as one
    // identifier; that result therefore cannot come from this check alone.
    EXPECT_FALSE(lexer.IsIdentifierStart(14));
}

} // namespace

}  // namespace lexer_test
