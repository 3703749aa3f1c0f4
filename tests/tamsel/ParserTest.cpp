#include "tamsel/Parser.h"
#include "tamsel/Errors.h"

#include "Describe.h"
#include "Support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

namespace parser_test {

namespace {

using tamsel::ParseExpression;
using tamseltest::Describe;
using tamseltest::MessageOf;

struct TreeCase {
    const char* text;
    const char* tree;
};

void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParserTrees : public testing::TestWithParam<TreeCase> {};

TEST_P(ParserTrees, BuildsTree) {
    EXPECT_EQ(Describe(ParseExpression(GetParam().text)), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ParserTrees,
    testing::Values(
        TreeCase { "o_fog", "o_fog" }, TreeCase { "o_textures[0]", "(index o_textures 0)" },
        TreeCase { "a[1][2]", "(index a 1 2)" }, TreeCase { "a[(i + 1)]", "(index a (+ i 1))" },
        TreeCase { "a[b[0]]", "(index a (index b 0))" }, TreeCase { "update_floats(1, x)", "(call update_floats 1 x)" },
        TreeCase { "f()", "(call f)" }, TreeCase { "f(a,)", "(call f a)" }, TreeCase { "f(a = 1)", "(call f (= a 1))" },
        TreeCase { "a b", "a" }, TreeCase { "3.5", "f3.5" }, TreeCase { "3.", "f3" }, TreeCase { "true", "1" },
        TreeCase { "false", "0" }, TreeCase { "\"s\"", "\"s\"" }, TreeCase { "2147483647", "2147483647" },
        // The arithmetic levels run in reverse: * loosest, then /, +, and - tightest.
        TreeCase { "a + b * c", "(* (+ a b) c)" }, TreeCase { "a * b + c", "(* a (+ b c))" },
        TreeCase { "a * b / c", "(* a (/ b c))" }, TreeCase { "a / b + c", "(/ a (+ b c))" },
        TreeCase { "a + b - c", "(+ a (- b c))" }, TreeCase { "a - b - c", "(- (- a b) c)" },
        TreeCase { "a / b / c", "(/ (/ a b) c)" }, TreeCase { "0 - 7 / 2", "(/ (- 0 7) 2)" },
        TreeCase { "i in 0..n", "(in i (.. 0 n))" }, TreeCase { "i in 0..n + 1", "(+ (in i (.. 0 n)) 1)" },
        TreeCase { "a == b && c || d", "(|| (&& (== a b) c) d)" }, TreeCase { "a == b + 1", "(== a (+ b 1))" },
        TreeCase { "!a == b", "(== (! a) b)" }, TreeCase { "!(a == b)", "(! (== a b))" },
        TreeCase { "x = 1 + 2", "(= x (+ 1 2))" }, TreeCase { "x = a || b", "(= x (|| a b))" },
        TreeCase { "if a then 1 elseif b then 2 else 3", "(if a 1 (elseif b 2) 3)" },
        TreeCase { "if a then b else c + 1", "(if a b (+ c 1))" }, TreeCase { "(a + b) * c", "(* (+ a b) c)" }));

TEST(Parser, AssignmentToNonNameIsBadVariantAccess) {
    EXPECT_EQ(MessageOf<std::bad_variant_access>([] { ParseExpression("1 = 2"); }), "bad variant access");
    EXPECT_THROW(ParseExpression("a = b = c"), std::bad_variant_access);
}

struct ErrorCase {
    const char* text;
    bool syntaxError; // tamsel::SyntaxError, else std::runtime_error
};

class ParserUnexpectedToken : public testing::TestWithParam<ErrorCase> {};

// Expect failures are SyntaxError; a missing primary or else is a plain std::runtime_error.
TEST_P(ParserUnexpectedToken, RaisesTheRightClass) {
    const ErrorCase& c = GetParam();
    if (c.syntaxError) {
        EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { ParseExpression(c.text); }), "Unexpected token");
    } else {
        try {
            ParseExpression(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const tamsel::SyntaxError&) {
            ADD_FAILURE() << "SyntaxError for " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unexpected token");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tokens, ParserUnexpectedToken,
                         testing::Values(ErrorCase { "", false }, ErrorCase { "(a", true },
                                         ErrorCase { "a[i + 1]", true }, ErrorCase { "if a 1 else 2", true },
                                         ErrorCase { "if a then 1", false }, ErrorCase { "-1", false },
                                         ErrorCase { "+", false }, ErrorCase { "f(", false },
                                         ErrorCase { "f(a b)", true }, ErrorCase { "a +", false }));

TEST(Parser, LiteralsBeyondTheirRangeAreOutOfRange) {
    EXPECT_EQ(MessageOf<std::out_of_range>([] { ParseExpression("2147483648"); }), "stoi argument out of range");
    EXPECT_EQ(MessageOf<std::out_of_range>([] { ParseExpression("99999999999999999999999999999999999999999.0"); }),
              "stof argument out of range");
}

TEST(Parser, NestingIsBoundedInsteadOfExhaustingTheStack) {
    EXPECT_EQ(Describe(ParseExpression(std::string(100, '(') + "1" + std::string(100, ')'))), "1");
    const std::string parens = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { ParseExpression(parens); }), "Expression nested too deeply");
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([] { ParseExpression(std::string(5000, '!') + "0"); }),
              "Expression nested too deeply");
    std::string chain = "1";
    for (int i = 0; i < 5000; i++) {
        chain += " - 1";
    }
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { ParseExpression(chain); }), "Expression nested too deeply");
}

TEST(Parser, MatchExpectAndPreviousWalkTheTokens) {
    tamsel::Parser parser(tamsel::Lexer("a ( b").Tokenize());
    EXPECT_TRUE(parser.Check(tamsel::TokenType::IDENTIFIER));
    EXPECT_FALSE(parser.Match(tamsel::TokenType::LPAREN));
    EXPECT_TRUE(parser.Match(tamsel::TokenType::IDENTIFIER));
    EXPECT_EQ(parser.Previous().value, "a");
    EXPECT_EQ(parser.Expect(tamsel::TokenType::LPAREN).value, "(");
    EXPECT_THROW(parser.Expect(tamsel::TokenType::RPAREN), tamsel::SyntaxError);
}

} // namespace

}  // namespace parser_test
