#include "tamsel/Errors.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <map>

namespace process_test {

namespace {

using tamseltest::MessageOf;

// Templates the include loader can find, by path.
std::map<std::string, std::string>& Library() {
    static std::map<std::string, std::string> library;
    return library;
}

std::optional<std::string> LoadFromLibrary(const std::string& path) {
    auto found = Library().find(path);
    if (found == Library().end()) {
        return std::nullopt;
    }
    return found->second;
}

class Processing : public testing::Test {
  protected:
    Processing() { Library().clear(); }
    ~Processing() override { Library().clear(); }

    std::string Run(const std::string& text) {
        engine.Load(text);
        engine.includeLoader = &LoadFromLibrary;
        return engine.Process();
    }

    tamsel::Engine engine;
};

TEST_F(Processing, HeaderAloneGivesNothing) {
    EXPECT_EQ(Run("@tamsel(type=vertex)"), "");
}

TEST_F(Processing, LinesAreTrimmedAndBlankLinesDropped) {
    EXPECT_EQ(Run("@tamsel(type=a)\n  a  \n\n\tb\r\n \f\v\n"), "a\nb\n");
}

TEST_F(Processing, OutputIsNeverCleared) {
    engine.Load("@tamsel(type=a)\nx\n");
    EXPECT_EQ(engine.Process(), "x\n");
    EXPECT_EQ(engine.Process(), "x\nx\n");
}

TEST_F(Processing, BodyIsKeptAcrossProcessing) {
    engine.Load("@tamsel(type=a)\n@{n = 1}\n");
    engine.Process();
    EXPECT_EQ(engine.body, "@{n = 1}\n");
    EXPECT_EQ(engine.context.at("n").Get<std::int32_t>(), 1);
}

TEST_F(Processing, ShaderLikeTemplate) {
    const bool textures[2] = { true, false };
    engine.SetContext(tamsel::MakeContext({
        { "GLSL_VERSION", "#version 130" },
        { "o_textures", tamsel::BoolArray { textures, { 2 } } },
        { "o_fog", true },
        { "count", 2 },
    }));
    const std::string text = "@tamsel(type=fragment, name=default)\n"
                             "\n"
                             "@{GLSL_VERSION}\n"
                             "@for(i in 0..2)\n"
                             "    @if(o_textures[i])\n"
                             "        uniform sampler2D uTex@{i};\n"
                             "    @end\n"
                             "@end\n"
                             "void main() {\n"
                             "    @if(o_fog) color = mix(color, fog, fogFactor);\n"
                             "    gl_FragColor = vec4(color, @{1.0 / count});\n"
                             "}\n";
    EXPECT_EQ(Run(text), "#version 130\n"
                         "uniform sampler2D uTex0;\n"
                         "void main() {\n"
                         "color = mix(color, fog, fogFactor);\n"
                         "gl_FragColor = vec4(color, 0.5);\n"
                         "}\n");
}

TEST_F(Processing, IncludeWritesTheIncludedBodyInPlace) {
    Library()["common.glsl"] = "@tamsel(type=include)\n\nfloat common@{n}();\n";
    engine.context["n"] = 7;
    EXPECT_EQ(Run("@tamsel(type=a)\nbefore\n@include(\"common.glsl\")\nafter\n"), "before\nfloat common7();\nafter\n");
}

TEST_F(Processing, IncludePathIsAnExpression) {
    Library()["shaders/a.glsl"] = "@tamsel(type=include)\nA\n";
    engine.context["dir"] = "shaders/";
    EXPECT_EQ(Run("@tamsel(type=a)\n@include(dir + \"a.glsl\")\n"), "A\n");
}

// Inclusion is textual: a block opened by an included body can be closed by the includer.
TEST_F(Processing, IncludedBlocksJoinTheIncludingText) {
    Library()["open.glsl"] = "@tamsel(type=include)\n@for(i in 0..2)\n";
    Library()["nested.glsl"] = "@tamsel(type=include)\n@include(\"leaf.glsl\")\n";
    Library()["leaf.glsl"] = "@tamsel(type=include)\nleaf\n";
    EXPECT_EQ(Run("@tamsel(type=a)\n@include(\"open.glsl\")\nline @{i}\n@end\n@include(\"nested.glsl\")\n"),
              "line 0\nline 1\nleaf\n");
}

TEST_F(Processing, SelfIncludeStopsAtTheDepthLimit) {
    Library()["loop.glsl"] = "@tamsel(type=include)\nx\n@include(\"loop.glsl\")\n";
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Run("@tamsel(type=a)\n@include(\"loop.glsl\")\n"); }),
              "Includes nested too deeply at loop.glsl");
    Library()["ping.glsl"] = "@tamsel(type=include)\n@include(\"pong.glsl\")\n";
    Library()["pong.glsl"] = "@tamsel(type=include)\n@include(\"ping.glsl\")\n";
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Run("@tamsel(type=a)\n@include(\"ping.glsl\")\n"); }),
              "Includes nested too deeply at ping.glsl");
}

// Siblings do not add to the depth: only includes inside includes do.
TEST_F(Processing, ManySiblingIncludesAreFine) {
    Library()["line.glsl"] = "@tamsel(type=include)\nl\n";
    std::string text = "@tamsel(type=a)\n";
    for (std::size_t i = 0; i < 3 * tamsel::kMaxIncludeDepth; i++) {
        text += "@include(\"line.glsl\")\n";
    }
    std::string expected;
    for (std::size_t i = 0; i < 3 * tamsel::kMaxIncludeDepth; i++) {
        expected += "l\n";
    }
    EXPECT_EQ(Run(text), expected);
}

TEST_F(Processing, IncludeErrors) {
    Library()["bad.glsl"] = "no header\n";
    Library()["untyped.glsl"] = "@tamsel(name=x)\n";
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Run("@tamsel(type=a)\n@include(\"missing.glsl\")\n"); }),
              "Failed to load include frommissing.glsl");
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Run("@tamsel(type=a)\n@include(\"bad.glsl\")\n"); }),
              "Invalid tamsel file");
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Run("@tamsel(type=a)\n@include(\"untyped.glsl\")\n"); }),
              "Type not specified");
    EXPECT_THROW(Run("@tamsel(type=a)\n@include(3)\n"), std::bad_variant_access);
}

// Templates from mods run under a budget: each of these would take minutes or
// gigabytes without it.
TEST_F(Processing, IncludeTreeStopsAtTheExpansionBudget) {
    // Twenty levels, each including the next twice: a million expansions.
    for (int level = 0; level < 20; level++) {
        Library()["t" + std::to_string(level)] = "@tamsel(type=include)\n@include(\"t" + std::to_string(level + 1) +
                                                 "\")\n@include(\"t" + std::to_string(level + 1) + "\")\n";
    }
    Library()["t20"] = "@tamsel(type=include)\nx\n";
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>([&] { Run("@tamsel(type=a)\n@include(\"t0\")\n"); }),
              "Template splices in more than 256 includes");
}

TEST_F(Processing, IncludedTextStopsAtTheSizeBudget) {
    Library()["big"] = "@tamsel(type=include)\n" + std::string(tamsel::kMaxTemplateBytes, 'x') + "\n";
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>([&] { Run("@tamsel(type=a)\n@include(\"big\")\n"); }),
              "Template with its includes exceeds 1 MiB");
}

TEST_F(Processing, LoopsStopAtThePassBudget) {
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>([&] { Run("@tamsel(type=a)\n@for(i in 0..2000000000)\n@end\n"); }),
              "Template runs more than 65536 loop passes");
    tamsel::Engine fits;
    fits.Load("@tamsel(type=a)\n@for(i in 0..65536)\n@end\nok\n");
    EXPECT_EQ(fits.Process(), "ok\n");
}

// The most work a template can ask for within every other budget: every pass of the
// loop budget over a large body of code. It ends at the step budget, its count of
// steps showing where.
TEST_F(Processing, WorkStopsAtTheStepBudget) {
    std::string body;
    while (body.size() < 64 << 10) {
        body += "@{x = 1 + 2 * 3}";
    }
    body += "\n";
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>([&] { Run("@tamsel(type=a)\n@for(i in 0..65536)\n" + body + "@end\n"); }),
              "Template takes more than 1048576 evaluation steps");
    EXPECT_EQ(engine.steps, tamsel::kMaxEvaluationSteps + 1);
    EXPECT_LT(engine.loopPasses, 200u);
}

// Parsing is work too: a large body of small directives is refused while it is parsed,
// although rendering it alone would take fewer steps than the budget.
TEST_F(Processing, ParsingCountsInTheStepBudget) {
    // More steps to parse each than the two to render it.
    std::string body;
    for (int i = 0; i < 300000; i++) {
        body += "@{1}";
    }
    body += "\n";
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>([&] { Run("@tamsel(type=a)\n" + body); }),
              "Template takes more than 1048576 evaluation steps");
    EXPECT_GT(engine.steps, tamsel::kMaxEvaluationSteps);
    EXPECT_LE(engine.steps, tamsel::kMaxEvaluationSteps + 4);
    EXPECT_TRUE(engine.output.str().empty()) << "refused before a byte was rendered";
}

// Every shader variant processes the same template in its own context: the body is
// parsed once, each engine renders the shared tree and counts the parse's steps too.
TEST_F(Processing, EnginesShareTheTreeOfABodyWithoutIncludes) {
    const std::string text = "@tamsel(type=a)\n@if(i == 1)\nsmall\n@else\nbig @{i * 2}\n@end\n";
    const std::uint64_t before = tamsel::SharedParseCount();
    std::uint64_t firstSteps = 0;
    for (const int32_t i : { 1, 2, 3 }) {
        tamsel::Engine variant;
        variant.SetContext(tamsel::MakeContext({ { "i", i } }));
        variant.Load(text);
        EXPECT_EQ(variant.Process(), i > 1 ? "big " + std::to_string(i * 2) + "\n" : "small\n");
        if (i == 2) {
            firstSteps = variant.steps;
        } else if (i == 3) {
            EXPECT_EQ(variant.steps, firstSteps) << "a shared tree costs what parsing it did";
        }
    }
    EXPECT_EQ(tamsel::SharedParseCount() - before, 1u);
}

// An include's path may come from the context: such a body is parsed for each engine.
TEST_F(Processing, BodiesWithIncludesAreParsedForEachContext) {
    Library()["first"] = "@tamsel(type=include)\nA\n";
    Library()["second"] = "@tamsel(type=include)\nB\n";
    const std::uint64_t before = tamsel::SharedParseCount();
    for (const auto& [which, expected] : { std::pair { "first", "A\n" }, std::pair { "second", "B\n" } }) {
        tamsel::Engine variant;
        variant.SetContext(tamsel::MakeContext({ { "which", which } }));
        variant.Load("@tamsel(type=a)\n@include(which)\n");
        variant.includeLoader = &LoadFromLibrary;
        EXPECT_EQ(variant.Process(), expected);
    }
    EXPECT_EQ(tamsel::SharedParseCount(), before);
}

TEST_F(Processing, SharedTreesAreKeptUpToTheirLimit) {
    tamsel::ClearSharedTrees();
    for (size_t i = 0; i < tamsel::kMaxSharedTrees + 4; i++) {
        tamsel::Engine variant;
        variant.Load("@tamsel(type=a)\nbody " + std::to_string(i) + "\n");
        EXPECT_EQ(variant.Process(), "body " + std::to_string(i) + "\n");
    }
    EXPECT_EQ(tamsel::SharedTreeCount(), tamsel::kMaxSharedTrees);
    tamsel::ClearSharedTrees();
    EXPECT_EQ(tamsel::SharedTreeCount(), 0u);
}

TEST_F(Processing, StringValuesCountByTheirSize) {
    const std::string big(512 << 10, 's');
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>(
                  [&] { Run("@tamsel(type=a)\n@for(i in 0..65536)\n@if(0 && \"" + big + "\")\n@end\n@end\n"); }),
              "Template takes more than 1048576 evaluation steps");
    // Each pass copies the text once: 8192 steps for it, a few for the rest.
    EXPECT_LE(engine.loopPasses, tamsel::kMaxEvaluationSteps / (big.size() / tamsel::kStringBytesPerStep) + 1);
}

TEST_F(Processing, AShaderSizedTemplateTakesAFewStepsOfTheBudget) {
    engine.SetContext(tamsel::MakeContext({ { "count", 8 } }));
    Run("@tamsel(type=a)\n@for(i in 0..count)\n@for(j in 0..count)\n@if(i == j)\nx@{i * count + j}\n@end\n@end\n"
        "@end\n");
    EXPECT_GT(engine.steps, 64u);
    EXPECT_LT(engine.steps, tamsel::kMaxEvaluationSteps / 100);
}

TEST_F(Processing, OutputStopsAtTheSizeBudget) {
    const std::string line(100, 'y');
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>(
                  [&] { Run("@tamsel(type=a)\n@for(i in 0..60000)\n" + line + "\n@end\n@for(i in 0..1)\nz\n@end\n"); }),
              "Template output exceeds 4 MiB");
}

TEST_F(Processing, IncludeWithoutLoader) {
    engine.Load("@tamsel(type=a)\n@include(\"x\")\n");
    EXPECT_EQ(MessageOf<tamsel::RuntimeError>([&] { engine.Process(); }), "Include loader not set");
}

// Errors reach the caller and leave the processor usable; no tree is left behind.
TEST_F(Processing, ErrorsPropagateToTheCaller) {
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Run("@tamsel(type=a)\n@if(1)\n@{missing}\n@end\n"); }),
              "Unknown variable missing");
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] { Run("@tamsel(type=a)\n@if(1)\n@for(i in 0..2)\n"); }),
              "Unterminated block");
    engine.context["missing"] = 5;
    EXPECT_EQ(Run("@tamsel(type=a)\n@{missing}\n"), "5\n");
}

TEST_F(Processing, SetContextRefusesReservedNames) {
    const std::pair<const char*, const char*> reserved[] = {
        { "@if", "Reserved keyword if" },         { "@else", "Reserved keyword else" },
        { "@elseif", "Reserved keyword elseif" }, { "@for", "Reserved keyword for" },
        { "@end", "Reserved keyword end" },       { "@tamsel", "Reserved keyword tamsel" },
    };
    engine.SetContext(tamsel::MakeContext({ { "kept", 1 } }));
    for (const auto& [name, message] : reserved) {
        EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] {
                      engine.SetContext(tamsel::MakeContext({ { "ok", 1 }, { name, 1 } }));
                  }),
                  message);
        EXPECT_TRUE(engine.context.contains("kept"));
        EXPECT_FALSE(engine.context.contains("ok"));
    }
    // Checked in order: "@if" is reported before "@for".
    EXPECT_EQ(MessageOf<tamsel::SyntaxError>([&] {
                  engine.SetContext(tamsel::MakeContext({ { "@for", 1 }, { "@if", 1 } }));
              }),
              "Reserved keyword if");
    engine.SetContext(tamsel::MakeContext({ { "for", 1 } }));
    EXPECT_TRUE(engine.context.contains("for"));
    engine.SetContext(engine.context);
    EXPECT_TRUE(engine.context.contains("for"));
}

// Prefix keywords decide which context names a template can spell.
TEST_F(Processing, NamesBeginningWithKeywordsCannotBeRead) {
    engine.SetContext(tamsel::MakeContext({ { "index", 1 }, { "include_dir", 2 }, { "_index", 3 } }));
    EXPECT_THROW(Run("@tamsel(type=a)\n@{index}\n"), std::runtime_error);
    EXPECT_EQ(Run("@tamsel(type=a)\n@{include_dir} @{_index};\n"), "2 3;\n");
}

} // namespace

}  // namespace process_test
