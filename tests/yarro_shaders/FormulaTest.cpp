/*
 * Checks the text that BuildCombinerFormula writes for one combiner equation in GLSL and HLSL,
 * first called from C++ and then through the template functions append_formula and
 * append_formula_hlsl. A Cycle holds eight selectors, and its view goes to the builder with flags
 * that pick the shape, the channel and the cycle. Item narrows an equation to one operand, so that
 * a selector's text can be compared alone. The AppendFormulaTemplate fixture runs a one-line
 * template in an engine and returns its output, which also covers how arguments arrive from a
 * template. Texts are compared whole, so spacing and brackets count.
 */
#include "tamsel/Engine.h"
#include "tamsel/Errors.h"
#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_shader_formula.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace formula_test {

namespace {

using namespace Yarro;

// One cycle's selectors: colour a, b, c, d, then alpha a, b, c, d.
struct Cycle {
    // The first index is the channel, 0 for colour and 1 for alpha, and the second is the operand
    // a, b, c or d. So codes[1][3] is alpha d, the last of the eight numbers.
    int32_t codes[2][4];
    // The shape 2 by 4 must match the array, because the view is given only the address of the
    // first number and has no other way to know where the alpha row starts.
    tamsel::IntArray View() const { return tamsel::IntArray { &codes[0][0], { 2, 4 } }; }
};

// The order is that of the fields of FormulaFlags. The tables write the flags as 0 and 1, so
// Flags(0, 1, 0, 0, 0, 0, 1) asks for multiply in the first cycle. With single, multiply and mix
// all clear, the general form (a - b) * c + d is expected.
FormulaFlags Flags(bool single, bool multiply, bool mix, bool withAlpha, bool onlyAlpha, bool optAlpha,
                   bool firstCycle) {
    return FormulaFlags { single, multiply, mix, withAlpha, onlyAlpha, optAlpha, firstCycle };
}

TEST(CombinerFormula, ShapesAndTextsOfOneEquation) {
    struct Case {
        const char* name;
        Cycle cycle;
        FormulaFlags flags;
        const char* glsl;
        const char* hlsl;
    };
    const Cycle texelTimesOne { { { SHADER_TEXEL0, SHADER_0, SHADER_1, SHADER_0 }, {} } };
    // The fraction is a scalar in the shader, and a vector times a scalar is valid in both
    // languages, so as c it is expected without the vec3 around it.
    const Cycle texelTimesLod { { { SHADER_TEXEL0, SHADER_0, SHADER_LOD_FRAC, SHADER_0 }, {} } };
    // Within each row the four selectors differ, so operands taken in the wrong order change the
    // text. The colour row reads (TEXEL1 - INPUT_2) * TEXEL0A + COMBINED, and the alpha row
    // (TEXEL0 - INPUT_1) * INPUT_2 + 1.
    const Cycle general { { { SHADER_TEXEL1, SHADER_INPUT_2, SHADER_TEXEL0A, SHADER_COMBINED },
                            { SHADER_TEXEL0, SHADER_INPUT_1, SHADER_INPUT_2, SHADER_1 } } };
    // In the second cycle texVal0 and texVal1 change places while inputs and texel stay as they
    // are: the colour row with alpha gives (texVal0 - vInput2) * texVal1.a + texel, where the
    // first cycle would read texVal1 and texVal0.a. The optAlpha flag decides whether a colour
    // input needs .rgb, since an input without alpha is already a three-part vector.
    const std::vector<Case> cases = {
        { "multiply, first cycle", texelTimesOne, Flags(0, 1, 0, 0, 0, 0, 1), "texVal0.rgb * vec3(1.0, 1.0, 1.0)",
          "texVal0.rgb * float3(1.0, 1.0, 1.0)" },
        { "multiply, second cycle swaps the textures", texelTimesOne, Flags(0, 1, 0, 0, 0, 0, 0),
          "texVal1.rgb * vec3(1.0, 1.0, 1.0)", "texVal1.rgb * float3(1.0, 1.0, 1.0)" },
        { "a multiplier takes the scalar form", texelTimesLod, Flags(0, 1, 0, 0, 0, 0, 1), "texVal0.rgb * lodFrac",
          "texVal0.rgb * lodFrac" },
        { "single is d", general, Flags(1, 0, 0, 0, 0, 1, 1), "texel.rgb", "texel.rgb" },
        { "mix blends b towards a by c", general, Flags(0, 0, 1, 0, 0, 1, 1),
          "mix(vInput2.rgb, texVal1.rgb, texVal0.a)", "lerp(input.input2.rgb, texVal1.rgb, texVal0.a)" },
        { "general form", general, Flags(0, 0, 0, 0, 0, 1, 1), "(texVal1.rgb - vInput2.rgb) * texVal0.a + texel.rgb",
          "(texVal1.rgb - input.input2.rgb) * texVal0.a + texel.rgb" },
        { "inputs without alpha are whole vectors", general, Flags(0, 0, 0, 0, 0, 0, 1),
          "(texVal1.rgb - vInput2) * texVal0.a + texel.rgb", "(texVal1.rgb - input.input2) * texVal0.a + texel.rgb" },
        { "with alpha, second cycle", general, Flags(0, 0, 0, 1, 0, 1, 0), "(texVal0 - vInput2) * texVal1.a + texel",
          "(texVal0 - input.input2) * texVal1.a + texel" },
        { "alpha channel", general, Flags(0, 0, 0, 0, 1, 1, 1), "(texVal0.a - vInput1.a) * vInput2.a + 1.0",
          "(texVal0.a - input.input1.a) * input.input2.a + 1.0" },
        { "alpha channel, second cycle", general, Flags(0, 0, 0, 0, 1, 1, 0),
          "(texVal1.a - vInput1.a) * vInput2.a + 1.0", "(texVal1.a - input.input1.a) * input.input2.a + 1.0" },
    };
    // Both languages are built from the same view and flags, so a row where only one of them fails
    // points at the spelling of that language and not at the shape.
    for (const Case& c : cases) {
        EXPECT_EQ(BuildCombinerFormula(ShaderLanguage::GLSL, c.cycle.View(), c.flags), c.glsl) << c.name;
        EXPECT_EQ(BuildCombinerFormula(ShaderLanguage::HLSL, c.cycle.View(), c.flags), c.hlsl) << c.name;
    }
}

// The text of one selector: as input d of a single equation, or as multiplier c.
std::string Item(ShaderLanguage language, int32_t code, bool onlyAlpha, bool withAlpha, bool asMultiplier,
                 bool firstCycle = true) {
    // Operands that are not set below stay zero. They do not reach the result, since the single
    // form writes only d and the multiply form only a and c.
    Cycle cycle {};
    const int channel = onlyAlpha ? 1 : 0;
    if (asMultiplier) {
        // With a set to one, the left side is "1.0" or a vector of ones. Neither contains " * ",
        // so the first " * " in the product is the operator itself.
        cycle.codes[channel][0] = SHADER_1;
        cycle.codes[channel][2] = code;
        const std::string product =
            BuildCombinerFormula(language, cycle.View(), Flags(0, 1, 0, withAlpha, onlyAlpha, true, firstCycle));
        // Skips the three characters of " * " and keeps the rest, so "vec3(1.0, 1.0, 1.0) *
        // lodFrac" gives "lodFrac". The search takes the first match, which keeps a multiplier
        // with its own " * " whole.
        return product.substr(product.find(" * ") + 3);
    }
    cycle.codes[channel][3] = code;
    return BuildCombinerFormula(language, cycle.View(), Flags(1, 0, 0, withAlpha, onlyAlpha, true, firstCycle));
}

TEST(CombinerFormula, SelectorTexts) {
    // Adding one and halving turns -1 into 0 and 1 into 1. The outer brackets belong to the text,
    // so that it can stand as an operand in a larger expression.
    const std::string noise = "((random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count))) + 1.0) / 2.0)";
    struct Case {
        int32_t code;
        const char* colour;
        const char* colourWithAlpha;
        const char* alpha;
    };
    // A scalar source is repeated to fill the vector, three times for colour and four with alpha,
    // while a texel or an input is narrowed by .rgb or .a.
    const std::vector<Case> cases = {
        { SHADER_0, "vec3(0.0, 0.0, 0.0)", "vec4(0.0, 0.0, 0.0, 0.0)", "0.0" },
        { SHADER_INPUT_1, "vInput1.rgb", "vInput1", "vInput1.a" },
        { SHADER_INPUT_4, "vInput4.rgb", "vInput4", "vInput4.a" },
        { SHADER_TEXEL0, "texVal0.rgb", "texVal0", "texVal0.a" },
        { SHADER_TEXEL0A, "vec3(texVal0.a, texVal0.a, texVal0.a)", "vec4(texVal0.a, texVal0.a, texVal0.a, texVal0.a)",
          "texVal0.a" },
        { SHADER_TEXEL1, "texVal1.rgb", "texVal1", "texVal1.a" },
        { SHADER_TEXEL1A, "vec3(texVal1.a, texVal1.a, texVal1.a)", "vec4(texVal1.a, texVal1.a, texVal1.a, texVal1.a)",
          "texVal1.a" },
        { SHADER_1, "vec3(1.0, 1.0, 1.0)", "vec4(1.0, 1.0, 1.0, 1.0)", "1.0" },
        { SHADER_COMBINED, "texel.rgb", "texel", "texel.a" },
        { SHADER_LOD_FRAC, "vec3(lodFrac, lodFrac, lodFrac)", "vec4(lodFrac, lodFrac, lodFrac, lodFrac)", "lodFrac" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Item(ShaderLanguage::GLSL, c.code, false, false, false), c.colour) << c.code;
        EXPECT_EQ(Item(ShaderLanguage::GLSL, c.code, false, true, false), c.colourWithAlpha) << c.code;
        EXPECT_EQ(Item(ShaderLanguage::GLSL, c.code, true, false, false), c.alpha) << c.code;
    }
    EXPECT_EQ(Item(ShaderLanguage::GLSL, SHADER_NOISE, true, false, false), noise);
    // Noise is a scalar too, so the colour form writes the whole call three times.
    EXPECT_EQ(Item(ShaderLanguage::GLSL, SHADER_NOISE, false, false, false),
              "vec3(" + noise + ", " + noise + ", " + noise + ")");
    EXPECT_EQ(Item(ShaderLanguage::HLSL, SHADER_NOISE, true, false, false),
              "((random(float3(floor(screenSpace.xy * noise_scale), noise_frame)) + 1.0) / 2.0)");
    // As a multiplier the alpha of a texel and the level-of-detail fraction stay scalar.
    EXPECT_EQ(Item(ShaderLanguage::GLSL, SHADER_TEXEL1A, false, false, true), "texVal1.a");
    EXPECT_EQ(Item(ShaderLanguage::GLSL, SHADER_LOD_FRAC, false, true, true), "lodFrac");
    EXPECT_EQ(Item(ShaderLanguage::GLSL, SHADER_1, false, false, true), "vec3(1.0, 1.0, 1.0)");
    // The second cycle reads the textures the other way round.
    EXPECT_EQ(Item(ShaderLanguage::GLSL, SHADER_TEXEL0A, true, false, false, false), "texVal1.a");
    EXPECT_EQ(Item(ShaderLanguage::HLSL, SHADER_TEXEL1, false, false, false, false), "texVal0.rgb");
}

TEST(CombinerFormula, InputsFiveToSevenAreNamedLikeTheOthers) {
    // The name is made from the code itself, so this loop also relies on SHADER_INPUT_5 to
    // SHADER_INPUT_7 being the numbers 5 to 7.
    for (int32_t code = SHADER_INPUT_5; code <= SHADER_INPUT_7; code++) {
        const std::string n = std::to_string(code);
        EXPECT_EQ(Item(ShaderLanguage::GLSL, code, false, false, false), "vInput" + n + ".rgb");
        EXPECT_EQ(Item(ShaderLanguage::GLSL, code, true, false, false), "vInput" + n + ".a");
        EXPECT_EQ(Item(ShaderLanguage::HLSL, code, false, true, false), "input.input" + n);
        EXPECT_EQ(Item(ShaderLanguage::HLSL, code, true, false, false), "input.input" + n + ".a");
    }
}

TEST(CombinerFormula, CodesBeyondTheTableAreEmptyInGlslAndZeroInHlsl) {
    // GLSL gives an empty text for both channels, but HLSL gives a zero of the width asked for:
    // four parts with alpha, a plain 0.0 for the alpha channel. A negative code takes the same
    // path as one that is too large.
    EXPECT_EQ(Item(ShaderLanguage::GLSL, 16, false, false, false), "");
    EXPECT_EQ(Item(ShaderLanguage::GLSL, 16, true, false, false), "");
    EXPECT_EQ(Item(ShaderLanguage::HLSL, 16, false, true, false), "float4(0.0, 0.0, 0.0, 0.0)");
    EXPECT_EQ(Item(ShaderLanguage::HLSL, -1, true, false, false), "0.0");
}

// Runs one template line against a context holding the two host functions and a cycle.
class AppendFormulaTemplate : public testing::Test {
  protected:
    // The engine is new for each call, so no context is carried from one expression to the next.
    // The header line prints nothing, and the line break after the expression is kept, which is
    // why the expected texts end in one.
    std::string Run(const std::string& expression) {
        tamsel::Engine engine;
        // Both arrays are views of the same sixteen numbers. "o_c" can be indexed by cycle, so
        // o_c[0] has the 2 by 4 shape the functions need, while "flat" has enough numbers but only
        // one dimension.
        engine.SetContext(tamsel::MakeContext({
            { "append_formula", &AppendFormulaGLSL },
            { "append_formula_hlsl", &AppendFormulaHLSL },
            { "o_c", tamsel::IntArray { &codes[0][0][0], { 2, 2, 4 } } },
            { "flat", tamsel::IntArray { &codes[0][0][0], { 16 } } },
        }));
        engine.Load("@tamsel(type=test)\n@{" + expression + "}\n");
        return engine.Process();
    }

    // Indexed by cycle, channel and operand. Only the first cycle's colour row is filled, as
    // TEXEL0 times one; the rest is zero.
    int32_t codes[2][2][4] = { { { SHADER_TEXEL0, SHADER_0, SHADER_1, SHADER_0 }, {} }, {} };
};

TEST_F(AppendFormulaTemplate, FlagsCountOnlyAsTheIntegerOne) {
    // The last argument is firstCycle. A 1 reads texVal0, but a 2 counts as clear and reads
    // texVal1.
    EXPECT_EQ(Run("append_formula(o_c[0], 0, 1, 0, 0, 0, 0, 1)"), "texVal0.rgb * vec3(1.0, 1.0, 1.0)\n");
    EXPECT_EQ(Run("append_formula(o_c[0], 0, 1, 0, 0, 0, 0, 2)"), "texVal1.rgb * vec3(1.0, 1.0, 1.0)\n");
    // The float 1.0 does not set multiply, so the general form appears with its zeros written out.
    // The closing true does set firstCycle, as texVal0 shows.
    EXPECT_EQ(Run("append_formula(o_c[0], 0, 1.0, 0, 0, 0, 0, true)"),
              "(texVal0.rgb - vec3(0.0, 0.0, 0.0)) * vec3(1.0, 1.0, 1.0) + vec3(0.0, 0.0, 0.0)\n");
    // Flags left out count as clear.
    EXPECT_EQ(Run("append_formula(o_c[0])"),
              "(texVal1.rgb - vec3(0.0, 0.0, 0.0)) * vec3(1.0, 1.0, 1.0) + vec3(0.0, 0.0, 0.0)\n");
    EXPECT_EQ(Run("append_formula_hlsl(o_c[1], 1, 0, 0, 0, 1, 0, 1)"), "0.0\n");
}

TEST_F(AppendFormulaTemplate, WrongArgumentsRaise) {
    // The first argument has to hold an array, so both a number and no argument at all raise here,
    // although flags may be left out.
    EXPECT_THROW(Run("append_formula(1, 0, 1, 0, 0, 0, 0, 1)"), std::bad_variant_access);
    EXPECT_THROW(Run("append_formula()"), std::bad_variant_access);
    // A view without two dimensions of at least 2 by 4 is out of bounds.
    EXPECT_THROW(Run("append_formula(flat, 1, 0, 0, 0, 0, 0, 1)"), tamsel::RuntimeError);
    // Two indexes leave one row of four numbers, which has a single dimension like "flat".
    EXPECT_THROW(Run("append_formula(o_c[0][1], 1, 0, 0, 0, 1, 0, 1)"), tamsel::RuntimeError);
}

} // namespace

}  // namespace formula_test
