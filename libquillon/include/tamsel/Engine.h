#pragma once
// The template processor. A back-end makes one per shader: SetContext, Load with
// the template text, sets includeLoader, then Process returns the generated source.
//
// Every failure leaves as an exception derived from std::exception (SyntaxError,
// RuntimeError, std::runtime_error, std::bad_variant_access, std::out_of_range, or one
// a host function raises); templates may come from mods, so callers catch and log
// rather than let one end the program.
#include "tamsel/Node.h"
#include "tamsel/Value.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace tamsel {

// Returns the full text (header line included) of the template at path, or nothing.
using IncludeLoader = std::optional<std::string> (*)(const std::string& path);

// Host functions take at most this many template arguments; a call with more yields none.
constexpr std::size_t kMaxHostArguments = 20;
// Includes nested deeper than this, such as a template that includes itself, are an error.
constexpr std::size_t kMaxIncludeDepth = 32;
// Blocks nested deeper than this are an error.
constexpr std::size_t kMaxBlockDepth = 256;
// What one template may cost, so that a template from a mod cannot stall or exhaust
// the program: includes spliced in, the text they add up to, passes of for blocks and
// the bytes rendered. Going past any is a RuntimeError (whose texts name these numbers).
constexpr std::size_t kMaxIncludeExpansions = 256;
constexpr std::size_t kMaxTemplateBytes = 1 << 20;
constexpr std::uint64_t kMaxLoopPasses = 1 << 16;
constexpr std::size_t kMaxOutputBytes = 4 << 20;
// The work of one template, counted in steps: every node rendered and every
// expression node evaluated is one, a string value one more per kStringBytesPerStep
// bytes it holds. A template that takes more is a RuntimeError. The count stands in
// for time: a template at the limit renders well inside a frame.
constexpr std::uint64_t kMaxEvaluationSteps = 1 << 20;
constexpr std::size_t kStringBytesPerStep = 64;

class Engine {
  public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Replaces the context by a copy of map. SyntaxError "Reserved keyword X" when map
    // holds "@if", "@else", "@elseif", "@for", "@end" or "@tamsel"; the context is then unchanged.
    void SetContext(const Context& map);
    // Checks the header line of text and keeps its body; on error the body is unchanged.
    void Load(const std::string& text);
    // Validates the "@tamsel(type=...)" header line and returns the body: the lines after
    // it (one empty line right after it dropped), each ending with "\n". RuntimeError
    // "No data to process" for an empty text, SyntaxError "Invalid tamsel file" or "Type not specified".
    static std::string ParseHeader(const std::string& text);

    // Parses the body, renders it into output and returns output with every line trimmed
    // and blank lines dropped. Output is never cleared: a second call returns both renderings.
    // A body parsed before (by any engine) without includes is not parsed again: its
    // tree is shared, and the steps its parse took are counted again.
    std::string Process();

    // The block tree of a body, includes spliced in. Errors leave no tree behind.
    // Parsing counts its steps: four per directive, one per byte of an expression and
    // one per kStringBytesPerStep bytes of the body.
    std::shared_ptr<Node> ParseBlocks(std::string text);
    // The same; contextFree tells whether the tree holds no include, whose path the
    // context may decide, so that any context gets the same tree from the text.
    std::shared_ptr<Node> ParseBlocks(std::string text, bool& contextFree);
    // Writes the nodes of a child list into output.
    void Render(const std::shared_ptr<NodeList>& children);
    // One pass of a for block's children per element of the view's first dimension.
    template <typename T> void RenderFor(const ForBlock& block, const std::string& variable, const Array<T>& view);

    Context context;
    std::ostringstream output;
    std::string body;
    IncludeLoader includeLoader = nullptr;
    // Passes of for blocks rendered so far, against kMaxLoopPasses.
    std::uint64_t loopPasses = 0;
    // Steps of work done so far, against kMaxEvaluationSteps.
    std::uint64_t steps = 0;

    // Counts count steps of work; RuntimeError once they pass kMaxEvaluationSteps.
    void CountSteps(std::uint64_t count);

  private:
    // Counts one pass of a for block and checks the budget of passes and of output.
    void CountLoopPass();
};

// The trees of bodies parsed without includes, shared by every engine in the process.
// At most kMaxSharedTrees are kept (the least recently used goes first); any thread.
constexpr std::size_t kMaxSharedTrees = 16;
// Trees kept, and bodies parsed into a shared tree since the start.
std::size_t SharedTreeCount();
std::uint64_t SharedParseCount();
// Drops every shared tree.
void ClearSharedTrees();

// Calls a host function for the evaluator: arguments[0] is the processor, the rest point
// to Values. With more than kMaxHostArguments + 1 entries (or none) the function is not
// called and the result is null; otherwise the function's result is returned.
Value* CallHostFunction(HostFunction function, void* const* arguments, std::size_t count);

// The options of a header: items split at commas (with the spaces around them), each
// split at "="; the first field is the key, the second the value. Items without a value are ignored.
std::map<std::string, std::string> ParseOptions(const std::string& text);

} // namespace tamsel
