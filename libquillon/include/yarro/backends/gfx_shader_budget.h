#pragma once
// Measures a shader source before a driver compiles it: how many tokens its macros
// and calls add to it once every macro is expanded (in the code and in every directive
// the preprocessor evaluates) and every call inlined, and how deep they nest; how many
// operators a statement holds, how large an array is and how many passes its loops
// make. Nothing is expanded: each macro and function is weighed once, in one pass over
// the source. A few kilobytes of macros or functions that each use the last
// twice keep a driver busy for minutes and take gigabytes; such a source is refused
// before the driver sees it. Plain code is bounded by the template processor's output
// cap alone.
//
// What cannot be weighed without expanding it is refused as well: token pasting and
// quoting, a macro holding a brace, a loop, an else or an unmatched parenthesis or
// bracket, a function-like macro named without its arguments, a function named or
// opened by a macro, macros or functions that refer to each other, an array whose size
// is not a constant it can read, a while or do loop, a for loop whose passes it cannot
// count, and a loop whose counter its body changes.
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
// The deepest macros and calls may nest within each other, and blocks within blocks.
constexpr int32_t kMaxShaderNesting = 64;
// The most operators and opening parentheses a statement (or an evaluated directive) may
// hold once its macros are expanded: an expression nests at most as deep as it holds
// them, and a driver's compiler walks it on its stack.
constexpr uint64_t kMaxShaderStatementOperators = uint64_t { 1 } << 12;
// The most elements an array may hold, its dimensions multiplied.
constexpr uint64_t kMaxShaderArrayElements = uint64_t { 1 } << 10;
// The most passes an invocation's loops may make, nested loops' passes multiplied and
// the loops of the functions a loop calls counted as often as it calls them.
constexpr uint64_t kMaxShaderLoopPasses = uint64_t { 1 } << 10;

// Why source is refused, in one line naming at most a short piece of it; nothing when
// it stays within the budget.
std::optional<std::string> ShaderSourceOverBudget(std::string_view source);

} // namespace Yarro
