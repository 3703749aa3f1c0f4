// The measure of a shader source before a driver compiles it: sources whose macros
// and calls add past the budget, and those it cannot weigh without expanding them, are
// refused with one line; ordinary shaders and long plain code pass. Through the template choice, a
// refused template falls back on the default one.
#include "support/LogCapture.h"
#include "yarro/backends/gfx_opengl_shaders.h"
#include "yarro/backends/gfx_shader_budget.h"
#include "yarro/backends/gfx_shader_template.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>

namespace shader_budget_test {

namespace {

using namespace Yarro;

// Macros each using the one before it uses times: M<levels> expands to
// uses^levels copies of the first.
std::string MacroChain(int levels, int uses) {
    std::string source = "#version 130\n#define M0 1.0\n";
    for (int level = 1; level <= levels; level++) {
        source += fmt::format("#define M{} (", level);
        for (int use = 0; use < uses; use++) {
            source += fmt::format("{}M{}", use == 0 ? "" : " + ", level - 1);
        }
        source += ")\n";
    }
    return source + fmt::format("out vec4 colour;\nvoid main() {{ colour = vec4(M{}); }}\n", levels);
}

// Functions each calling the one before it uses times; after each parameter list,
// what follows it (an HLSL semantic, say).
std::string CallChain(int levels, int uses, const std::string& afterParameters = "") {
    std::string source = "#version 130\nfloat f0(float x) { return x * 0.5; }\n";
    for (int level = 1; level <= levels; level++) {
        source += fmt::format("float f{}(float x){} {{ return ", level, afterParameters);
        for (int use = 0; use < uses; use++) {
            source += fmt::format("{}f{}(x)", use == 0 ? "" : " + ", level - 1);
        }
        source += "; }\n";
    }
    return source + fmt::format("out vec4 colour;\nvoid main() {{ colour = vec4(f{}(1.0)); }}\n", levels);
}

// A function-like macro that doubles its argument, nested levels deep at one use.
std::string NestedDoubling(int levels) {
    std::string use = "x";
    for (int level = 0; level < levels; level++) {
        use = "TWICE(" + use + ")";
    }
    return "#define TWICE(a) a a\nfloat x;\nvoid main() { float y = " + use + "; }\n";
}

struct Refusal {
    const char* name;
    std::string source;
    const char* reason;
};

TEST(ShaderBudget, SourcesPastTheBudgetOrBeyondMeasureAreRefusedWithOneLine) {
    const std::string overGrowth = fmt::format("add more than {} tokens", kMaxShaderGrowth);
    const Refusal refusals[] = {
        { "forty macros each using the last twice", MacroChain(40, 2), "macros and calls add" },
        { "eighteen macros each using the last twice", MacroChain(18, 2), "macros and calls add" },
        { "forty functions each calling the last twice", CallChain(40, 2), "macros and calls add" },
        { "eighteen functions each calling the last twice", CallChain(18, 2), "macros and calls add" },
        { "HLSL functions with semantics", CallChain(40, 2, " : COLOR"), "macros and calls add" },
        { "a doubling macro nested forty deep at its use", NestedDoubling(40), "macros and calls add" },
        { "a macro passing a call on as its argument",
          "#define TWICE(a) a a\n#define T2(a) TWICE(TWICE(a))\n#define T4(a) T2(T2(a))\n#define T8(a) T4(T4(a))\n"
          "#define T16(a) T8(T8(a))\n#define T32(a) T16(T16(a))\nvoid main() { float y = T32(1.0); }\n",
          "macros and calls add" },
        { "calls hidden in a macro", CallChain(8, 2) + "#define MANY f8(1.0) + f8(1.0) + f8(1.0) + f8(1.0)\n" +
                                         "#define MORE MANY + MANY + MANY + MANY\nfloat g = MORE + MORE + MORE;\n",
          "macros and calls add" },
        { "a chain nested past the deepest", CallChain(kMaxShaderNesting + 2, 1), "nest deeper than 64" },
        { "more tokens than may be weighed", std::string(kMaxShaderTokens + 1, ';'), "it holds more than" },
        { "token pasting", "#define NAME(n) f##n\nvoid main() { NAME(1)(1.0); }\n", "pastes" },
        { "a macro holding a brace", "#define BODY { return; }\nvoid main() BODY\n", "holds a brace" },
        { "a macro opening a call", "#define OPEN TWICE(\n#define TWICE(a) a a\nvoid main() { OPEN 1.0); }\n",
          "parenthesis unmatched" },
        { "a function-like macro named bare",
          "#define TWICE(a) a a\n#define CALLER TWICE\nvoid main() { CALLER(1.0); }\n", "without its arguments" },
        { "macros referring to each other", "#define A (B + 1.0)\n#define B (A + 1.0)\nvoid main() { float y = A; }\n",
          "refer to each other" },
        { "a function named by a macro", "#define NAME f1\nfloat NAME(float x) { return x; }\n", "named by" },
        { "a body opened after a macro", "#define PARAMS (float x)\nfloat f1 PARAMS { return x; }\n",
          "opened after macro" },
        { "a define without a name", "#define\nvoid main() {}\n", "names no macro" },
        { "an open parameter list", "#define F(a\nvoid main() {}\n", "parameter list open" },
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const auto reason = ShaderSourceOverBudget(refusal.source);
        if (!reason.has_value()) {
            ADD_FAILURE() << "passed: " << refusal.source.substr(0, 400);
            continue;
        }
        EXPECT_NE(reason->find(refusal.reason), std::string::npos) << *reason;
        EXPECT_EQ(reason->find('\n'), std::string::npos) << *reason;
    }
    EXPECT_NE(ShaderSourceOverBudget(MacroChain(40, 2))->find(overGrowth), std::string::npos);
}

TEST(ShaderBudget, ARefusalQuotesAtMostAShortPieceOfTheSource) {
    const std::string name(5000, 'n');
    const auto reason = ShaderSourceOverBudget("#define " + name + " { }\n");
    ASSERT_TRUE(reason.has_value());
    EXPECT_LT(reason->size(), 100u) << *reason;
}

TEST(ShaderBudget, OrdinaryShadersPass) {
    const std::map<std::string, std::string> accepted = {
        { "macros and calls of a usual shader",
          "#version 330 core\n#define PI 3.14159\n#define SQUARE(x) ((x) * (x))\n#define TAU (2.0 * PI)\n"
          "#if defined(GL_ES)\nprecision mediump float;\n#endif\n"
          "uniform sampler2D uTex0;\nin vec2 vTexCoord0;\nout vec4 colour;\n"
          "vec4 sample0(in vec2 at) { return texture(uTex0, at); }\n"
          "float wave(float t) { return sin(t * TAU) * SQUARE(t); }\n"
          "void main() {\n  vec4 a = sample0(vTexCoord0); /* { not a body */\n"
          "  colour = a * wave(a.x) + sample0(vTexCoord0 * 2.0); // )\n}\n" },
        { "forty macros each using the last once", MacroChain(40, 1) },
        { "ten macros each using the last twice", MacroChain(10, 2) },
        { "ten functions each calling the last twice", CallChain(10, 2) },
        { "a chain as deep as allowed", CallChain(kMaxShaderNesting - 2, 1) },
        { "a doubling macro nested ten deep", NestedDoubling(10) },
        { "a local named like its function", "float lod(float x) { float lod = x; return lod; }\n" },
        { "a macro naming itself", "#define colour colour.rgb\nout vec4 colour;\nvoid main() { colour = 1.0; }\n" },
        { "a continued define", "#define LONG(a) \\\n  ((a) + \\\n   (a))\nfloat y = LONG(1.0);\n" },
        { "HLSL entry points with semantics and registers",
          "cbuffer PerFrame : register(b0) { float noise_scale; };\nTexture2D g_texture0 : register(t0);\n"
          "float4 PSMain(PSInput input, float4 screenSpace : SV_Position) : SV_TARGET { return input.position; }\n" },
        { "plain code of more tokens than macros and calls may add",
          [] {
              std::string code;
              for (uint64_t line = 0; line * 5 <= kMaxShaderGrowth; line++) {
                  code += "float a = 1.0;\n";
              }
              return code;
          }() },
        { "nothing", "" },
    };
    for (const auto& [name, source] : accepted) {
        EXPECT_EQ(ShaderSourceOverBudget(source), std::nullopt) << name;
    }
}

// The templates the test reader finds, by resource path.
std::map<std::string, std::string>& Templates() {
    static std::map<std::string, std::string> templates;
    return templates;
}

std::optional<std::string> ReadTemplate(const std::string& path) {
    const auto found = Templates().find(path);
    return found != Templates().end() ? std::optional(found->second) : std::nullopt;
}

class ShaderBudgetChoice : public testing::Test {
  protected:
    ShaderBudgetChoice() { gfx_cc_get_features(0, kShaderNoCustomShader, &features); }
    ~ShaderBudgetChoice() override { Templates().clear(); }

    std::optional<std::string> Fragment(const std::optional<std::string>& customName) {
        return BuildFsShader(features, FILTER_LINEAR, false, customName, &ReadTemplate);
    }

    CCFeatures features;
    qztest::LogCapture log;
};

TEST_F(ShaderBudgetChoice, ACustomTemplatePastTheBudgetFallsBackOnTheDefaultWithOneLine) {
    Templates()[kFragmentShaderTemplate.defaultPath] = "@tamsel(type=glsl)\ndefault\n";
    Templates()["shaders/bomb.glsl"] = "@tamsel(type=glsl)\n" + MacroChain(40, 2);
    EXPECT_EQ(Fragment("shaders/bomb"), "default\n");
    ASSERT_EQ(log.Messages().size(), 1u) << log.Text();
    EXPECT_NE(log.Text().find("Failed to build custom fragment shader \"shaders/bomb.glsl\": its macros and calls "
                              "add more than"),
              std::string::npos)
        << log.Text();
}

// What is measured is the source the template gives, so a template that writes its
// macros in a loop is refused as well.
TEST_F(ShaderBudgetChoice, ADefaultTemplatePastTheBudgetGivesNoSource) {
    const std::string generated = "@tamsel(type=glsl)\n#define M0 1.0\n@for(i in 1..41)\n"
                                  "#define M@{i} (M@{i - 1} + M@{i - 1})\n@end\nvoid main() { float y = M40; }\n";
    for (const std::string& bomb : { "@tamsel(type=glsl)\n" + CallChain(40, 2), generated }) {
        Templates()[kFragmentShaderTemplate.defaultPath] = bomb;
        EXPECT_EQ(Fragment(std::nullopt), std::nullopt) << bomb;
        EXPECT_NE(log.Text().find("Failed to build default fragment shader \"shaders/opengl/default.shader.glsl\": "
                                  "its macros and calls add more than"),
                  std::string::npos)
            << log.Text();
        log.Clear();
    }
}

} // namespace

} // namespace shader_budget_test
