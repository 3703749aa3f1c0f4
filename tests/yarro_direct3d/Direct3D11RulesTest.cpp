// The Direct3D 11 back-end's decisions as plain functions.
#include "yarro/backends/gfx_direct3d11_rules.h"

#include <gtest/gtest.h>

namespace direct3_d11_rules_test {

namespace {

using namespace Yarro;

// Checks the back-end's decision functions with literal inputs and compares the plain values they
// return. The functions cut the vertex part out of a shader source, place vertices in a ring,
// lower sample counts, judge a device, flip rectangles and convert read-back pixels. No window,
// device or recorder is set up and the tests share no state, so their order does not matter. The
// cut cases are rows of one table, whose names become the test names.
struct CutCase {
    const char* name;
    const char* source;
    const char* vertexText;
};

class VertexTextTest : public testing::TestWithParam<CutCase> {};

TEST_P(VertexTextTest, CutsAfterTheBraceThatClosesTheVertexEntry) {
    EXPECT_EQ(D3D11VertexShaderText(GetParam().source), GetParam().vertexText);
}

// The cut counts braces from the one that opens VSMain, so the inner if block does not end it
// early. Where no entry, no opening brace or no matching close is found, the source comes back
// whole.
INSTANTIATE_TEST_SUITE_P(
    Rules, VertexTextTest,
    testing::Values(
        CutCase { "NestedBraces", "struct A { int a; };\nA VSMain(A a) { if (x) { y; } return a; }\nfloat4 PSMain() { }",
                  "struct A { int a; };\nA VSMain(A a) { if (x) { y; } return a; }" },
        CutCase { "NoVertexEntry", "float4 PSMain() { return 0; }", "float4 PSMain() { return 0; }" },
        CutCase { "NoOpeningBrace", "A VSMain(A a);", "A VSMain(A a);" },
        CutCase { "NeverClosed", "A VSMain(A a) { { }", "A VSMain(A a) { { }" },
        CutCase { "TooShort", "VSMain", "VSMain" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Direct3D11RulesTest, RingPlacementAlignsAndStartsOverWhenFull) {
    // Aligned up to the stride.
    auto placed = D3D11PlaceInRing(216, 44, 132, 1000);
    // 216 rounds up to 220, which is 5 strides of 44, and 220 + 132 still ends inside 1000.
    EXPECT_EQ(placed.offset, 220u);
    EXPECT_FALSE(placed.discard);
    // Exactly up to the end still fits.
    placed = D3D11PlaceInRing(868, 4, 132, 1000);
    EXPECT_EQ(placed.offset, 868u);
    EXPECT_FALSE(placed.discard);
    // 869 rounds up to 872, and 872 + 132 = 1004 passes the end, so the data goes to 0 with a
    // discard.
    placed = D3D11PlaceInRing(869, 4, 132, 1000);
    EXPECT_EQ(placed.offset, 0u);
    EXPECT_TRUE(placed.discard);
    // The fresh ring (position at its end) starts over.
    placed = D3D11PlaceInRing(kD3D11VertexRingSize, 36, 108, kD3D11VertexRingSize);
    EXPECT_EQ(placed.offset, 0u);
    EXPECT_TRUE(placed.discard);
    // Three vertices of 40 bytes make 120, and 1000 / 120 gives 8 whole triangles. At 400 bytes
    // one triangle needs 1200 and none fits; a stride of 0 also yields 0.
    EXPECT_EQ(D3D11TrianglesPerRingPass(40, 1000), 8u);
    EXPECT_EQ(D3D11TrianglesPerRingPass(400, 1000), 0u);
    EXPECT_EQ(D3D11TrianglesPerRingPass(0, 1000), 0u);
}

TEST(Direct3D11RulesTest, SampleCountsFallToTheHighestSupportedOne) {
    // Index n holds the quality levels for n + 1 samples, and 0 marks a count as unsupported.
    uint32_t quality[32] = {};
    quality[0] = 1; // 1 sample
    quality[3] = 1; // 4 samples
    EXPECT_EQ(D3D11ReduceSampleCount(8, false, quality), 4u);
    EXPECT_EQ(D3D11ReduceSampleCount(4, false, quality), 4u);
    EXPECT_EQ(D3D11ReduceSampleCount(3, false, quality), 1u);
    EXPECT_EQ(D3D11ReduceSampleCount(4, true, quality), 1u);
    EXPECT_EQ(D3D11ReduceSampleCount(0, false, quality), 1u);
    // Past the table: lowered without reading beyond it.
    EXPECT_EQ(D3D11ReduceSampleCount(1000, false, quality), 4u);
}

TEST(Direct3D11RulesTest, DeviceVerdictsAcceptLevel10_1WithComputeShaders) {
    const auto good = D3D11JudgeDevice(false, S_OK, D3D_FEATURE_LEVEL_11_0, true, "GPU");
    EXPECT_TRUE(good.accepted);
    EXPECT_TRUE(good.warning.empty());
    const auto noCompute = D3D11JudgeDevice(true, S_OK, D3D_FEATURE_LEVEL_10_1, false, "GPU");
    EXPECT_FALSE(noCompute.accepted);
    EXPECT_EQ(noCompute.boxText, "GPU doesn't support compute shaders.\nUsing software renderer failed.");
    // Level 10_0 is accepted even without compute shaders, while 10_1 above is refused for lacking
    // them.
    const auto ten = D3D11JudgeDevice(false, S_OK, D3D_FEATURE_LEVEL_10_0, false, "GPU");
    EXPECT_TRUE(ten.accepted);
}

TEST(Direct3D11RulesTest, ScissorAndViewportFlipAgainstTheCurrentHeight) {
    // The input counts y from the bottom: 240 - 0 - 10 puts the top edge at 230.
    const auto rect = D3D11ScissorFor(0, 0, 10, 10, 240);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 230);
    EXPECT_EQ(rect.right, 10);
    EXPECT_EQ(rect.bottom, 240);
    const auto full = D3D11ViewportFor(0, 0, 320, 240, 240);
    EXPECT_EQ(full.TopLeftY, 0.0f);
}

TEST(Direct3D11RulesTest, ReadBackOfTheSameSizeCopiesEveryPixel) {
    // Four RGBA pixels, 8 bytes to a row. The result packs 5 bits a colour and 1 bit of alpha: 255
    // becomes 31, red sits at bit 11, green at 6, blue at 1 and alpha at 0. White with alpha 0 is
    // therefore 0xFFFE.
    const uint8_t source[2 * 2 * 4] = { 255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0 };
    uint16_t out[4] = {};
    D3D11ScaleReadback(source, 8, 2, 2, 2, 2, out);
    EXPECT_EQ(out[0], (31 << 11) | 1);
    EXPECT_EQ(out[1], 31 << 6);
    EXPECT_EQ(out[2], (31 << 1) | 1);
    EXPECT_EQ(out[3], 0xFFFE);
}

} // namespace

}  // namespace direct3_d11_rules_test
