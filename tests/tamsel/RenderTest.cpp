#include "tamsel/Errors.h"

#include "Support.h"

#include <gtest/gtest.h>

namespace render_test {

namespace {

using tamseltest::MessageOf;
using tamseltest::RenderBody;

tamsel::Value* Nothing(tamsel::Engine*, std::span<tamsel::Value* const>) {
    return nullptr;
}

class Rendering : public testing::Test {
  protected:
    Rendering() {
        engine.SetContext(tamsel::MakeContext({
            { "flags", tamsel::BoolArray { flags, { 2 } } },
            { "grid", tamsel::IntArray { grid, { 2, 4 } } },
            { "nothing", &Nothing },
            { "two", 2 },
        }));
        engine.context["weights"] = tamsel::FloatArray { weights, { 2 } };
    }

    std::string Render(const std::string& body) { return RenderBody(engine, body); }

    bool flags[2] = { true, false };
    std::int32_t grid[8] = { 10, 11, 12, 13, 14, 15, 16, 17 };
    float weights[2] = { 0.25f, 1.5f };
    tamsel::Engine engine;
};

struct Case {
    const char* body;
    const char* output;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << testing::PrintToString(std::string(c.body));
}

class RenderCases : public Rendering, public testing::WithParamInterface<Case> {};

TEST_P(RenderCases, Write) {
    EXPECT_EQ(Render(GetParam().body), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Values, RenderCases,
                         testing::Values(Case { "@{1 + 1}", "2" }, Case { "@{0 - 42}", "-42" },
                                         Case { "@{\"vec4\"}", "vec4" }, Case { "@{nothing()}|\n", "|\n" },
                                         Case { "@{x = 3}@{x}\n", "@{x}\n" },
                                         // Floats: six significant digits, exponent form outside 1e-5 .. 1e6.
                                         Case { "@{2.0}", "2" }, Case { "@{0.5}", "0.5" },
                                         Case { "@{1.0 / 3.0}", "0.333333" }, Case { "@{1000000.0}", "1e+06" },
                                         Case { "@{123456.0}", "123456" }, Case { "@{1234567.0}", "1.23457e+06" },
                                         Case { "@{0.0001}", "0.0001" }, Case { "@{0.00001}", "1e-05" },
                                         Case { "@{0 - 2.5}", "-2.5" }, Case { "@{2.5 * 4}", "10" }));

INSTANTIATE_TEST_SUITE_P(
    Blocks, RenderCases,
    testing::Values(Case { "@for(i in 0..3)\n[@{i}]\n@end\n", "\n[0]\n\n[1]\n\n[2]\n\n" },
                    Case { "@for(i in 0..3) <@{i}>\n", " <0>\n <1>\n <2>\n\n" },
                    Case { "@for(i in 3..3) x\nend\n", "\nend\n" }, Case { "@for(i in 5..2) x\nend\n", "\nend\n" },
                    // A range ending below its start runs no pass, even when its end is negative.
                    Case { "@for(i in 0..(0 - 1)) x\nend\n", "\nend\n" },
                    // Bounds compare as unsigned: two negative bounds run in order; a negative start before a
                    // non-negative end runs none.
                    Case { "@for(i in (0 - 3)..(0 - 1)) <@{i}>\n", " <-3>\n <-2>\n\n" },
                    Case { "@for(i in (0 - 1)..3) <@{i}>\n", "\n" },
                    Case { "@for(f in flags) <@{f}>\n", " <1>\n <0>\n\n" },
                    // An int array loop walks the first extent in storage order, not the rows.
                    Case { "@for(v in grid) <@{v}>\n", " <10>\n <11>\n\n" },
                    Case { "@for(w in weights) <@{w}>\n", " <0.25>\n <1.5>\n\n" },
                    Case { "@for(row in 0..2)\n@for(col in 0..4) <@{grid[row][col]}>\n@end\n",
                           "\n <10>\n <11>\n <12>\n <13>\n\n\n <14>\n <15>\n <16>\n <17>\n\n\n" },
                    // The body may assign to the loop variable; the next pass stores the next value over it.
                    Case { "@for(i in 0..3)\n@{i = i * 10};\n<@{i}>\n@end\n", "\n;\n<0>\n\n;\n<10>\n\n;\n<20>\n\n" },
                    // The newline right after "}" is skipped, so that line's inline block ends at the next one.
                    Case { "@for(i in 0..2) @{i}\n;\n", " 0\n;\n 1\n;\n\n" },
                    Case { "@if(1)\nA\n@elseif(1)\nB\n@else\nC\n@end\nafter\n", "\nA\n\nafter\n" },
                    Case { "@if(0)\nA\n@elseif(1)\nB\n@else\nC\n@end\nafter\n", "\nB\n\nafter\n" },
                    Case { "@if(0)\nA\n@elseif(0)\nB\n@else\nC\n@end\nafter\n", "\nC\n\nafter\n" },
                    // Only the integer 1 is true: condition 2 renders nothing without an else.
                    Case { "@if(two)\nA\n@end\nafter\n", "\nafter\n" },
                    // A false if renders its else in its own place, before the text between them.
                    Case { "@if(two) A\n@else B\n", " B\n\n\n" }, Case { "@if(1) a @else b\n", " a \n" },
                    Case { "@if(0) a @else b\n", " b\n\n" }));

TEST_F(Rendering, CodeBlockOfAnArrayIsUnsupported) {
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Render("@{flags}\n"); }), "Unsupported type");
}

TEST_F(Rendering, LoopVariableIsRemovedAfterTheLoop) {
    engine.context["i"] = 99;
    Render("@for(i in 0..2) <@{i}>\n");
    EXPECT_FALSE(engine.context.contains("i"));
    engine.context["i"] = 99;
    Render("@for(i in 3..3) x\n");
    EXPECT_FALSE(engine.context.contains("i"));
}

TEST_F(Rendering, ForHeaderMustBeAnInExpression) {
    EXPECT_EQ(MessageOf<std::bad_variant_access>([&] { Render("@for(0..3) x\n"); }), "bad variant access");
}

TEST_F(Rendering, ErrorKeepsEarlierOutputAndTheInterruptedLoopVariable) {
    EXPECT_THROW(Render("before\n@for(i in 0..3) @{i} @{missing};\n"), tamsel::SyntaxError);
    EXPECT_EQ(engine.output.str(), "before\n 0 ");
    EXPECT_EQ(engine.context.at("i").Get<std::int32_t>(), 0);
}

TEST_F(Rendering, ElseNodesInTheListAreRenderedOnlyThroughTheirIf) {
    std::shared_ptr<tamsel::Node> root = engine.ParseBlocks("@if(1)\nA\n@else\nB\n@end\n");
    const tamsel::NodeList& list = *tamsel::GetChildren(*root);
    // Rendering the list from the else node on writes nothing for it.
    auto tail = std::make_shared<tamsel::NodeList>(list.begin() + 2, list.end());
    engine.Render(tail);
    EXPECT_EQ(engine.output.str(), "\n");
    tamsel::ReleaseTree(root);
}

} // namespace

}  // namespace render_test
