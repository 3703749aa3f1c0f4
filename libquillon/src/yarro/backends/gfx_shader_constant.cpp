/*
 * Evaluates a constant numeric expression given as shader tokens, yielding one double, or nullopt
 * when the tokens do not form a complete expression it can compute. A recursive-descent parser
 * computes as it reads: binary levels call each other down to the unary and primary readers, which
 * return to the loosest level for a parenthesis or cast. All of them advance one shared cursor and
 * pass nullopt straight up, so a failure anywhere ends the read. Names are resolved through the
 * caller's lookup, literals through the number reader.
 */
#include "yarro/backends/gfx_shader_constant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace Yarro {

namespace {

// A double holds this bound exactly and it lies inside int64_t, so a value clamped to it can be
// cast, whereas casting an out-of-range double is undefined.
constexpr double kIntegerBound = 4611686018427387904.0; // 2^62
// Deeper parentheses and unary operators than these are not read.
constexpr int32_t kMaxDepth = 64;

// Drops the fraction toward zero before clamping: 2.9 gives 2 and -2.9 gives -2.
int64_t AsInteger(double value) {
    return static_cast<int64_t>(std::clamp(std::trunc(value), -kIntegerBound, kIntegerBound));
}

// Precedence climbing over the tokens, from the loosest binding operator up.
class ConstantParser {
  public:
    ConstantParser(std::span<const Lexeme> tokens, const ShaderConstantLookup& valueOf)
        : mTokens(tokens), mValueOf(valueOf) {}

    std::optional<double> Read() {
        const auto value = Binary(0);
        // Leftover tokens reject the whole expression, so "1 2" gives nullopt rather than 1.
        return value.has_value() && mAt == mTokens.size() ? value : std::nullopt;
    }

  private:
    // The operators of each level, loosest first.
    static constexpr std::string_view kLevels[][3] = {
        { "|", "", "" }, { "^", "", "" }, { "&", "", "" }, { "<<", ">>", "" }, { "+", "-", "" }, { "*", "/", "%" },
    };

    // The operator at the cursor when it is one of level's, else empty.
    std::string_view OperatorOf(size_t level) const {
        if (mAt >= mTokens.size() || mTokens[mAt].kind != LexKind::Other) {
            return {};
        }
        std::string_view op = mTokens[mAt].text;
        const bool pair = mAt + 1 < mTokens.size() && mTokens[mAt + 1].glued && mTokens[mAt + 1].kind == LexKind::Other;
        // Doubled characters arrive as two tokens and are joined here. "||" and "&&" are joined
        // although no level lists them, so "a || b" stops the parse instead of being taken for a
        // bitwise "|".
        if (pair && mTokens[mAt + 1].text == op && (op == "<" || op == ">" || op == "|" || op == "&")) {
            op = op == "<" ? "<<" : op == ">" ? ">>" : op == "|" ? "||" : "&&";
        } else if (pair && mTokens[mAt + 1].text == "=") {
            // Keeps the first half of "<=" or "+=" from being taken as an operator of its own.
            return {};
        }
        for (std::string_view candidate : kLevels[level]) {
            if (!candidate.empty() && candidate == op) {
                return op;
            }
        }
        return {};
    }

    // Each level reads its operands from the next tighter one, so in "1 + 2 * 3" the right side of
    // "+" is already 6. The loop folds to the left: "8 - 3 - 2" is 5 - 2 = 3.
    std::optional<double> Binary(size_t level) {
        if (level == std::size(kLevels)) {
            return Unary();
        }
        auto left = Binary(level + 1);
        for (std::string_view op = OperatorOf(level); left.has_value() && !op.empty(); op = OperatorOf(level)) {
            // One token per character, so the text length is also the token count: 2 for "<<", 1
            // for "+".
            mAt += op.size();
            const auto right = Binary(level + 1);
            if (!right.has_value()) {
                return std::nullopt;
            }
            left = Apply(op, *left, *right);
        }
        return left;
    }

    static std::optional<double> Apply(std::string_view op, double a, double b) {
        const int64_t x = AsInteger(a);
        const int64_t y = AsInteger(b);
        if (op == "+") {
            return a + b;
        }
        if (op == "-") {
            return a - b;
        }
        if (op == "*") {
            return a * b;
        }
        if ((op == "/" || op == "%") && b == 0) {
            return std::nullopt;
        }
        if (op == "/") {
            return a / b;
        }
        if (op == "%") {
            return static_cast<double>(x % y);
        }
        if (op == "<<") {
            // Multiplying as doubles avoids signed overflow, and the result saturates: 1 << 63
            // becomes 2^62. The count is held to 0..63.
            return std::clamp(static_cast<double>(x) * std::ldexp(1.0, static_cast<int>(std::clamp<int64_t>(y, 0, 63))),
                              -kIntegerBound, kIntegerBound);
        }
        if (op == ">>") {
            // Shifting an int64_t by a negative count or by 64 and more is undefined, hence the
            // clamp. The sign is kept: -8 >> 1 is -4.
            return static_cast<double>(x >> std::clamp<int64_t>(y, 0, 63));
        }
        if (op == "&") {
            return static_cast<double>(x & y);
        }
        if (op == "^") {
            return static_cast<double>(x ^ y);
        }
        // Only "|" is left here, as the levels hold no other operator.
        return static_cast<double>(x | y);
    }

    bool Next(std::string_view text) {
        if (mAt < mTokens.size() && mTokens[mAt].text == text) {
            mAt++;
            return true;
        }
        return false;
    }

    std::optional<double> Unary() {
        // Parentheses and casts come back through here too, so this bounds the recursion: 63
        // nested parentheses plus the operand inside use all 64 levels. The early return leaves
        // the count raised, which does not matter because the whole read then fails.
        if (++mDepth > kMaxDepth) {
            return std::nullopt;
        }
        const auto value = Signed();
        mDepth--;
        return value;
    }

    std::optional<double> Signed() {
        if (Next("+")) {
            return Unary();
        }
        if (Next("-")) {
            const auto value = Unary();
            return value.has_value() ? std::optional(-*value) : std::nullopt;
        }
        if (Next("~")) {
            const auto value = Unary();
            return value.has_value() ? std::optional(static_cast<double>(~AsInteger(*value))) : std::nullopt;
        }
        return Primary();
    }

    std::optional<double> Primary() {
        if (mAt >= mTokens.size()) {
            return std::nullopt;
        }
        const Lexeme& token = mTokens[mAt++];
        if (token.kind == LexKind::Number) {
            return ReadShaderNumber(token.text);
        }
        if (token.kind == LexKind::Open) {
            const auto value = Binary(0);
            return Next(")") ? value : std::nullopt;
        }
        if (token.kind != LexKind::Identifier) {
            return std::nullopt;
        }
        // Without a following "(" these words are looked up like other names.
        if ((token.text == "int" || token.text == "uint" || token.text == "float") && Next("(")) {
            const auto value = Binary(0);
            if (!value.has_value() || !Next(")")) {
                return std::nullopt;
            }
            return token.text == "float" ? *value : static_cast<double>(AsInteger(*value));
        }
        return mValueOf(token.text);
    }

    std::span<const Lexeme> mTokens;
    // Held by reference, like the tokens behind the span, so both must outlive the parser.
    const ShaderConstantLookup& mValueOf;
    // Never reset, so a parser serves one read.
    size_t mAt = 0;
    int32_t mDepth = 0;
};

} // namespace

std::optional<double> ReadShaderNumber(std::string_view text) {
    std::string digits(text);
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    // Hex is left out because "f" is a digit there: stripping would turn 0xFF into "0x".
    while (!digits.empty() && !hex && std::string_view("uUfFlL").find(digits.back()) != std::string_view::npos) {
        digits.pop_back();
    }
    if (hex && (digits.back() == 'u' || digits.back() == 'U')) {
        digits.pop_back();
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    // Hex is tested as well since "e" may be a digit, as in 0x1e.
    const bool integer = digits.find_first_of(".eE") == std::string::npos || hex;
    // A leading zero means octal, so "017" is 15, while "08" fails below because the conversion
    // stops at the 8. A lone "0" stays decimal.
    const int base = hex ? 16 : integer && digits.size() > 1 && digits[0] == '0' ? 8 : 10;
    char* end = nullptr;
    const double value = integer ? static_cast<double>(std::strtoull(digits.c_str(), &end, base))
                                 : std::strtod(digits.c_str(), &end);
    // The conversion must use up the text, and a float too large for a double, such as 1e999, is
    // refused.
    if (end != digits.c_str() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // Oversized integers saturate at the bound instead of failing.
    return std::min(value, integer ? kIntegerBound : value);
}

std::optional<double> ReadShaderConstant(std::span<const Lexeme> tokens, const ShaderConstantLookup& valueOf) {
    return ConstantParser(tokens, valueOf).Read();
}

} // namespace Yarro
