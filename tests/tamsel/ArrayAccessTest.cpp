/*
 * Checks how the script engine indexes arrays of one to five dimensions. A shared fixture
 * registers C++ arrays under script names, and each test evaluates expression strings against
 * them. Full indexing is checked by the element's value, partial indexing by the data pointer and
 * the shape that remain. A table of bad expressions then pins down the exception type and the
 * exact message of each.
 */
#include "tamsel/Errors.h"

#include "Support.h"

#include <gtest/gtest.h>

#include <numeric>

namespace array_access_test {

namespace {

using tamseltest::Eval;
using tamseltest::MessageOf;

// The arrays are members beside the engine because the script values point into them: the
// sub-array tests compare those pointers with the members' addresses.
class ArrayAccess : public testing::Test {
  protected:
    ArrayAccess() {
        // Each element of ints equals its flat index, so a value read through a script shows which
        // position was reached. rank5 starts at 100, which keeps its values apart from those of
        // ints.
        std::iota(std::begin(ints), std::end(ints), 0);
        std::iota(std::begin(rank5), std::end(rank5), 100);
        engine.SetContext(tamsel::MakeContext({
            { "o_textures", tamsel::BoolArray { textures, { 2 } } },
            { "o_clamp", tamsel::BoolArray { clamp, { 2, 2 } } },
            { "a", tamsel::IntArray { ints, { 2, 2, 4 } } },
            { "b", tamsel::IntArray { rank5, { 2, 2, 2, 2, 2 } } },
            { "n", 5 },
        }));
        engine.context["f"] = tamsel::FloatArray { floats, { 3 } };
    }

    // Distance in elements, not bytes, from the start of base to the value's data. It is
    // meaningful only when the value points into that same array.
    std::uint64_t Offset(const tamsel::Value& value, const std::int32_t* base) {
        return value.Get<tamsel::IntArray>().data - base;
    }

    bool textures[2] = { true, false };
    bool clamp[4] = { false, false, true, false };
    std::int32_t ints[16];
    std::int32_t rank5[32];
    float floats[3] = { 0.5f, 1.5f, 2.5f };
    tamsel::Engine engine;
};

TEST_F(ArrayAccess, ElementsOfEachType) {
    // Elements of a bool array are read back as 32-bit integers, 1 for true and 0 for false.
    EXPECT_EQ(Eval(engine, "o_textures[0]").Get<std::int32_t>(), 1);
    EXPECT_EQ(Eval(engine, "o_textures[1]").Get<std::int32_t>(), 0);
    EXPECT_EQ(Eval(engine, "o_clamp[1][0]").Get<std::int32_t>(), 1);
    // Row-major order with extents 2, 2, 4: 1 * 8 + 1 * 4 + 3 = 15.
    EXPECT_EQ(Eval(engine, "a[1][1][3]").Get<std::int32_t>(), 15);
    EXPECT_FLOAT_EQ(Eval(engine, "f[2]").Get<float>(), 2.5f);
}

TEST_F(ArrayAccess, FewerIndicesGiveASubArray) {
    const tamsel::Value row = Eval(engine, "o_clamp[1]");
    // Equal pointers show that the row is a view into clamp and not a copy.
    EXPECT_EQ(row.Get<tamsel::BoolArray>().data, clamp + 2);
    EXPECT_EQ(row.Get<tamsel::BoolArray>().shape, std::vector<std::uint64_t> { 2 });

    const tamsel::Value one = Eval(engine, "a[1]");
    EXPECT_EQ(Offset(one, ints), 8u);
    EXPECT_EQ(one.Get<tamsel::IntArray>().shape, (std::vector<std::uint64_t> { 2, 4 }));
    const tamsel::Value two = Eval(engine, "a[1][1]");
    EXPECT_EQ(Offset(two, ints), 12u);
    EXPECT_EQ(two.Get<tamsel::IntArray>().shape, std::vector<std::uint64_t> { 4 });
    const tamsel::Value three = Eval(engine, "b[1][1][0]");
    // One step in the first three dimensions of b spans 16, 8 and 4 elements, so the offset is 16
    // + 8 + 0 = 24, and the last two extents remain as the shape.
    EXPECT_EQ(Offset(three, rank5), 24u);
    EXPECT_EQ(three.Get<tamsel::IntArray>().shape, (std::vector<std::uint64_t> { 2, 2 }));
}

TEST_F(ArrayAccess, SubArrayCanBeStoredAndIndexedFurther) {
    Eval(engine, "row = a[1]");
    // row starts at element 8 of ints, and [0][2] adds 2 to that.
    EXPECT_EQ(Eval(engine, "row[0][2]").Get<std::int32_t>(), 10);
}

TEST_F(ArrayAccess, IndicesComputedFromVariablesAndCalls) {
    engine.context["i"] = 1;
    EXPECT_EQ(Eval(engine, "o_clamp[i][(i - 1)]").Get<std::int32_t>(), 1);
    // A bool element serves as an index here: o_textures[0] gives 1 and n - 2 gives 3, so the
    // element is 8 + 0 + 3 = 11.
    EXPECT_EQ(Eval(engine, "a[o_textures[0]][0][(n - 2)]").Get<std::int32_t>(), 11);
}

// The last index is evaluated first.
TEST_F(ArrayAccess, IndicesEvaluateLastFirst) {
    // Both assignments write k, so its final value tells which index ran last: 1 means the
    // leftmost. The || 0 reduces the assigned 2 to a truth value, since a plain 2 would be out of
    // bounds for an extent of 2.
    Eval(engine, "a[((k = 1) || 0)][((k = 2) || 0)][0]");
    EXPECT_EQ(engine.context.at("k").Get<std::int32_t>(), 1);
}

// The message carries the exception's type as a prefix, so a case fails on the wrong type even if
// the text agrees.
struct ErrorCase {
    const char* expression;
    const char* message;
};

// Deriving from the fixture gives each case its own freshly filled arrays and engine.
class ArrayAccessErrors : public ArrayAccess, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ArrayAccessErrors, Raise) {
    const char* expression = GetParam().expression;
    const std::string expected = GetParam().message;
    // Stays empty when nothing is thrown, which then fails the comparison, as no case expects an
    // empty message.
    std::string message;
    try {
        Eval(engine, expression);
    } catch (const tamsel::SyntaxError& error) {
        message = std::string("SyntaxError: ") + error.what();
    } catch (const tamsel::RuntimeError& error) {
        message = std::string("RuntimeError: ") + error.what();
    } catch (const std::bad_variant_access& error) {
        message = std::string("bad_variant_access: ") + error.what();
    }
    EXPECT_EQ(message, expected) << expression;
}

// Bounds are checked per dimension, not on the flat offset: o_clamp[0][2] would land on element 2
// of 4, yet it exceeds its extent of 2. Indices are not converted, so 1.5 and "0" are refused by
// type. In the five-index case on b the count error wins over the unknown variable, so the count
// is checked before that index is evaluated.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayAccessErrors,
    testing::Values(ErrorCase { "o_textures[2]", "RuntimeError: Index out of bounds" },
                    ErrorCase { "o_textures[(0 - 1)]", "RuntimeError: Index out of bounds" },
                    ErrorCase { "o_clamp[0][2]", "RuntimeError: Index out of bounds" },
                    ErrorCase { "a[2]", "RuntimeError: Index out of bounds" },
                    ErrorCase { "a[0][0][4]", "RuntimeError: Index out of bounds" },
                    ErrorCase { "missing[0]", "SyntaxError: Unknown variable missing" },
                    ErrorCase { "n[0]", "SyntaxError: Invalid array access" },
                    ErrorCase { "a[1.5]", "bad_variant_access: bad variant access" },
                    ErrorCase { "o_textures[1.5]", "bad_variant_access: bad variant access" },
                    ErrorCase { "a[\"0\"][0]", "bad_variant_access: bad variant access" },
                    ErrorCase { "a[0][0][0][0]", "SyntaxError: We dont support array indexes bigger than 3" },
                    ErrorCase { "b[0][0][0][0][0][0]", "SyntaxError: We dont support array indexes bigger than 3" },
                    ErrorCase { "b[0][0][0][0][missing]", "SyntaxError: We dont support array indexes bigger than 4" },
                    // More indices than the rank with at most three: the missing extents fail the bounds check.
                    ErrorCase { "o_textures[0][0]", "RuntimeError: Index out of bounds" },
                    ErrorCase { "o_clamp[0][0][0]", "RuntimeError: Index out of bounds" }));

} // namespace

}  // namespace array_access_test
