/*
 * Writes the shader expression for one combiner cycle, as text that a template pastes into its
 * source. A template call arrives at AppendFormulaGLSL or AppendFormulaHLSL, AppendFormula unpacks
 * its arguments into FormulaFlags, and BuildCombinerFormula picks the shape of the expression and
 * has each operand written by AlphaText or ColorText. One code path serves both languages; their
 * differing words come from a LanguageWords table. The text refers to names such as texVal0, texel
 * and lodFrac, which the surrounding source has to declare.
 */
#include "yarro/backends/gfx_shader_formula.h"

#include "yarro/ShaderIds.h"

#include <variant>

namespace Yarro {

namespace {

// What differs between the two shader languages.
struct LanguageWords {
    const char* vec4;
    const char* vec3;
    const char* inputPrefix;
    const char* mix;
    // The noise term, a scalar from 0 to 1.
    const char* noise;
    // A code the templates cannot name: GLSL writes nothing, HLSL a zero.
    bool zeroForUnknown;
};

// Initialised by position, so a new field in LanguageWords needs its text at the same place in
// both tables. The noise text is pasted as it stands: random, noise_scale and frame_count must
// exist in the source around it.
constexpr LanguageWords kGlsl {
    "vec4(",
    "vec3(",
    "vInput",
    "mix(",
    "((random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count))) + 1.0) / 2.0)",
    false,
};

constexpr LanguageWords kHlsl {
    "float4(",
    "float3(",
    "input.input",
    "lerp(",
    "((random(float3(floor(screenSpace.xy * noise_scale), noise_frame)) + 1.0) / 2.0)",
    true,
};

// A scalar repeated into a three- or four-component vector.
std::string Splat(const LanguageWords& words, bool withAlpha, const std::string& scalar) {
    // The opening parenthesis is part of the word: "0.0" without alpha becomes "vec3(0.0, 0.0,
    // 0.0)" in GLSL.
    std::string text = withAlpha ? words.vec4 : words.vec3;
    for (int i = 0; i < (withAlpha ? 4 : 3); i++) {
        text += i == 0 ? scalar : ", " + scalar;
    }
    return text + ")";
}

std::string InputName(const LanguageWords& words, int32_t code) {
    return words.inputPrefix + std::to_string(code);
}

// The two textures, named as the cycle sees them: the second cycle swaps them.
const char* TexelName(bool firstCycle, int unit) {
    // In the second cycle unit 0 gives true == false, hence "texVal1", and unit 1 gives false ==
    // false, hence "texVal0".
    return (unit == 0) == firstCycle ? "texVal0" : "texVal1";
}

std::string AlphaText(const LanguageWords& words, int32_t code, bool firstCycle) {
    switch (code) {
        case SHADER_0:
            return "0.0";
        case SHADER_INPUT_1:
        case SHADER_INPUT_2:
        case SHADER_INPUT_3:
        case SHADER_INPUT_4:
        case SHADER_INPUT_5:
        case SHADER_INPUT_6:
        case SHADER_INPUT_7:
            return InputName(words, code) + ".a";
        case SHADER_TEXEL0:
        case SHADER_TEXEL0A:
            return std::string(TexelName(firstCycle, 0)) + ".a";
        case SHADER_TEXEL1:
        case SHADER_TEXEL1A:
            return std::string(TexelName(firstCycle, 1)) + ".a";
        case SHADER_1:
            return "1.0";
        case SHADER_COMBINED:
            return "texel.a";
        case SHADER_NOISE:
            return words.noise;
        case SHADER_LOD_FRAC:
            return "lodFrac";
        default:
            return words.zeroForUnknown ? "0.0" : "";
    }
}

// hint: the text is a multiplier (input c), where a scalar serves as well as a vector.
std::string ColorText(const LanguageWords& words, int32_t code, const FormulaFlags& flags, bool hint) {
    const bool withAlpha = flags.withAlpha;
    switch (code) {
        case SHADER_0:
            return Splat(words, withAlpha, "0.0");
        case SHADER_INPUT_1:
        case SHADER_INPUT_2:
        case SHADER_INPUT_3:
        case SHADER_INPUT_4:
        case SHADER_INPUT_5:
        case SHADER_INPUT_6:
        case SHADER_INPUT_7:
            // Without optAlpha an input carries three floats, as ExpectedVertexFloats counts them,
            // so it is already a colour. With optAlpha it carries four and needs ".rgb" when only
            // the colour is being written.
            return withAlpha || !flags.optAlpha ? InputName(words, code) : InputName(words, code) + ".rgb";
        case SHADER_TEXEL0:
        case SHADER_TEXEL1: {
            const std::string texel = TexelName(flags.firstCycle, code == SHADER_TEXEL0 ? 0 : 1);
            return withAlpha ? texel : texel + ".rgb";
        }
        case SHADER_TEXEL0A:
        case SHADER_TEXEL1A: {
            const std::string alpha = std::string(TexelName(flags.firstCycle, code == SHADER_TEXEL0A ? 0 : 1)) + ".a";
            // Both languages multiply a vector by a scalar directly. As an addend or an end point
            // of the mix the alpha has to be widened to the vector type of the other operands.
            return hint ? alpha : Splat(words, withAlpha, alpha);
        }
        case SHADER_1:
            return Splat(words, withAlpha, "1.0");
        case SHADER_COMBINED:
            return withAlpha ? "texel" : "texel.rgb";
        case SHADER_NOISE:
            return Splat(words, withAlpha, words.noise);
        case SHADER_LOD_FRAC:
            return hint ? "lodFrac" : Splat(words, withAlpha, "lodFrac");
        default:
            return words.zeroForUnknown ? Splat(words, withAlpha, "0.0") : "";
    }
}

tamsel::Value* AppendFormula(ShaderLanguage language, std::span<tamsel::Value* const> arguments) {
    if (arguments.empty()) {
        // Derives from std::exception, the type that TryProcess catches and turns into a failed
        // build.
        throw std::bad_variant_access();
    }
    const auto& cycle = arguments[0]->Get<tamsel::IntArray>();
    // A flag that was not passed counts as clear.
    const auto flag = [&](size_t index) {
        // Just an int32_t equal to 1 sets a flag; a 2 or a value of another type leaves it clear
        // without throwing.
        return index < arguments.size() && arguments[index]->Holds<int32_t>() && arguments[index]->Get<int32_t>() == 1;
    };
    FormulaFlags flags;
    // These positions are the argument order of the template call. Changing them means changing
    // the templates too, since a misplaced flag still yields a formula, only a different one.
    flags.doSingle = flag(1);
    flags.doMultiply = flag(2);
    flags.doMix = flag(3);
    flags.withAlpha = flag(4);
    flags.onlyAlpha = flag(5);
    flags.optAlpha = flag(6);
    flags.firstCycle = flag(7);
    // Allocated here and not kept, so releasing it falls to the receiver of the pointer.
    return new tamsel::Value(BuildCombinerFormula(language, cycle, flags));
}

} // namespace

std::string BuildCombinerFormula(ShaderLanguage language, const tamsel::IntArray& cycle, const FormulaFlags& flags) {
    const LanguageWords& words = language == ShaderLanguage::GLSL ? kGlsl : kHlsl;
    const int32_t channel = flags.onlyAlpha ? 1 : 0;
    // Inputs 0 to 3 are a, b, c and d of (a - b) * c + d. The hint is passed for c alone and
    // matters to colours only, as alpha operands are scalars anyway.
    const auto item = [&](int32_t input, bool hint = false) {
        const int32_t code = *cycle[channel].element(input);
        return flags.onlyAlpha ? AlphaText(words, code, flags.firstCycle) : ColorText(words, code, flags, hint);
    };

    // The short forms are tried in this order and the first flag set wins. This one is just d,
    // which equals the full form when its product is zero.
    if (flags.doSingle) {
        return item(3);
    }
    // Equals the full form when b and d are zero. Texel 0 times input 1 in the first cycle, colour
    // only with optAlpha, reads "texVal0.rgb * vInput1.rgb" in GLSL.
    if (flags.doMultiply) {
        return item(0) + " * " + item(2, true);
    }
    // Equals the full form when d is the same as b, which is why b comes first and d is not
    // written. With a = 0.8, b = 0.2 and c = 0.5 both give 0.5: 0.6 * 0.5 + 0.2, and halfway from
    // 0.2 to 0.8.
    if (flags.doMix) {
        return words.mix + item(1) + ", " + item(0) + ", " + item(2, true) + ")";
    }
    return "(" + item(0) + " - " + item(1) + ") * " + item(2, true) + " + " + item(3);
}

tamsel::Value* AppendFormulaGLSL(tamsel::Engine*, std::span<tamsel::Value* const> arguments) {
    return AppendFormula(ShaderLanguage::GLSL, arguments);
}

tamsel::Value* AppendFormulaHLSL(tamsel::Engine*, std::span<tamsel::Value* const> arguments) {
    return AppendFormula(ShaderLanguage::HLSL, arguments);
}

} // namespace Yarro
