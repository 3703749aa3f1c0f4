/*
 * Evaluates expressions against an engine whose context holds numbers, strings, a bool array and
 * host functions. The tables reduce a result or error to one line with Outcome and compare that
 * text. The other tests look at what such a line cannot show: the context after an assignment, the
 * source inside a loop binding, and how often a host function ran. The fixture builds a new engine
 * for each test, so an assignment in one case cannot reach another.
 */
#include "tamsel/Errors.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace evaluator_test {

namespace {

using tamseltest::Eval;
using tamseltest::MessageOf;

// A value or the error an expression raises, as one line of text.
std::string Outcome(tamsel::Engine& engine, const std::string& expression) {
    // Only the two error types caught below become text; any other exception leaves this function
    // and fails the test.
    try {
        const tamsel::Value value = Eval(engine, expression);
        std::ostringstream text;
        switch (value.Kind()) {
            case tamsel::ValueKind::None:
                return "none";
            case tamsel::ValueKind::Integer:
                return "int " + std::to_string(value.Get<std::int32_t>());
            case tamsel::ValueKind::Float:
                // The prefix keeps kinds apart, since the stream writes 2.0 as "2": "float 2"
                // cannot pass for "int 2". Infinity comes out as "float inf".
                text << "float " << value.Get<float>();
                return text.str();
            case tamsel::ValueKind::String:
                return "string " + value.Get<std::string>();
            case tamsel::ValueKind::Range:
                return "range " + std::to_string(value.Get<tamsel::Range>().start) + " " +
                       std::to_string(value.Get<tamsel::Range>().end);
            case tamsel::ValueKind::LoopBinding:
                return "binding " + value.Get<tamsel::LoopBinding>().variable;
            default:
                // A kind without a case of its own still gives text, so the comparison fails with
                // its number in the message.
                return "kind " + std::to_string(static_cast<int>(value.Kind()));
        }
    } catch (const tamsel::SyntaxError& error) {
        return std::string("SyntaxError: ") + error.what();
    } catch (const std::bad_variant_access& error) {
        return std::string("bad_variant_access: ") + error.what();
    }
}

// Get throws std::bad_variant_access for an argument that is not an integer. The result is
// allocated with new and passes to the caller; without arguments it is 0.
tamsel::Value* Sum(tamsel::Engine*, std::span<tamsel::Value* const> arguments) {
    std::int32_t total = 0;
    for (tamsel::Value* argument : arguments) {
        total += argument->Get<std::int32_t>();
    }
    return new tamsel::Value(total);
}

// A null result is allowed for a host function; the table expects the call to yield none.
tamsel::Value* Nothing(tamsel::Engine*, std::span<tamsel::Value* const>) {
    return nullptr;
}

// Reads a context variable through the processor it is handed.
tamsel::Value* ReadX(tamsel::Engine* engine, std::span<tamsel::Value* const>) {
    // Returns a new Value, so whoever takes the result owns that object and not the entry in the
    // context.
    return new tamsel::Value(engine->context.at("x"));
}

class Evaluation : public testing::Test {
  protected:
    Evaluation() {
        engine.SetContext(tamsel::MakeContext({
            { "one", 1 },
            { "two", 2 },
            { "name", "abc" },
            { "flags", tamsel::BoolArray { flags, { 2 } } },
            { "sum", &Sum },
            { "nothing", &Nothing },
            { "readx", &ReadX },
        }));
        // Reading half gives a float, while naming empty, range or opaque as a variable is refused
        // with "Unsupported type"; the tables rely on both.
        engine.context["half"] = 0.5f;
        engine.context["range"] = tamsel::Range { 0, 2 };
        engine.context["empty"] = tamsel::Value();
        engine.context["opaque"] = tamsel::OpaqueWord { 1 };
    }

    // The BoolArray in the context points at this array instead of holding its own elements.
    // Members are destroyed in reverse order, so declaring it before engine makes it outlive the
    // engine.
    bool flags[2] = { true, false };
    tamsel::Engine engine;
};

struct Case {
    const char* expression;
    const char* outcome;
};

// GoogleTest calls this when a case fails, so the message shows the expression and not the bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << '"' << c.expression << '"';
}

// Evaluation already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class Expressions : public Evaluation, public testing::WithParamInterface<Case> {};

TEST_P(Expressions, Evaluate) {
    EXPECT_EQ(Outcome(engine, GetParam().expression), GetParam().outcome);
}

// These results fix the precedence: + and - bind tighter than * and /. "2 * 3 + 4" is 2 * 7 = 14,
// and "0 - 7 / 0 - 2" is -7 / -2, which truncates toward zero to 3. Equal operators group from the
// left: "8 / 2 / 2" is 4 / 2 = 2, where grouping from the right would give 8.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Expressions,
    testing::Values(Case { "7 / 2", "int 3" }, Case { "0 - 7 / 2", "int -3" }, Case { "7 / 2.0", "float 3.5" },
                    Case { "1 + 2.5", "float 3.5" }, Case { "2.5 - 1", "float 1.5" },
                    Case { "half * half", "float 0.25" }, Case { "2 * 3 + 4", "int 14" }, Case { "8 / 2 / 2", "int 2" },
                    Case { "0 - 7 / 0 - 2", "int 3" }, Case { "\"ab\" + \"cd\"", "string abcd" },
                    Case { "name + \"\"", "string abc" }, Case { "name + 1", "SyntaxError: Invalid ADD operation" },
                    Case { "name - name", "SyntaxError: Invalid SUB operation" },
                    Case { "name * 2", "SyntaxError: Invalid MUL operation" },
                    Case { "2 / name", "SyntaxError: Invalid MUL operation" },
                    Case { "flags + 1", "SyntaxError: Invalid ADD operation" },
                    // Integers wrap; division by zero is an error rather than undefined.
                    Case { "2147483647 + 1", "int -2147483648" }, Case { "0 - 2147483647 - 1 - 1", "int 2147483647" },
                    Case { "65536 * 65536", "int 0" }, Case { "(0 - 2147483647 - 1) / (0 - 1)", "int -2147483648" },
                    Case { "1 / 0", "SyntaxError: Division by zero" }, Case { "1.0 / 0", "float inf" }));

// In a condition 1 counts as true but 2 does not, so "if two" takes the else branch and "2 || 0"
// is 0. A string operand of || or && counts as false without an error, while a float raises one.
// Equality needs two numbers of the same kind: "0.5 == half" is 1, but "1 == 1.0" is an error.
INSTANTIATE_TEST_SUITE_P(
    LogicAndComparison, Expressions,
    testing::Values(Case { "1 == 1", "int 1" }, Case { "1 == 2", "int 0" }, Case { "0.5 == half", "int 1" },
                    Case { "1 == 1.0", "SyntaxError: Invalid EQUAL operation" },
                    Case { "name == name", "SyntaxError: Invalid EQUAL operation" },
                    Case { "if two then 1 else 0", "int 0" }, Case { "if one then 1 else 0", "int 1" },
                    Case { "if 0 then 1 elseif 1 then 2 else 3", "int 2" },
                    Case { "if 0 then 1 elseif 0 then 2 else 3", "int 3" },
                    // Only the chosen branch is evaluated.
                    Case { "if 1 then 5 else missing", "int 5" }, Case { "!2", "int 0" }, Case { "!0", "int 1" },
                    Case { "!1.0", "SyntaxError: Invalid NOT operation" },
                    Case { "!name", "SyntaxError: Invalid NOT operation" },
                    Case { "1 || 2.0", "SyntaxError: Invalid AND operation, float are not supported" },
                    Case { "half && 1", "SyntaxError: Invalid AND operation, float are not supported" },
                    Case { "1 || name", "int 1" }, Case { "name && 1", "int 0" }, Case { "2 || 0", "int 0" },
                    Case { "1 && 1", "int 1" }, Case { "true && false", "int 0" },
                    // No short-circuit: the right side is evaluated even when the left decides.
                    Case { "1 || missing", "SyntaxError: Unknown variable missing" }));

// The two calls with missing as argument fix the order of checks: the function is looked up before
// its arguments are evaluated, so undefined(missing) reports the function and sum(missing) the
// variable. For "1 in 0..4" the text after the colon is the standard library's own what() string,
// which differs between implementations.
INSTANTIATE_TEST_SUITE_P(
    NamesRangesAndCalls, Expressions,
    testing::Values(Case { "missing", "SyntaxError: Unknown variable missing" },
                    Case { "empty", "SyntaxError: Unsupported type" },
                    Case { "range", "SyntaxError: Unsupported type" }, Case { "sum", "SyntaxError: Unsupported type" },
                    Case { "opaque", "SyntaxError: Unsupported type" }, Case { "i in 0..4", "binding i" },
                    Case { "i in flags", "binding i" }, Case { "i in 3", "SyntaxError: Invalid IN operation" },
                    Case { "i in name", "SyntaxError: Invalid IN operation" },
                    Case { "1 in 0..4", "bad_variant_access: bad variant access" },
                    Case { "1..2.0", "SyntaxError: Invalid range" }, Case { "(0 - 3)..2", "range -3 2" },
                    Case { "x = 5", "none" }, Case { "x = \"s\"", "SyntaxError: Invalid assign operation" },
                    Case { "x = 0..2", "SyntaxError: Invalid assign operation" },
                    Case { "x = i in flags", "SyntaxError: Invalid assign operation" },
                    Case { "sum(1, 2, 3)", "int 6" }, Case { "sum()", "int 0" }, Case { "nothing()", "none" },
                    Case { "one(1)", "SyntaxError: Unsupported function call one" },
                    Case { "undefined(missing)", "SyntaxError: Unsupported function call undefined" },
                    Case { "sum(missing)", "SyntaxError: Unknown variable missing" }));

TEST_F(Evaluation, AssignmentStoresAndReplaces) {
    Eval(engine, "x = 5");
    EXPECT_EQ(Eval(engine, "x").Get<std::int32_t>(), 5);
    // The right side reads the old x before it is replaced, 5 + 1.5 = 6.5, and the variable
    // changes from integer to float.
    Eval(engine, "x = x + 1.5");
    EXPECT_FLOAT_EQ(Eval(engine, "x").Get<float>(), 6.5f);
    Eval(engine, "v = flags");
    // An array can be assigned too, and its element true reads back as the integer 1.
    EXPECT_EQ(Eval(engine, "v[0]").Get<std::int32_t>(), 1);
}

TEST_F(Evaluation, AssignmentsBeforeAnErrorStay) {
    // The left operand runs first and stores 3; the unknown name on the right then raises, and
    // nothing is rolled back.
    EXPECT_THROW(Eval(engine, "(x = 3) + missing"), tamsel::SyntaxError);
    EXPECT_EQ(engine.context.at("x").Get<std::int32_t>(), 3);
}

TEST_F(Evaluation, HostFunctionReceivesTheProcessor) {
    engine.context["x"] = 42;
    // readx gets no arguments, so 42 can only have come through the engine pointer.
    EXPECT_EQ(Eval(engine, "readx()").Get<std::int32_t>(), 42);
}

TEST_F(Evaluation, LoopBindingCarriesItsSource) {
    // source is a reference into the binding, so the result is kept in a named variable that lives
    // as long as the checks.
    const tamsel::Value range = Eval(engine, "i in 0..4");
    const auto& source = std::get<tamsel::Range>(range.Get<tamsel::LoopBinding>().source);
    EXPECT_EQ(source.start, 0);
    EXPECT_EQ(source.end, 4);
    const tamsel::Value array = Eval(engine, "i in flags");
    // Comparing addresses shows that the binding refers to the fixture's array and not to copied
    // elements.
    EXPECT_EQ(std::get<tamsel::BoolArray>(array.Get<tamsel::LoopBinding>().source).data, flags);
}

TEST_F(Evaluation, AbsentNodeIsZero) {
    EXPECT_EQ(tamsel::Evaluator::Evaluate(engine, nullptr).Get<std::int32_t>(), 0);
}

TEST_F(Evaluation, HostFunctionErrorsPassThrough) {
    // Sum asks a string for an integer; the exception crosses the evaluator unchanged instead of
    // becoming a SyntaxError.
    EXPECT_THROW(Eval(engine, "sum(name)"), std::bad_variant_access);
}

} // namespace

namespace {

// A plain function has no object to count in, so the counter lives here. It outlasts a single
// test, so each test that uses it sets it to 0 first.
int gCalls = 0;

// The count leaves out the engine, which arrives as a separate parameter.
tamsel::Value* CountCall(tamsel::Engine*, std::span<tamsel::Value* const> arguments) {
    gCalls++;
    return new tamsel::Value(static_cast<std::int32_t>(arguments.size()));
}

// Builds the call text: 3 gives "count(1, 1, 1)" and 0 gives "count()".
std::string CallWith(int count) {
    std::string call = "count(";
    for (int i = 0; i < count; i++) {
        call += i == 0 ? "1" : ", 1";
    }
    return call + ")";
}

// Twenty template arguments reach the function; with twenty-one it is not called and the call yields none.
TEST(HostFunctionCall, TakesAtMostTwentyArguments) {
    tamsel::Engine engine;
    engine.context["count"] = &CountCall;
    gCalls = 0;
    EXPECT_EQ(Eval(engine, CallWith(20)).Get<std::int32_t>(), 20);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(Eval(engine, CallWith(21)).Kind(), tamsel::ValueKind::None);
    // The none result alone would not prove that the call was skipped, since a host function
    // returning null yields none as well; the unchanged counter does.
    EXPECT_EQ(gCalls, 1);
}

TEST(HostFunctionCall, CallHostFunctionChecksCountAndFunction) {
    tamsel::Engine engine;
    tamsel::Value argument(1);
    // The engine takes the first slot and the arguments follow, so a count of 2 means one
    // argument, and CountCall returns 1.
    void* list[2] = { &engine, &argument };
    gCalls = 0;
    // CountCall allocates its result with new, so the unique_ptr takes ownership and frees it.
    std::unique_ptr<tamsel::Value> result(tamsel::CallHostFunction(&CountCall, list, 2));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Get<std::int32_t>(), 1);
    // A count of 0 leaves no room even for the engine, so the function is not called and the
    // result is null.
    EXPECT_EQ(tamsel::CallHostFunction(&CountCall, list, 0), nullptr);
    EXPECT_EQ(tamsel::CallHostFunction(nullptr, list, 2), nullptr);
    EXPECT_EQ(gCalls, 1);
}

} // namespace

}  // namespace evaluator_test
