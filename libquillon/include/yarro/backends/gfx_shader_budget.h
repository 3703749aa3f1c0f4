#pragma once
// Measures a shader source before a driver compiles it: how many tokens its macros
// and calls add to it once every macro is expanded and every call inlined, and how
// deep they nest. Nothing is expanded: each macro and function is weighed once, in one
// pass over the source. A few kilobytes of macros or functions that each use the last
// twice keep a driver busy for minutes and take gigabytes; such a source is refused
// before the driver sees it. Plain code is bounded by the template processor's output
// cap alone.
//
// What cannot be weighed without expanding it is refused as well: token pasting, a
// macro holding a brace or an unmatched parenthesis, a function-like macro named
// without its arguments, a function named or opened by a macro, and macros or
// functions that refer to each other.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Yarro {

// The most tokens a source's macros and calls may add to its own (the framework's own
// templates add none).
constexpr uint64_t kMaxShaderGrowth = uint64_t { 1 } << 17;
// The most tokens a source may hold: one a byte of the largest source the template
// processor gives.
constexpr uint64_t kMaxShaderTokens = uint64_t { 1 } << 22;
// The deepest macros and calls may nest within each other.
constexpr int32_t kMaxShaderNesting = 64;

// Why source is refused, in one line naming at most a short piece of it; nothing when
// it stays within the budget.
std::optional<std::string> ShaderSourceOverBudget(std::string_view source);

} // namespace Yarro
