// The driver given what the shader budget passes: a fragment template near each of
// the budget's bounds is accepted by the budget, compiled and linked by the real GL
// compiler (Mesa's under Xvfb) and draws, so the bounds are not checked only against
// the budget itself.
#include "GlFixture.h"

#include "support/LogCapture.h"

#include "yarro/backends/gfx_shader_budget.h"

#include <fmt/format.h>

#include <optional>
#include <string>

namespace shader_budget_driver_test {

namespace {

using namespace Yarro;
using qztest::kNoOptions;
using qztest::SameColorAndAlpha;

// The test template ignores the combiner, but these ids still fix the vertex layout the back-end
// expects: four position floats and three of input 1.
const uint64_t kShade = SameColorAndAlpha(SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_1);

// Holds the whole template for the next build; DrawWith sets it before it asks for the program.
std::string sTemplate;

// Gives the same text whatever path is asked for, so no archive decides what is compiled.
std::optional<std::string> ReadTestTemplate(const std::string&) {
    return sTemplate;
}

// Ends at the else branch, where DrawWith appends the fragment stage and the closing directive.
// The 3 in update_floats matches the rgb that each vertex carries after its position.
const char* kVertexStage = "@tamsel(type=glsl, name=test, description=test)\n"
                           "@if(VERTEX_SHADER)\n#version 130\nattribute vec4 aVtxPos;\nattribute vec3 aInput1;\n"
                           "varying vec3 vInput1;\n@{update_floats(3)}\n"
                           "void main() { vInput1 = aInput1; gl_Position = aVtxPos; }\n@else\n";

// A fragment stage that draws its input plus what "zero" amounts to (0 once run),
// after what comes before main.
std::string Fragment(const std::string& before, const std::string& zero, const std::string& ending = "\n") {
    // The result of the tested code is added to the colour, so the driver cannot drop that code as
    // unused before looking at it, and a wrong result would shift the colour.
    std::string source = "#version 130\nvarying vec3 vInput1;\n" + before + "\nvoid main() {\n  float zero = 0.0;\n" +
                         zero + "\n  gl_FragColor = vec4(vInput1 + zero, 1.0);\n}\n";
    std::string ended;
    for (char c : source) {
        // Swaps the line ends of the whole fragment, main included; with "\r" as the ending no
        // line feed is left in it.
        ended += c == '\n' ? ending : std::string(1, c);
    }
    return ended;
}

// Three times "0.0" and " + 0.0" gives "0.0 + 0.0 + 0.0", so the operators number one less than
// times. The first text appears even when times is 0.
std::string Repeated(const std::string& first, const std::string& next, int times) {
    std::string text = first;
    for (int time = 1; time < times; time++) {
        text += next;
    }
    return text;
}

// Functions each calling the one before it twice, levels deep.
std::string CallChain(int levels) {
    // A short source with a large expansion: each level doubles the calls, so f11 leads to 2^11 =
    // 2048 calls of f0 from only 12 functions.
    std::string source = "float f0(float x) { return x * 0.5; }\n";
    for (int level = 1; level <= levels; level++) {
        source += fmt::format("float f{0}(float x) {{ return f{1}(x) + f{1}(x); }}\n", level, level - 1);
    }
    return source;
}

struct NearBound {
    const char* name;
    std::string fragment;
};

class ShaderBudgetDriver : public qztest::GlTest {
  protected:
    GfxRenderingAPIOGL::TemplateReader TemplateReader() override { return &ReadTestTemplate; }

    qztest::Rgba DrawWith(const std::string& fragment) {
        // The template must be in place before the program is created, as that is when it is read.
        // The new program is then current, and DrawRedTriangle draws with it.
        sTemplate = kVertexStage + fragment + "@end\n";
        const int fb = StartOffscreen();
        // A program that fails to build is also returned as non-null, so the pixel and the log are
        // what show success.
        EXPECT_NE(mApi->CreateAndLoadNewShader(kShade, kNoOptions), nullptr);
        DrawRedTriangle();
        return Pixel(fb, 8, 8);
    }

    qztest::LogCapture mLog;
};

class ShaderBudgetDriverNear : public ShaderBudgetDriver, public testing::WithParamInterface<NearBound> {};

TEST_P(ShaderBudgetDriverNear, TheBudgetPassesItAndTheDriverCompilesAndDrawsIt) {
    const NearBound& near = GetParam();
    // Only the fragment is measured, without the vertex stage. The assertion keeps a refused
    // source from reaching the driver, since that would say nothing about the bounds.
    const auto refusal = ShaderSourceOverBudget(near.fragment);
    ASSERT_FALSE(refusal.has_value()) << *refusal;
    EXPECT_COLOR_NEAR(DrawWith(near.fragment), 255, 0, 0);
    EXPECT_FALSE(mLog.Contains("fail")) << mLog.Text();
}

// Sixteen below the bound leaves room for the other operators of the statement, such as the
// assignment.
const uint64_t kOperatorsNear = kMaxShaderStatementOperators - 16;

// The sources are generated from the budget's constants where they can be, so they follow a
// changed bound. In the macro case T8 holds 8 ones, T64 64 and T512 512; seven T512 and seven T64
// make 3584 + 448 = 4032 ones joined by 4031 plus signs. The array is indexed by the green input,
// which is 0 here, so the element is known only at run time. The nested blocks stop one short of
// the bound because main's own braces count too.
const NearBound kNearBounds[] = {
    { "a_sum_of_nearly_as_many_operators_as_a_statement_may_hold",
      Fragment("", "  zero = " + Repeated("0.0", " + 0.0", static_cast<int>(kOperatorsNear)) + ";") },
    { "a_bracketed_sum_as_deep_as_a_statement_may_hold",
      Fragment("", "  zero = " + std::string(kOperatorsNear / 2, '(') +
                       Repeated("0.0", ") + 0.0", static_cast<int>(kOperatorsNear / 2)) + ");") },
    { "an_if_whose_macros_expand_to_nearly_as_many_operators",
      Fragment("#define T8 1+1+1+1+1+1+1+1\n#define T64 T8+T8+T8+T8+T8+T8+T8+T8\n"
               "#define T512 T64+T64+T64+T64+T64+T64+T64+T64\n"
               "#if T512+T512+T512+T512+T512+T512+T512+T64+T64+T64+T64+T64+T64+T64 > 0\n#define ZERO 0.0\n#endif\n"
               "#define LINE 20\n#line LINE",
               "  zero = ZERO;") },
    { "calls_that_add_nearly_as_many_tokens_as_the_budget_allows",
      Fragment(CallChain(11), "  zero = f11(0.0);") },
    { "an_array_as_large_as_allowed",
      Fragment("", "  float big[1024];\n  for (int i = 0; i < 1024; i++) { big[i] = 0.0; }\n"
                   "  zero = big[int(vInput1.g) * 4];") },
    { "loops_making_as_many_passes_as_allowed",
      Fragment("", "  for (int i = 0; i < 32; i++) { for (int j = 0; j < 32; j++) { zero += 0.0 * float(i + j); } }") },
    { "blocks_as_deep_as_allowed",
      Fragment("", std::string(kMaxShaderNesting - 1, '{') + " zero = 0.0; " +
                       std::string(kMaxShaderNesting - 1, '}')) },
    { "a_plain_main_of_418_kilobytes",
      Fragment("", Repeated("  zero = zero * 0.5;\n", "  zero = zero * 0.5;\n", (418 << 10) / 20)) },
    { "lines_ended_by_cr", Fragment("#define ZERO \\\r 0.0", "  zero = ZERO;", "\r") },
    { "lines_ended_by_crlf", Fragment("#define ZERO \\\r\n 0.0", "  zero = ZERO;", "\r\n") },
};

// The names become part of the test names, for which GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(NearEachBound, ShaderBudgetDriverNear, testing::ValuesIn(kNearBounds),
                         [](const testing::TestParamInfo<NearBound>& info) { return std::string(info.param.name); });

} // namespace

} // namespace shader_budget_driver_test
