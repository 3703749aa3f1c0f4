#include "tamsel/Directives.h"
#include "tamsel/Errors.h"

#include "Describe.h"
#include "Support.h"
#include "TreeText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace block_parser_test {

namespace {

using tamseltest::MessageOf;

// Parses a body and returns its tree as text, releasing the tree afterwards.
std::string Tree(const std::string& body) {
    tamsel::Engine engine;
    std::shared_ptr<tamsel::Node> root = engine.ParseBlocks(body);
    std::string text = tamseltest::TreeText(*root);
    tamsel::ReleaseTree(root);
    return text;
}

struct TreeCase {
    const char* body;
    const char* tree;
};

void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.body));
}

class BlockTrees : public testing::TestWithParam<TreeCase> {};

TEST_P(BlockTrees, Parse) {
    EXPECT_EQ(Tree(GetParam().body), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(
    Syntax, BlockTrees,
    testing::Values(TreeCase { "", R"("")" }, TreeCase { "plain text\nline two\n", R"("plain text\nline two\n")" },
                    // The directive name goes with its "@"; the character after it joins the text unexamined.
                    TreeCase { "a @b c\n", R"("a " " c\n")" }, TreeCase { "a@@if b\n", R"("a" "@if b\n")" },
                    TreeCase { "x @{a + 1}y\n", R"("x " {(+ a 1)} "y\n")" },
                    // The character after "}" is skipped, so a second code block right after it stays text.
                    TreeCase { "@{a}@{b}\n", R"("" {a} "@{b}\n")" },
                    TreeCase { "@if(x)\n a\n@end\n", R"("" if(x)["\n a\n"] "\n")" },
                    TreeCase { "@if(x) a @else b\n", R"("" if(x)[" a "] else[" b\n"] "\n")" },
                    // An else on the line after an inline if attaches to it through the list.
                    TreeCase { "@if(x) a\n@else b\n", R"("" if(x)[" a\n"] "\n" else[" b\n"] "\n")" },
                    TreeCase { "@if(x) a\n@elseif(y) b\n@else c\n",
                               R"("" if(x)[" a\n"] "\n" elseif(y)[" b\n"] "\n" else[" c\n"] "\n")" },
                    TreeCase { "@if(a)\nA\n@elseif(b)\nB\n@else\nC\n@end\n",
                               R"("" if(a)["\nA\n"] elseif(b)["\nB\n"] else["\nC\n"] "\n")" },
                    TreeCase { "@for(i in 0..n)\n@{i},\n@end\n", R"("" for((in i (.. 0 n)))["\n" {i} ",\n"] "\n")" },
                    // An inline block whose line ends with "}" is closed by the next newline examined.
                    TreeCase { "@if(c) @{x}\nmore\nafter\n", R"("" if(c)[" " {x} "\nmore\n"] "\nafter\n")" },
                    // "@end" on an inline line leaves inline mode on: the newline closes one more block...
                    TreeCase { "@for(i in 0..2)\n@if(1) a @end \nb\n",
                               R"("" for((in i (.. 0 2)))["\n" if(1)[" a "] " \n"] "\nb\n")" },
                    // ...and when "@end" ends the line, the skip takes that newline and the next one closes it.
                    TreeCase { "@for(i in 0..2)\n@if(1) a @end\nb\nc\n",
                               R"("" for((in i (.. 0 2)))["\n" if(1)[" a "] "\nb\n"] "\nc\n")" },
                    // At the top level that newline has no block left to close and the root stays open.
                    TreeCase { "@if(1) a @end \nb\n", R"("" if(1)[" a "] " \n" "\nb\n")" }));

struct ErrorCase {
    const char* body;
    const char* message;
};

class BlockErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(BlockErrors, RaiseSyntaxError) {
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Tree(GetParam().body); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockErrors,
                         testing::Values(ErrorCase { "@else\n", "Else without if" },
                                         ErrorCase { "text\n@elseif(x)\n", "Else without if" },
                                         ErrorCase { "@if(a)\n@else\n@else\n@end\n", "Else without if" },
                                         ErrorCase { "@end\nabc\n", "Unmatched end at \nabc\n" },
                                         ErrorCase { "@if(a)\n@end\n@end rest\n", "Unmatched end at  rest\n" },
                                         ErrorCase { "@if(x)\ntext\n", "Unterminated block" },
                                         ErrorCase { "@for(i in 0..2)\n@if(x)\n@end\n", "Unterminated block" },
                                         // One newline closes one inline block.
                                         ErrorCase { "@for(i in 0..2) @if(i == 1) one\n", "Unterminated block" },
                                         ErrorCase { "@{a + (b}\n", "Unexpected token" },
                                         ErrorCase { "@{a\n", "Unterminated accolade" },
                                         ErrorCase { "@if(x\n", "Unterminated parenthesis" },
                                         ErrorCase { "@{a #}\n", "Unexpected character #" }));

TEST(BlockParser, SpaceBeforeTheParenthesisIsAnError) {
    try {
        Tree("@if (x)\n@end\n");
        ADD_FAILURE() << "no error";
    } catch (const tamsel::SyntaxError&) {
        ADD_FAILURE() << "SyntaxError";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unexpected token");
    }
}

TEST(BlockParser, IfBlockRecordsItsElseIfsAndElse) {
    tamsel::Engine engine;
    std::shared_ptr<tamsel::Node> root =
        engine.ParseBlocks("@if(a)\nA\n@elseif(b)\nB\n@elseif(c)\nC\n@else\nD\n@end\n");
    const tamsel::NodeList& list = *tamsel::GetChildren(*root);
    ASSERT_EQ(list.size(), 6u);
    const auto& block = std::get<tamsel::IfBlock>(list[1]->data);
    ASSERT_EQ(block.elseIfs.size(), 2u);
    EXPECT_EQ(block.elseIfs[0], list[2]);
    EXPECT_EQ(block.elseIfs[1], list[3]);
    EXPECT_EQ(block.elseBlock, list[4]);
    EXPECT_EQ(std::get<tamsel::ElseIfBlock>(list[2]->data).ifBlock, list[1]);
    for (std::size_t i = 1; i <= 4; i++) {
        EXPECT_EQ(list[i]->parent, root);
    }
    tamsel::ReleaseTree(root);
}

TEST(BlockParser, DeepNestingIsBounded) {
    std::string body;
    for (int i = 0; i < 100; i++) {
        body += "@if(1)\n";
    }
    body += "x\n";
    for (int i = 0; i < 100; i++) {
        body += "@end\n";
    }
    EXPECT_NE(Tree(body).find("[\"\\nx\\n\"]"), std::string::npos);
    std::string deep;
    for (int i = 0; i < 5000; i++) {
        deep += "@for(i in 0..1)\n";
    }
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Tree(deep); }), "Blocks nested too deeply");
}

TEST(BlockParser, TextAndCodeNodesHaveNoChildren) {
    const tamsel::Node text { tamsel::TextBlock { "a" }, nullptr };
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { tamsel::GetChildren(text); }), "Unsupported node type");
}

TEST(Directives, ScannersStopAfterWhatTheyConsume) {
    const std::string name = "else_if2(x)";
    const char* position = name.data();
    EXPECT_EQ(tamsel::ReadDirectiveName(position, name.data() + name.size()), "else_if");
    EXPECT_EQ(position - name.data(), 7);

    const std::string code = "{a + b}x";
    position = code.data();
    EXPECT_EQ(tamseltest::Describe(tamsel::ParseAccolade(position, code.data() + code.size())), "(+ a b)");
    EXPECT_EQ(std::string(position), "x");
    // Braces inside a string literal count too: the "}" there ends the block early.
    const std::string quoted = "{f(\"}\")}";
    position = quoted.data();
    EXPECT_THROW(tamsel::ParseAccolade(position, quoted.data() + quoted.size()), std::runtime_error);

    const std::string parens = "((a + b) * c) rest";
    position = parens.data();
    EXPECT_EQ(tamseltest::Describe(tamsel::ParseParenthesis(position, parens.data() + parens.size())), "(* (+ a b) c)");
    EXPECT_EQ(std::string(position), " rest");
}

} // namespace

}  // namespace block_parser_test
