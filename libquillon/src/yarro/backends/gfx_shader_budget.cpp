#include "yarro/backends/gfx_shader_budget.h"

#include "yarro/backends/gfx_shader_constant.h"
#include "yarro/backends/gfx_shader_lexeme.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// The most tokens an expansion read as a constant may hold.
constexpr size_t kMaxConstantTokens = 256;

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

// What a weight counts: every token with calls inlined, every token with only macros
// expanded, or only the operators and opening parentheses with macros expanded (how
// deep an expression may nest).
enum class Counted : uint8_t { Inlined, Expanded, Operators };

struct MacroDefinition {
    bool functionLike;
    std::unordered_set<std::string_view> parameters;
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

// Directives whose tokens the preprocessor takes as they are; every other one (#if,
// #elif, #line, and whatever a driver may expand) has its macros expanded.
bool IsUnexpandedDirective(std::string_view name) {
    return name == "define" || name == "undef" || name == "ifdef" || name == "ifndef" || name == "else" ||
           name == "endif";
}

// Words a macro may not hold: a loop's passes or an else's chain would be hidden in it.
bool IsControlWord(std::string_view text) {
    return text == "for" || text == "while" || text == "do" || text == "else";
}

bool IsTypeName(std::string_view text) {
    static constexpr std::array<std::string_view, 5> kScalars { "float", "int", "uint", "bool", "double" };
    static constexpr std::array<std::string_view, 7> kVectors { "vec", "ivec", "uvec", "bvec", "dvec", "mat", "dmat" };
    return std::find(kScalars.begin(), kScalars.end(), text) != kScalars.end() ||
           std::any_of(kVectors.begin(), kVectors.end(), [&](std::string_view prefix) {
               return text.size() > prefix.size() && text.starts_with(prefix) &&
                      text[prefix.size()] >= '2' && text[prefix.size()] <= '4';
           });
}

// The source with its continued lines joined, as a driver joins them before it reads
// anything else: a backslash ends before LF, CR or CRLF. LF CR after a backslash is
// read apart by drivers (one ending or two), so it is refused.
std::string JoinContinuedLines(std::string_view s) {
    std::string joined;
    joined.reserve(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '\\' || i + 1 == s.size() || (s[i + 1] != '\n' && s[i + 1] != '\r')) {
            joined += s[i];
            continue;
        }
        if (s.substr(i + 1, 2) == "\n\r") {
            throw Refused { "a line is continued before LF CR, which drivers read apart" };
        }
        i += s.substr(i + 1, 2) == "\r\n" ? 2 : 1;
    }
    return joined;
}

class ShaderSourceMeter {
  public:
    explicit ShaderSourceMeter(std::string_view source) : mText(JoinContinuedLines(source)) { Split(mText); }

    void Measure() {
        FindFunctions();
        // What the driver compiles: the code with every call inlined, and the directives
        // it evaluates.
        Weight total = WeightOf(mCode, nullptr, 0);
        uint64_t own = mCode.size();
        mCounted = Counted::Expanded;
        for (const std::vector<Lexeme>& line : mEvaluated) {
            total = Add(total, WeightOf(line, nullptr, 0));
            own += line.size();
        }
        if (total.fixed > own + kMaxShaderGrowth) {
            throw Refused { fmt::format("its macros and calls add more than {} tokens", kMaxShaderGrowth) };
        }
        BoundStatements();
        ReadConstants();
        ReadStructs();
        BoundArrays(mCode);
        for (const auto& [name, macros] : mMacros) {
            for (const MacroDefinition& macro : macros) {
                BoundArrays(macro.body);
            }
        }
        for (const auto& [name, bodies] : mFunctions) {
            if (FunctionPasses(name) > kMaxShaderLoopPasses) {
                throw Refused { fmt::format("its loops make more than {} passes", kMaxShaderLoopPasses) };
            }
        }
    }

  private:
    // The source's tokens: those of #define lines become macros, those of the other
    // directives the preprocessor expands are kept to be weighed, the rest is the code.
    // A line ends at LF, CR or CRLF.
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
            if (c == '\n' || c == '\r') {
                endDirective();
                lineStart = spaced = true;
                i++;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
                spaced = true;
                i++;
                continue;
            }
            if (s.substr(i, 2) == "//") {
                i = std::min(s.find_first_of("\r\n", i), s.size());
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
            } else if ((c >= '0' && c <= '9') || (c == '.' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9')) {
                // An exponent's sign belongs to the number, but not in a hexadecimal one.
                const bool hex = s.substr(i, 2) == "0x" || s.substr(i, 2) == "0X";
                while (i + length < s.size() &&
                       (IsNumberPart(s[i + length]) ||
                        (!hex && (s[i + length] == '+' || s[i + length] == '-') &&
                         (s[i + length - 1] == 'e' || s[i + length - 1] == 'E')))) {
                    length++;
                }
                kind = LexKind::Number;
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
            if (kind == LexKind::Paste) {
                throw Refused { "it pastes tokens with ##" };
            }
            if (kind == LexKind::Other && c == '#' && inDirective) {
                throw Refused { "it quotes a macro's argument with #" };
            }
            (inDirective ? directive : mCode).push_back({ s.substr(i, length), kind, !spaced });
            lineStart = spaced = false;
            i += length;
        }
        endDirective();
    }

    void AddDirective(const std::vector<Lexeme>& line) {
        if (line.empty()) {
            return;
        }
        if (line[0].text != "define") {
            if (!IsUnexpandedDirective(line[0].text)) {
                AddEvaluated(line);
            }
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
                    macro.parameters.insert(line[at].text);
                }
            }
            if (at == line.size()) {
                throw Refused { fmt::format("macro {} leaves its parameter list open", Quoted(name)) };
            }
            at++;
        }
        macro.body.assign(line.begin() + static_cast<std::ptrdiff_t>(at), line.end());
        int32_t depth = 0;
        int32_t brackets = 0;
        for (const Lexeme& token : macro.body) {
            if (token.kind == LexKind::Brace) {
                throw Refused { fmt::format("macro {} holds a brace", Quoted(name)) };
            }
            if (IsControlWord(token.text)) {
                throw Refused { fmt::format("macro {} holds a loop or an else", Quoted(name)) };
            }
            depth += token.kind == LexKind::Open ? 1 : token.kind == LexKind::Close ? -1 : 0;
            brackets += token.text == "[" ? 1 : token.text == "]" ? -1 : 0;
            if (depth < 0 || brackets < 0) {
                break;
            }
        }
        if (depth != 0 || brackets != 0) {
            throw Refused { fmt::format("macro {} leaves a parenthesis or bracket unmatched", Quoted(name)) };
        }
        if (macro.functionLike) {
            mFunctionLikeMacros.insert(name);
        }
        mMacros[name].push_back(std::move(macro));
    }

    // A directive the preprocessor expands, its name left out; the operand of
    // "defined" is not expanded, so it is weighed as one token.
    void AddEvaluated(const std::vector<Lexeme>& line) {
        std::vector<Lexeme> evaluated;
        for (size_t i = 1; i < line.size(); i++) {
            if (line[i].text == "defined") {
                const bool parenthesised = i + 1 < line.size() && line[i + 1].kind == LexKind::Open;
                i += parenthesised ? 3 : 1;
                evaluated.push_back({ "1", LexKind::Number, false });
                continue;
            }
            evaluated.push_back(line[i]);
        }
        mEvaluated.push_back(std::move(evaluated));
    }

    bool IsMacro(const Lexeme& token) const {
        return token.kind == LexKind::Identifier && mMacros.contains(token.text);
    }

    bool IsFunctionLikeMacro(std::string_view name) const { return mFunctionLikeMacros.contains(name); }

    // The bodies of the functions defined at the top level: a brace opened after a
    // parameter list (and any ": SEMANTIC" after it) that follows the function's name.
    // Blocks nest no deeper than a driver's stack takes.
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
                if (braces > kMaxShaderNesting) {
                    throw Refused { fmt::format("its blocks nest deeper than {}", kMaxShaderNesting) };
                }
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
            mDefinitionNames.insert(groupOpen - 1);
            bodyStart = i + 1;
        }
    }

    // What tokens amount to, the parameters' uses counted per argument token. A
    // function's name where it is defined is one token: its body is weighed where it
    // stands, and again at each call when calls are inlined.
    Weight WeightOf(const std::vector<Lexeme>& tokens, const std::unordered_set<std::string_view>* parameters,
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
                if (parameters != nullptr && parameters->contains(token.text)) {
                    weight.perArgument = SumCapped(weight.perArgument, 1);
                } else if (IsFunctionLikeMacro(token.text)) {
                    if (i + 1 >= end || tokens[i + 1].kind != LexKind::Open) {
                        throw Refused { fmt::format("macro {} is named without its arguments", Quoted(token.text)) };
                    }
                    calls.push_back({ weight, NamedWeight(token.text, depth + 1), 0 });
                    weight = {};
                    i++;
                } else if (mMacros.contains(token.text) ||
                           (mCounted == Counted::Inlined && mFunctions.contains(token.text) &&
                            !(&tokens == &mCode && mDefinitionNames.contains(i)))) {
                    weight = Add(weight, NamedWeight(token.text, depth + 1));
                } else {
                    weight.fixed = SumCapped(weight.fixed, mCounted == Counted::Operators ? 0 : 1);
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
            const bool counted = mCounted != Counted::Operators || token.kind == LexKind::Open ||
                                 token.kind == LexKind::Other || token.kind == LexKind::Paste;
            weight.fixed = SumCapped(weight.fixed, counted ? 1 : 0);
        }
        // A call the code leaves open takes what follows as its arguments.
        for (; !calls.empty(); calls.pop_back()) {
            weight = Add(calls.back().before, Apply(calls.back().callee, weight));
        }
        return weight;
    }

    // The heaviest definition of a macro or function, weighed once (each way: with
    // calls inlined, and with only macros expanded).
    Weight NamedWeight(std::string_view name, int32_t depth) {
        auto& weights = mWeights[static_cast<size_t>(mCounted)];
        if (const auto known = weights.find(name); known != weights.end()) {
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
        weights.emplace(name, heaviest);
        return heaviest;
    }

    // An expression nests at most as deep as it holds operators and parentheses, and a
    // driver's compiler walks it on its stack: no statement nor evaluated directive, its
    // macros expanded, holds more than a driver's stack takes.
    void BoundStatements() {
        mCounted = Counted::Operators;
        const auto bound = [](const Weight& weight) {
            if (weight.fixed > kMaxShaderStatementOperators) {
                throw Refused { fmt::format("a statement holds more than {} operators once its macros are expanded",
                                            kMaxShaderStatementOperators) };
            }
        };
        size_t start = 0;
        for (size_t i = 0; i <= mCode.size(); i++) {
            if (i == mCode.size() || mCode[i].kind == LexKind::Brace || mCode[i].text == ";") {
                bound(WeightOf(mCode, nullptr, 0, start, i));
                start = i + 1;
            }
        }
        for (const std::vector<Lexeme>& line : mEvaluated) {
            bound(WeightOf(line, nullptr, 0));
        }
    }

    // Tokens with the object-like macros they name expanded, when they expand to few
    // tokens in few steps and name no function-like macro.
    bool ExpandForConstant(std::span<const Lexeme> tokens, std::vector<Lexeme>& out, size_t& steps) {
        for (const Lexeme& token : tokens) {
            const auto macros = token.kind == LexKind::Identifier ? mMacros.find(token.text) : mMacros.end();
            if (macros == mMacros.end()) {
                out.push_back(token);
            } else if (macros->second.size() != 1 || macros->second[0].functionLike || ++steps > kMaxConstantTokens ||
                       !ExpandForConstant(macros->second[0].body, out, steps)) {
                return false;
            }
            if (out.size() > kMaxConstantTokens) {
                return false;
            }
        }
        return true;
    }

    // The value of tokens as a constant expression, their macros expanded and the
    // constants the code declares known.
    std::optional<double> ConstantOf(std::span<const Lexeme> tokens) {
        std::vector<Lexeme> expanded;
        size_t steps = 0;
        if (!ExpandForConstant(tokens, expanded, steps)) {
            return std::nullopt;
        }
        return ReadShaderConstant(expanded, [this](std::string_view name) -> std::optional<double> {
            const auto found = mConstants.find(name);
            return found != mConstants.end() ? found->second : std::nullopt;
        });
    }

    // Where the expression that starts at begin ends: at a "," outside its parentheses
    // and brackets, where a group it is in closes, or where its statement ends. Only
    // as many tokens as a constant may hold are looked at: past them it ends there.
    size_t ExpressionEnd(const std::vector<Lexeme>& tokens, size_t begin, size_t end) const {
        int32_t depth = 0;
        end = std::min(end, begin + kMaxConstantTokens + 1);
        for (size_t i = begin; i < end; i++) {
            const std::string_view text = tokens[i].text;
            if (text == ";" || text == "{" || text == "}" || (depth == 0 && (text == "," || text == ")" || text == "]"))) {
                return i;
            }
            depth += (text == "(" || text == "[") ? 1 : (text == ")" || text == "]") ? -1 : 0;
        }
        return end;
    }

    // The value of each "const TYPE NAME = expression" the code declares: an "=" after
    // a run of words holding "const" before its last, the name. A name declared twice
    // has no known value, whichever comes last.
    void ReadConstants() {
        std::unordered_set<std::string_view> declared;
        bool constInRun = false;
        for (size_t i = 1; i + 1 < mCode.size(); i++) {
            const Lexeme& before = mCode[i - 1];
            if (before.kind != LexKind::Identifier) {
                constInRun = false;
                continue;
            }
            if (mCode[i].text != "=" || mCode[i + 1].text == "=" || !constInRun) {
                constInRun = constInRun || before.text == "const";
                continue;
            }
            constInRun = false;
            const size_t end = ExpressionEnd(mCode, i + 1, mCode.size());
            const auto value = ConstantOf(std::span(mCode).subspan(i + 1, end - i - 1));
            mConstants[before.text] = declared.insert(before.text).second ? value : std::nullopt;
        }
    }

    // How many elements each structure the code declares holds: its members' arrays
    // and structures, each at least one.
    void ReadStructs() {
        for (size_t i = 0; i + 2 < mCode.size(); i++) {
            if (mCode[i].text != "struct" || mCode[i + 1].kind != LexKind::Identifier || mCode[i + 2].text != "{") {
                continue;
            }
            double elements = 0;
            size_t at = i + 3;
            while (at < mCode.size() && mCode[at].text != "}") {
                const size_t end = ExpressionEnd(mCode, at, mCode.size());
                double member = 1;
                for (size_t k = at; k < end; k++) {
                    member *= k == at ? StructElements(mCode[k].text) : 1.0;
                    if (mCode[k].text == "[") {
                        const size_t close = ExpressionEnd(mCode, k + 1, end);
                        const auto size = close < end && mCode[close].text == "]"
                                              ? ConstantOf(std::span(mCode).subspan(k + 1, close - k - 1))
                                              : std::nullopt;
                        if (!size.has_value()) {
                            throw Refused { fmt::format("the size of array {} is not a constant it can read",
                                                        Quoted(mCode[k - 1].text)) };
                        }
                        member *= std::max(std::fabs(*size), 1.0);
                    }
                }
                elements += member;
                at = end + 1;
            }
            mStructs[mCode[i + 1].text] = std::max(elements, 1.0);
        }
    }

    double StructElements(std::string_view type) const {
        const auto found = mStructs.find(type);
        return found != mStructs.end() ? found->second : 1.0;
    }

    // How many elements the arrays of tokens hold: the sizes of brackets that follow
    // each other multiply. A size that cannot be read is an index, unless it follows
    // a type or a declared name, where it declares an array.
    void BoundArrays(const std::vector<Lexeme>& tokens) {
        for (size_t i = 0; i < tokens.size(); i++) {
            if (tokens[i].text != "[") {
                continue;
            }
            const bool declares = i >= 1 && tokens[i - 1].kind == LexKind::Identifier &&
                                  (IsTypeName(tokens[i - 1].text) ||
                                   (i >= 2 && tokens[i - 2].kind == LexKind::Identifier &&
                                    tokens[i - 2].text != "return" && tokens[i - 2].text != "else" &&
                                    tokens[i - 2].text != "case"));
            // An array of structures holds their elements.
            double elements = i >= 1 ? StructElements(tokens[i - 1].text) : 1.0;
            elements = std::max(elements, i >= 2 ? StructElements(tokens[i - 2].text) : 1.0);
            bool readable = true;
            size_t at = i;
            while (at < tokens.size() && tokens[at].text == "[") {
                const size_t close = ExpressionEnd(tokens, at + 1, tokens.size());
                if (close == tokens.size() || tokens[close].text != "]") {
                    readable = false;
                    break;
                }
                if (close > at + 1) {
                    const auto size = ConstantOf(std::span(tokens).subspan(at + 1, close - at - 1));
                    readable = readable && size.has_value();
                    elements *= size.has_value() ? std::max(std::fabs(*size), 1.0) : 1.0;
                }
                at = close + 1;
            }
            const std::string_view name = i >= 1 ? tokens[i - 1].text : std::string_view {};
            if (!readable && declares) {
                throw Refused { fmt::format("the size of array {} is not a constant it can read", Quoted(name)) };
            }
            if (elements > static_cast<double>(kMaxShaderArrayElements)) {
                throw Refused { fmt::format("array {} holds more than {} elements", Quoted(name),
                                            kMaxShaderArrayElements) };
            }
            i = std::max(at, i + 1) - 1;
        }
    }

    // The passes a loop header "(init; condition; step)" makes, from what its counter
    // starts at, the bound it is compared with and the step it takes; nothing when one
    // of them cannot be read.
    std::optional<double> LoopPasses(size_t begin, size_t end, std::string_view& counter) {
        std::array<std::span<const Lexeme>, 3> parts;
        size_t part = 0;
        size_t start = begin;
        int32_t depth = 0;
        for (size_t i = begin; i <= end && part < 3; i++) {
            if (i == end || (depth == 0 && mCode[i].text == ";")) {
                parts[part++] = std::span(mCode).subspan(start, i - start);
                start = i + 1;
                continue;
            }
            const std::string_view text = mCode[i].text;
            depth += (text == "(" || text == "[") ? 1 : (text == ")" || text == "]") ? -1 : 0;
        }
        if (part != 3 || start != end + 1) {
            return std::nullopt;
        }
        // init: [type] counter = first
        const auto& init = parts[0];
        size_t assign = 0;
        while (assign < init.size() && !(init[assign].text == "=" && assign + 1 < init.size() &&
                                         !(init[assign + 1].glued && init[assign + 1].text == "="))) {
            assign++;
        }
        if (assign == 0 || assign >= init.size() || init[assign - 1].kind != LexKind::Identifier) {
            return std::nullopt;
        }
        counter = init[assign - 1].text;
        const bool integer = std::any_of(init.begin(), init.begin() + static_cast<std::ptrdiff_t>(assign),
                                         [](const Lexeme& token) { return token.text == "int" || token.text == "uint"; });
        const auto first = ConstantOf(init.subspan(assign + 1));
        // condition: counter < bound, counter <= bound, or the same the other way round.
        const auto& condition = parts[1];
        size_t op = 0;
        while (op < condition.size() && condition[op].text != "<" && condition[op].text != ">") {
            op++;
        }
        if (op == 0 || op >= condition.size()) {
            return std::nullopt;
        }
        const bool inclusive = op + 1 < condition.size() && condition[op + 1].glued && condition[op + 1].text == "=";
        const size_t rightStart = op + (inclusive ? 2 : 1);
        const bool counterLeft = op == 1 && condition[0].text == counter;
        const bool counterRight = rightStart + 1 == condition.size() && condition[rightStart].text == counter;
        if (counterLeft == counterRight) {
            return std::nullopt;
        }
        const auto bound = ConstantOf(counterLeft ? condition.subspan(rightStart) : condition.subspan(0, op));
        const bool upward = (condition[op].text == "<") == counterLeft;
        const auto step = LoopStep(parts[2], counter);
        if (!first.has_value() || !bound.has_value() || !step.has_value() || *step == 0 || (*step > 0) != upward) {
            return std::nullopt;
        }
        // A step too small for the counter's float to take is never taken.
        if (!integer && std::fabs(*step) < std::max(std::fabs(*first), std::fabs(*bound)) * std::ldexp(1.0, -20)) {
            return std::nullopt;
        }
        const double span = upward ? *bound - *first : *first - *bound;
        const double steps = span / std::fabs(*step);
        return std::max(0.0, inclusive ? std::floor(steps) + 1 : std::ceil(steps));
    }

    // What a loop's step adds to its counter: ++ and -- either side, += and -=.
    std::optional<double> LoopStep(std::span<const Lexeme> step, std::string_view counter) {
        const auto glued = [&](size_t at, std::string_view a, std::string_view b) {
            return at + 1 < step.size() && step[at].text == a && step[at + 1].text == b && step[at + 1].glued;
        };
        if (step.size() == 3 && step[0].text == counter && (glued(1, "+", "+") || glued(1, "-", "-"))) {
            return step[1].text == "+" ? 1.0 : -1.0;
        }
        if (step.size() == 3 && step[2].text == counter && (glued(0, "+", "+") || glued(0, "-", "-"))) {
            return step[0].text == "+" ? 1.0 : -1.0;
        }
        if (step.size() > 3 && step[0].text == counter && (glued(1, "+", "=") || glued(1, "-", "="))) {
            const auto by = ConstantOf(step.subspan(3));
            return by.has_value() ? std::optional(step[1].text == "+" ? *by : -*by) : std::nullopt;
        }
        return std::nullopt;
    }

    // Whether the token at i changes name: an assignment or ++ / -- after it, ++ / --
    // before it.
    bool Changes(const std::vector<Lexeme>& tokens, size_t i, std::string_view name) const {
        if (tokens[i].text != name) {
            return false;
        }
        const auto text = [&](size_t at) { return at < tokens.size() ? tokens[at].text : std::string_view {}; };
        const bool gluedNext = i + 2 < tokens.size() && tokens[i + 2].glued;
        const std::string_view next = text(i + 1);
        if (next == "=" && !(gluedNext && text(i + 2) == "=")) {
            return true;
        }
        if (gluedNext && text(i + 2) == "=" && std::string_view("+-*/%&|^").find(next) != std::string_view::npos) {
            return true;
        }
        if (gluedNext && (next == "+" || next == "-") && text(i + 2) == next) {
            return true;
        }
        return i >= 2 && tokens[i - 1].glued && (text(i - 1) == "+" || text(i - 1) == "-") && text(i - 2) == text(i - 1);
    }

    // The names a macro's expansion changes, each macro looked through once.
    const std::unordered_set<std::string_view>& ChangedBy(std::string_view macro) {
        if (const auto known = mChanged.find(macro); known != mChanged.end()) {
            return known->second;
        }
        // A macro named again inside its own expansion adds nothing more.
        mChanged[macro] = {};
        std::unordered_set<std::string_view> changed;
        for (const MacroDefinition& definition : mMacros.at(macro)) {
            for (size_t i = 0; i < definition.body.size(); i++) {
                const Lexeme& token = definition.body[i];
                if (token.kind != LexKind::Identifier) {
                    continue;
                }
                if (Changes(definition.body, i, token.text)) {
                    changed.insert(token.text);
                }
                if (mMacros.contains(token.text)) {
                    const auto& inner = ChangedBy(token.text);
                    changed.insert(inner.begin(), inner.end());
                }
            }
        }
        return mChanged[macro] = std::move(changed);
    }

    // Whether a function-like macro changes what one of its parameters is given.
    bool MacroChangesParameter(std::string_view macro) {
        if (const auto known = mChangesParameter.find(macro); known != mChangesParameter.end()) {
            return known->second;
        }
        bool changes = false;
        for (const MacroDefinition& definition : mMacros.at(macro)) {
            for (size_t i = 0; i < definition.body.size() && !changes; i++) {
                const std::string_view text = definition.body[i].text;
                changes = definition.parameters.contains(text) && Changes(definition.body, i, text);
            }
        }
        return mChangesParameter[macro] = changes;
    }

    // The most passes a function's bodies make: the passes of nested loops multiply,
    // and a call inside a loop makes the callee's passes that many times.
    uint64_t FunctionPasses(std::string_view name) {
        if (const auto known = mPasses.find(name); known != mPasses.end()) {
            return known->second;
        }
        mPasses[name] = 1; // a function calling itself is refused by its weight
        uint64_t most = 1;
        for (const auto& [begin, end] : mFunctions.at(name)) {
            most = std::max(most, PassesIn(begin, end));
        }
        mPasses[name] = most;
        return most;
    }

    // The most passes of the functions a macro's expansion calls.
    uint64_t MacroPasses(std::string_view name) {
        if (const auto known = mMacroPasses.find(name); known != mMacroPasses.end()) {
            return known->second;
        }
        mMacroPasses[name] = 1;
        uint64_t most = 1;
        for (const MacroDefinition& macro : mMacros.at(name)) {
            for (const Lexeme& token : macro.body) {
                if (mFunctions.contains(token.text)) {
                    most = std::max(most, FunctionPasses(token.text));
                } else if (mMacros.contains(token.text)) {
                    most = std::max(most, MacroPasses(token.text));
                }
            }
        }
        return mMacroPasses[name] = most;
    }

    // A body's passes. A loop's body is a block, or the statement after its header up
    // to its ";" or block (an else after it continues it).
    uint64_t PassesIn(size_t begin, size_t end) {
        struct Loop {
            uint64_t outside;
            int32_t depth;
            bool block;
            std::string_view counter;
        };
        std::vector<Loop> loops;
        uint64_t passes = 1;
        uint64_t most = 1;
        int32_t depth = 0;
        int32_t parens = 0;
        const auto closeStatements = [&](size_t next) {
            while (!loops.empty() && !loops.back().block && loops.back().depth == depth &&
                   (next >= end || mCode[next].text != "else")) {
                passes = loops.back().outside;
                loops.pop_back();
            }
        };
        for (size_t i = begin; i < end; i++) {
            const Lexeme& token = mCode[i];
            if (token.text == "while" || token.text == "do") {
                throw Refused { "it holds a while or do loop, whose passes cannot be counted" };
            }
            for (const Loop& loop : loops) {
                if (Changes(mCode, i, loop.counter) || (IsMacro(token) && ChangedBy(token.text).contains(loop.counter))) {
                    throw Refused { fmt::format("loop counter {} is changed in its body", Quoted(loop.counter)) };
                }
            }
            if (!loops.empty() && IsMacro(token) && MacroChangesParameter(token.text)) {
                throw Refused { fmt::format("macro {} changes its argument inside a loop", Quoted(token.text)) };
            }
            if (token.text == "for") {
                // A header longer than its three parts could be read is not read.
                const size_t headerEnd = std::min(end, i + 2 + 3 * (kMaxConstantTokens + 1));
                size_t close = i + 1;
                for (int32_t open = 0; close < headerEnd; close++) {
                    open += mCode[close].kind == LexKind::Open ? 1 : mCode[close].kind == LexKind::Close ? -1 : 0;
                    if (open <= 0) {
                        break;
                    }
                }
                std::string_view counter;
                const auto made = close < headerEnd ? LoopPasses(i + 2, close, counter) : std::nullopt;
                if (!made.has_value()) {
                    throw Refused { "a for loop's passes cannot be counted" };
                }

                if (loops.size() >= static_cast<size_t>(kMaxShaderNesting)) {
                    throw Refused { fmt::format("its loops nest deeper than {}", kMaxShaderNesting) };
                }
                const bool block = close + 1 < end && mCode[close + 1].text == "{";
                loops.push_back({ passes, depth, block, counter });
                passes = ProductCapped(passes, static_cast<uint64_t>(std::min(*made, 1e15)));
                most = std::max(most, passes);
                i = close;
                continue;
            }
            if (token.kind == LexKind::Open || token.kind == LexKind::Close) {
                parens += token.kind == LexKind::Open ? 1 : -1;
            } else if (token.text == "{") {
                depth++;
            } else if (token.text == "}") {
                depth--;
                while (!loops.empty() && loops.back().block && loops.back().depth == depth) {
                    passes = loops.back().outside;
                    loops.pop_back();
                }
                closeStatements(i + 1);
            } else if (token.text == ";" && parens == 0) {
                closeStatements(i + 1);
            } else if (mFunctions.contains(token.text)) {
                most = std::max(most, ProductCapped(passes, FunctionPasses(token.text)));
            } else if (mMacros.contains(token.text)) {
                most = std::max(most, ProductCapped(passes, MacroPasses(token.text)));
            }
        }
        return most;
    }

    // The source as the driver reads it, which the tokens view.
    const std::string mText;
    std::vector<Lexeme> mCode;
    // The directives the preprocessor expands, without their names.
    std::vector<std::vector<Lexeme>> mEvaluated;
    std::unordered_map<std::string_view, std::vector<MacroDefinition>> mMacros;
    // The macros of which a definition takes arguments.
    std::unordered_set<std::string_view> mFunctionLikeMacros;
    // Each function's bodies (overloads) as ranges of the code.
    std::unordered_map<std::string_view, std::vector<std::pair<size_t, size_t>>> mFunctions;
    // Where the code names a function at its definition.
    std::unordered_set<size_t> mDefinitionNames;
    // What the weights count now.
    Counted mCounted = Counted::Inlined;
    // The weights of macros and functions, by what they count.
    std::array<std::unordered_map<std::string_view, Weight>, 3> mWeights;
    std::vector<std::string_view> mWeighing;
    std::unordered_map<std::string_view, std::optional<double>> mConstants;
    std::unordered_map<std::string_view, double> mStructs;
    std::unordered_map<std::string_view, uint64_t> mPasses;
    std::unordered_map<std::string_view, uint64_t> mMacroPasses;
    std::unordered_map<std::string_view, bool> mChangesParameter;
    std::unordered_map<std::string_view, std::unordered_set<std::string_view>> mChanged;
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
