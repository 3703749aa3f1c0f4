#include "yarro/backends/gfx_shader_budget.h"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Yarro {

namespace {

// Longest piece of the source a refusal quotes.
constexpr size_t kQuotedLength = 32;
// Weights stop growing here, far past the budget, so that no product overflows.
constexpr uint64_t kWeightCeiling = uint64_t { 1 } << 42;

enum class LexKind : uint8_t { Identifier, Open, Close, Brace, Colon, Paste, Other };

struct Lexeme {
    std::string_view text;
    LexKind kind;
    // No space between this token and the one before it.
    bool glued;
};

// What a piece of source amounts to: fixed tokens plus tokens per token of the
// argument of the macro it belongs to, and how deep the macros and functions it names
// nest.
struct Weight {
    uint64_t fixed = 0;
    uint64_t perArgument = 0;
    int32_t nesting = 0;
};

uint64_t SumCapped(uint64_t a, uint64_t b) {
    return std::min(a + b, kWeightCeiling);
}

uint64_t ProductCapped(uint64_t a, uint64_t b) {
    return a != 0 && b > kWeightCeiling / a ? kWeightCeiling : std::min(a * b, kWeightCeiling);
}

Weight Add(Weight a, Weight b) {
    return { SumCapped(a.fixed, b.fixed), SumCapped(a.perArgument, b.perArgument), std::max(a.nesting, b.nesting) };
}

Weight Heavier(Weight a, Weight b) {
    return { std::max(a.fixed, b.fixed), std::max(a.perArgument, b.perArgument), std::max(a.nesting, b.nesting) };
}

// A function-like macro of weight callee applied to arguments of weight arguments.
Weight Apply(Weight callee, Weight arguments) {
    return { SumCapped(callee.fixed, ProductCapped(callee.perArgument, arguments.fixed)),
             ProductCapped(callee.perArgument, arguments.perArgument), std::max(callee.nesting, arguments.nesting) };
}

struct MacroDefinition {
    bool functionLike;
    std::vector<std::string_view> parameters;
    std::vector<Lexeme> body;
};

struct Refused {
    std::string reason;
};

std::string Quoted(std::string_view text) {
    return fmt::format("\"{}{}\"", text.substr(0, kQuotedLength), text.size() > kQuotedLength ? "..." : "");
}

bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierPart(char c) {
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

bool IsNumberPart(char c) {
    return IsIdentifierPart(c) || c == '.';
}

class ShaderSourceMeter {
  public:
    explicit ShaderSourceMeter(std::string_view source) { Split(source); }

    void Measure() {
        FindFunctions();
        const Weight total = WeightOf(mCode, nullptr, 0);
        if (total.fixed > mCode.size() + kMaxShaderGrowth) {
            throw Refused { fmt::format("its macros and calls add more than {} tokens", kMaxShaderGrowth) };
        }
    }

  private:
    // The source's tokens: those of #define lines become macros, other directives are
    // left out, the rest is the code.
    void Split(std::string_view s) {
        std::vector<Lexeme> directive;
        bool inDirective = false;
        bool lineStart = true;
        bool spaced = true;
        size_t count = 0;
        size_t i = 0;
        const auto endDirective = [&] {
            if (inDirective) {
                AddDirective(directive);
                directive.clear();
                inDirective = false;
            }
        };
        while (i < s.size()) {
            const char c = s[i];
            if (c == '\\' && (s.substr(i + 1, 1) == "\n" || s.substr(i + 1, 2) == "\r\n")) {
                i += s[i + 1] == '\n' ? 2 : 3;
                continue;
            }
            if (c == '\n') {
                endDirective();
                lineStart = spaced = true;
                i++;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                spaced = true;
                i++;
                continue;
            }
            if (s.substr(i, 2) == "//") {
                i = std::min(s.find('\n', i), s.size());
                continue;
            }
            if (s.substr(i, 2) == "/*") {
                const size_t end = s.find("*/", i + 2);
                i = end == std::string_view::npos ? s.size() : end + 2;
                spaced = true;
                continue;
            }
            if (++count > kMaxShaderTokens) {
                throw Refused { fmt::format("it holds more than {} tokens", kMaxShaderTokens) };
            }
            if (c == '#' && lineStart) {
                inDirective = true;
                lineStart = false;
                i++;
                continue;
            }
            size_t length = 1;
            LexKind kind = LexKind::Other;
            if (IsIdentifierStart(c)) {
                while (i + length < s.size() && IsIdentifierPart(s[i + length])) {
                    length++;
                }
                kind = LexKind::Identifier;
            } else if ((c >= '0' && c <= '9') || c == '.') {
                while (i + length < s.size() && IsNumberPart(s[i + length])) {
                    length++;
                }
            } else if (s.substr(i, 2) == "##") {
                length = 2;
                kind = LexKind::Paste;
            } else if (c == '(') {
                kind = LexKind::Open;
            } else if (c == ')') {
                kind = LexKind::Close;
            } else if (c == '{' || c == '}') {
                kind = LexKind::Brace;
            } else if (c == ':') {
                kind = LexKind::Colon;
            }
            if (kind == LexKind::Paste || (kind == LexKind::Other && c == '#' && inDirective)) {
                throw Refused { "it pastes or quotes tokens with #" };
            }
            (inDirective ? directive : mCode).push_back({ s.substr(i, length), kind, !spaced });
            lineStart = spaced = false;
            i += length;
        }
        endDirective();
    }

    void AddDirective(const std::vector<Lexeme>& line) {
        if (line.empty() || line[0].text != "define") {
            return;
        }
        if (line.size() < 2 || line[1].kind != LexKind::Identifier) {
            throw Refused { "a #define names no macro" };
        }
        const std::string_view name = line[1].text;
        MacroDefinition macro { line.size() > 2 && line[2].kind == LexKind::Open && line[2].glued, {}, {} };
        size_t at = 2;
        if (macro.functionLike) {
            for (at = 3; at < line.size() && line[at].kind != LexKind::Close; at++) {
                if (line[at].kind == LexKind::Identifier) {
                    macro.parameters.push_back(line[at].text);
                }
            }
            if (at == line.size()) {
                throw Refused { fmt::format("macro {} leaves its parameter list open", Quoted(name)) };
            }
            at++;
        }
        macro.body.assign(line.begin() + static_cast<std::ptrdiff_t>(at), line.end());
        int32_t depth = 0;
        for (const Lexeme& token : macro.body) {
            if (token.kind == LexKind::Brace) {
                throw Refused { fmt::format("macro {} holds a brace", Quoted(name)) };
            }
            depth += token.kind == LexKind::Open ? 1 : token.kind == LexKind::Close ? -1 : 0;
            if (depth < 0) {
                break;
            }
        }
        if (depth != 0) {
            throw Refused { fmt::format("macro {} leaves a parenthesis unmatched", Quoted(name)) };
        }
        mMacros[name].push_back(std::move(macro));
    }

    bool IsMacro(const Lexeme& token) const {
        return token.kind == LexKind::Identifier && mMacros.contains(token.text);
    }

    bool IsFunctionLikeMacro(std::string_view name) const {
        const auto found = mMacros.find(name);
        return found != mMacros.end() &&
               std::any_of(found->second.begin(), found->second.end(),
                           [](const MacroDefinition& macro) { return macro.functionLike; });
    }

    // The bodies of the functions defined at the top level: a brace opened after a
    // parameter list (and any ": SEMANTIC" after it) that follows the function's name.
    void FindFunctions() {
        int32_t braces = 0;
        int32_t parens = 0;
        size_t groupOpen = 0;
        size_t bodyStart = 0;
        std::string_view function;
        for (size_t i = 0; i < mCode.size(); i++) {
            const Lexeme& token = mCode[i];
            if (braces == 0 && token.kind == LexKind::Open && parens++ == 0) {
                groupOpen = i;
            } else if (braces == 0 && token.kind == LexKind::Close) {
                parens = std::max(parens - 1, 0);
            }
            if (token.kind != LexKind::Brace) {
                continue;
            }
            if (token.text == "}") {
                if (--braces == 0 && !function.empty()) {
                    mFunctions[function].push_back({ bodyStart, i });
                    function = {};
                }
                braces = std::max(braces, 0);
                continue;
            }
            if (braces++ != 0 || parens != 0 || i == 0) {
                continue;
            }
            size_t before = i - 1;
            if (IsMacro(mCode[before])) {
                throw Refused { fmt::format("a body is opened after macro {}", Quoted(mCode[before].text)) };
            }
            while (before >= 2 && mCode[before].kind == LexKind::Identifier && mCode[before - 1].kind == LexKind::Colon) {
                before -= 2;
            }
            if (mCode[before].kind != LexKind::Close || groupOpen == 0) {
                continue;
            }
            const Lexeme& name = mCode[groupOpen - 1];
            if (name.kind != LexKind::Identifier || IsMacro(name)) {
                throw Refused { fmt::format("a function is named by {}", Quoted(name.text)) };
            }
            function = name.text;
            bodyStart = i + 1;
        }
    }

    // What tokens amount to, the parameters' uses counted per argument token.
    Weight WeightOf(const std::vector<Lexeme>& tokens, const std::vector<std::string_view>* parameters,
                    int32_t depth, size_t begin = 0, size_t end = SIZE_MAX) {
        struct Call {
            Weight before;
            Weight callee;
            int32_t parens;
        };
        std::vector<Call> calls;
        Weight weight;
        end = std::min(end, tokens.size());
        for (size_t i = begin; i < end; i++) {
            const Lexeme& token = tokens[i];
            if (token.kind == LexKind::Identifier) {
                if (parameters != nullptr &&
                    std::find(parameters->begin(), parameters->end(), token.text) != parameters->end()) {
                    weight.perArgument = SumCapped(weight.perArgument, 1);
                } else if (IsFunctionLikeMacro(token.text)) {
                    if (i + 1 >= end || tokens[i + 1].kind != LexKind::Open) {
                        throw Refused { fmt::format("macro {} is named without its arguments", Quoted(token.text)) };
                    }
                    calls.push_back({ weight, NamedWeight(token.text, depth + 1), 0 });
                    weight = {};
                    i++;
                } else if (mMacros.contains(token.text) || mFunctions.contains(token.text)) {
                    weight = Add(weight, NamedWeight(token.text, depth + 1));
                } else {
                    weight.fixed = SumCapped(weight.fixed, 1);
                }
                continue;
            }
            if (token.kind == LexKind::Close && !calls.empty() && calls.back().parens == 0) {
                weight = Add(calls.back().before, Apply(calls.back().callee, weight));
                calls.pop_back();
                continue;
            }
            if (!calls.empty()) {
                calls.back().parens += token.kind == LexKind::Open ? 1 : token.kind == LexKind::Close ? -1 : 0;
            }
            weight.fixed = SumCapped(weight.fixed, 1);
        }
        // A call the code leaves open takes what follows as its arguments.
        for (; !calls.empty(); calls.pop_back()) {
            weight = Add(calls.back().before, Apply(calls.back().callee, weight));
        }
        return weight;
    }

    // The heaviest definition of a macro or function, weighed once.
    Weight NamedWeight(std::string_view name, int32_t depth) {
        if (const auto known = mWeights.find(name); known != mWeights.end()) {
            return known->second;
        }
        if (!mWeighing.empty() && mWeighing.back() == name) {
            // Not expanded again inside itself: the name stays, its arguments with it.
            return { 1, 1, 0 };
        }
        if (std::find(mWeighing.begin(), mWeighing.end(), name) != mWeighing.end()) {
            throw Refused { fmt::format("{} and {} refer to each other", Quoted(name), Quoted(mWeighing.back())) };
        }
        if (depth > kMaxShaderNesting) {
            throw Refused { fmt::format("its macros and calls nest deeper than {}", kMaxShaderNesting) };
        }
        mWeighing.push_back(name);
        Weight heaviest;
        if (const auto macros = mMacros.find(name); macros != mMacros.end()) {
            for (const MacroDefinition& macro : macros->second) {
                heaviest = Heavier(heaviest, WeightOf(macro.body, &macro.parameters, depth));
            }
        } else {
            for (const auto& [begin, end] : mFunctions.at(name)) {
                heaviest = Heavier(heaviest, WeightOf(mCode, nullptr, depth, begin, end));
            }
        }
        if (++heaviest.nesting > kMaxShaderNesting) {
            throw Refused { fmt::format("its macros and calls nest deeper than {}", kMaxShaderNesting) };
        }
        mWeighing.pop_back();
        mWeights.emplace(name, heaviest);
        return heaviest;
    }

    std::vector<Lexeme> mCode;
    std::unordered_map<std::string_view, std::vector<MacroDefinition>> mMacros;
    // Each function's bodies (overloads) as ranges of the code.
    std::unordered_map<std::string_view, std::vector<std::pair<size_t, size_t>>> mFunctions;
    std::unordered_map<std::string_view, Weight> mWeights;
    std::vector<std::string_view> mWeighing;
};

} // namespace

std::optional<std::string> ShaderSourceOverBudget(std::string_view source) {
    try {
        ShaderSourceMeter meter(source);
        meter.Measure();
        return std::nullopt;
    } catch (const Refused& refused) {
        return refused.reason;
    }
}

} // namespace Yarro
