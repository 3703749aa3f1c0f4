/*
 * Checks the numbers that line up vector columns, and the stream operator that uses them.
 * GetPrecision finds how many decimals a value needs, GetWidth how many characters the widest
 * component takes, and a caller sets both on the stream before printing a vector. The operator
 * must then give the field width to each component in turn and leave none for whatever is printed
 * next.
 */
#include "factories/VectorTypes.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <limits>
#include <sstream>

namespace vector_text_test {

namespace {

using namespace QZ64;

struct PrecisionCase {
    float value;
    int precision;
};

class FloatPrecision : public testing::TestWithParam<PrecisionCase> {};

TEST_P(FloatPrecision, CountsTheDecimalsThatReproduceTheValue) {
    EXPECT_EQ(GetPrecision(GetParam().value), GetParam().precision) << GetParam().value;
}

// 0.1f needs one decimal because 0.1 reads back as the same float, although the float is not
// exactly 0.1. The search stops at 12 decimals: 1e-11 is found at 11, while 1e-13 would need 13
// and gets 12.
INSTANTIATE_TEST_SUITE_P(Values, FloatPrecision,
                         testing::Values(PrecisionCase { 3.0f, 0 }, PrecisionCase { -7.0f, 0 },
                                         PrecisionCase { 0.1f, 1 }, PrecisionCase { 2.5f, 1 },
                                         PrecisionCase { 10.25f, 2 }, PrecisionCase { 0.125f, 3 },
                                         PrecisionCase { 1.0f / 3.0f, 8 }, PrecisionCase { 1e-11f, 11 },
                                         PrecisionCase { 1e-13f, 12 }));

// The width is measured while the table of cases is built, so the test body just compares two
// numbers.
struct WidthCase {
    const char* name;
    int width;
    int expected;
};

class VectorWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(VectorWidth, FitsEveryComponent) {
    EXPECT_EQ(GetParam().width, GetParam().expected) << GetParam().name;
}

// All components share the largest precision: with 10.25 in the vector, -2 counts as -2.00 and
// both take 5 characters. A sign counts as well, so -32768 takes 6. The tests are named by index
// because the case names hold spaces and brackets, which are not allowed in test names.
INSTANTIATE_TEST_SUITE_P(
    Vectors, VectorWidth,
    testing::Values(WidthCase { "Vec3f (1.5, -2, 10.25)", Vec3f(1.5f, -2.0f, 10.25f).GetWidth(), 5 },
                    WidthCase { "Vec2f (0.125, 100)", Vec2f(0.125f, 100.0f).GetWidth(), 5 },
                    WidthCase { "Vec3f (0.125, 100, 0)", Vec3f(0.125f, 100.0f, 0.0f).GetWidth(), 7 },
                    WidthCase { "Vec4f (-0.5, 1, 2, 3)", Vec4f(-0.5f, 1.0f, 2.0f, 3.0f).GetWidth(), 4 },
                    WidthCase { "Vec3s (-300, 5, 0)", Vec3s(-300, 5, 0).GetWidth(), 4 },
                    WidthCase { "Vec4s (1, 2, 3, -32768)", Vec4s(1, 2, 3, -32768).GetWidth(), 6 },
                    WidthCase { "Vec3iu (4000000000, 0, 1)", Vec3iu(4000000000u, 0, 1).GetWidth(), 10 },
                    WidthCase { "Vec3i (INT32_MIN, 0, 0)", Vec3i(std::numeric_limits<int32_t>::min(), 0, 0).GetWidth(),
                                11 },
                    // "inf" and "-inf", without decimals.
                    WidthCase { "Vec3f (inf, -inf, 1)",
                                Vec3f(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                      1.0f)
                                    .GetWidth(),
                                5 },
                    WidthCase { "Vec4f (-inf, 0, 0, 0)",
                                Vec4f(-std::numeric_limits<float>::infinity(), 0, 0, 0).GetWidth(), 5 },
                    WidthCase { "Vec2f (nan, 0)", Vec2f(std::numeric_limits<float>::quiet_NaN(), 0.0f).GetWidth(),
                                16 }),
    [](const testing::TestParamInfo<WidthCase>& info) { return "case" + std::to_string(info.index); });

TEST(VectorPrecision, IsTheLargestOfTheComponents) {
    // 10.25 needs two decimals, more than 1.5 or -2.
    EXPECT_EQ(Vec3f(1.5f, -2.0f, 10.25f).GetPrecision(), 2);
    EXPECT_EQ(Vec2f(0.125f, 100.0f).GetPrecision(), 3);
    EXPECT_EQ(Vec4f(1.0f, 2.0f, 3.0f, 4.0f).GetPrecision(), 0);
}

TEST(VectorText, PadsEveryComponentButNotTheBraces) {
    std::ostringstream floats;
    // A field width normally applies to the next output alone, which would be the opening brace.
    // The operator has to take it off the stream and set it again for each component.
    floats << std::fixed << std::setprecision(2) << std::setw(6) << Vec3f(1.5f, -2.0f, 10.25f);
    EXPECT_EQ(floats.str(), "{  1.50,  -2.00,  10.25}");

    std::ostringstream shorts;
    shorts << std::setfill(' ') << std::setw(4) << Vec3s(-300, 5, 0);
    EXPECT_EQ(shorts.str(), "{-300,    5,    0}");
}

TEST(VectorText, WithoutAFieldWidthPrintsPlainComponents) {
    std::ostringstream out;
    // With no width and no fixed notation set, 2.0f prints as 2.
    out << Vec4s(1, 2, 3, 4) << Vec3iu(4000000000u, 0, 1) << Vec2f(0.5f, 2.0f);
    EXPECT_EQ(out.str(), "{1, 2, 3, 4}{4000000000, 0, 1}{0.5, 2}");
}

TEST(VectorText, LeavesNoFieldWidthBehind) {
    std::ostringstream out;
    out << std::setw(3) << Vec3i(1, -2, 3) << 7;
    // A width of 3 left on the stream would print the 7 with two spaces before it.
    EXPECT_EQ(out.str(), "{  1,  -2,   3}7");
}

} // namespace

}  // namespace vector_text_test
