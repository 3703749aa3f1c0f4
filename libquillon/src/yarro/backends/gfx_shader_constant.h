#pragma once
// The value a driver folds a constant expression of a shader source to, read from its
// tokens: how large an array is, where a loop's counter starts and stops.
#include "yarro/backends/gfx_shader_lexeme.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace Yarro {

// The value of a name, or nothing when it is not a known constant.
using ShaderConstantLookup = std::function<std::optional<double>(std::string_view name)>;

// The value of tokens read as a constant expression: numbers, names known to valueOf,
// parentheses, unary + - ~, the arithmetic, shift and bitwise operators, and int(),
// uint() or float() of a constant. Nothing when they hold anything else or divide by
// zero. Integer values keep to +-2^62, past which they read as that bound.
std::optional<double> ReadShaderConstant(std::span<const Lexeme> tokens, const ShaderConstantLookup& valueOf);

// The value of a number token (decimal, octal or hexadecimal, with any suffix).
std::optional<double> ReadShaderNumber(std::string_view text);

} // namespace Yarro
