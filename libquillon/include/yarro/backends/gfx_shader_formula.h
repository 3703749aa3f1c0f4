#pragma once
// The shader expression of one combiner equation, (a - b) * c + d, as the shader
// templates write it through their host function "append_formula". The text names
// what the template must define: vInput1.. (GLSL) or the input structure `input` with
// fields input1.. (HLSL), texVal0, texVal1, texel, lodFrac, a function random of a
// three-component vector, and the noise uniforms (noise_scale with frame_count in
// GLSL, with noise_frame and the position screenSpace in HLSL).
#include "tamsel/Engine.h"

#include <span>
#include <string>

namespace Yarro {

enum class ShaderLanguage {
    GLSL,
    HLSL,
};

struct FormulaFlags {
    // Input c is zero: the result is d.
    bool doSingle = false;
    // Inputs b and d are zero: the result is a * c.
    bool doMultiply = false;
    // Input b equals d: the result blends b towards a by c.
    bool doMix = false;
    // The equation computes four components (colour with alpha) rather than three.
    bool withAlpha = false;
    // The equation is the alpha channel's (row 1 of the cycle's selectors) and scalar.
    bool onlyAlpha = false;
    // The per-vertex inputs carry alpha.
    bool optAlpha = false;
    // The first cycle; the second reads the two textures the other way round.
    bool firstCycle = false;
};

// The expression for one cycle's selectors (an int array of shape 2 x 4: colour, then
// alpha, each a, b, c, d). tamsel::RuntimeError "Index out of bounds" when the view is
// smaller.
std::string BuildCombinerFormula(ShaderLanguage language, const tamsel::IntArray& cycle, const FormulaFlags& flags);

// "append_formula" for GLSL and HLSL templates: (cycle selectors, do_single,
// do_multiply, do_mix, with_alpha, only_alpha, opt_alpha, first_cycle) -> string. A
// flag counts as set only when it is the integer 1; a first argument that is not an
// int array raises std::bad_variant_access.
tamsel::Value* AppendFormulaGLSL(tamsel::Engine* engine, std::span<tamsel::Value* const> arguments);
tamsel::Value* AppendFormulaHLSL(tamsel::Engine* engine, std::span<tamsel::Value* const> arguments);

} // namespace Yarro
