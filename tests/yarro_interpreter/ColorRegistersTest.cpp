/*
 * Feeds hand-packed colour, key, conversion and combine commands to the interpreter and compares
 * the register state they leave. A single command goes through RunCommand, which gives it a frame
 * of its own; tests that need several commands in one frame build the list themselves. Registers
 * are read after the frame has run, which works because they keep their values past its end. The
 * inputs are chosen so that a swapped, shifted or truncated field changes the result.
 */
#include "support/CombineModes.h"
#include "InterpreterFixture.h"

namespace qztest {
namespace color_registers_test {

namespace {

using Yarro::RGBA;

class ColorRegistersTest : public InterpreterTest {
  protected:
    ColorRegistersTest() { Open(); }

    // Runs one command and ends the list.
    void RunCommand(uint64_t w0, uint64_t w1) {
        DisplayList list;
        list.Raw(w0, w1).End(Yarro::UCODE_Y3DEX2);
        RunFrame(list);
    }

    // A reference to the live state, so after another RunCommand it shows the new values.
    const Yarro::QdpState& Qdp() const { return interpreter->Qdp; }
};

struct FillColorCase {
    uint64_t word;
    RGBA expected;
};

class FillColorTest : public ColorRegistersTest, public testing::WithParamInterface<FillColorCase> {};

TEST_P(FillColorTest, ExpandsTheFiveFiveFiveOnePixel) {
    RunCommand(uint64_t { 0xF7 } << 24, GetParam().word);
    EXPECT_EQ(Qdp().FillColor, GetParam().expected);
}

// Each five-bit channel is scaled by 255/31 and rounded down: 17 gives 139.8, so 139, where
// repeating the high bits would give 140. The last bit alone decides alpha, 0 or 255.
INSTANTIATE_TEST_SUITE_P(Pixels, FillColorTest,
                         testing::Values(FillColorCase { 0xFFFF, { 255, 255, 255, 255 } },
                                         FillColorCase { 0xF800, { 255, 0, 0, 0 } },
                                         FillColorCase { 0x0001, { 0, 0, 0, 255 } },
                                         // 17 of 31 steps of green, 1 of blue.
                                         FillColorCase { 0x0402 | 0x40, { 0, 139, 8, 0 } },
                                         // The upper half of the word is ignored.
                                         FillColorCase { 0xABCD0001, { 0, 0, 0, 255 } }));

// The bytes count from 1 to 20 across the five commands, so a colour in a neighbour's register or
// in reversed byte order cannot pass.
TEST_F(ColorRegistersTest, RgbaRegistersTakeWordOneRedFirst) {
    DisplayList list;
    list.Op(0xFB, 0, 0x01020304)      // environment
        .Op(0xF8, 0, 0x05060708)      // fog
        .Op(0xF9, 0, 0x090A0B0C)      // blend
        .Op(0x40, 0, 0x0D0E0F10)      // grayscale colour
        .Op(0xFA, 0x1234, 0x11121314) // primitive, with minimum level 0x12 and LOD fraction 0x34
        .End(Yarro::UCODE_Y3DEX2);
    RunFrame(list);
    EXPECT_EQ(Qdp().EnvColor, (RGBA { 1, 2, 3, 4 }));
    EXPECT_EQ(Qdp().FogColor, (RGBA { 5, 6, 7, 8 }));
    EXPECT_EQ(Qdp().BlendColor, (RGBA { 9, 10, 11, 12 }));
    EXPECT_EQ(Qdp().GrayscaleColor, (RGBA { 13, 14, 15, 16 }));
    EXPECT_EQ(Qdp().PrimColor, (RGBA { 17, 18, 19, 20 }));
    EXPECT_EQ(Qdp().PrimMinLevel, 0x12);
    EXPECT_EQ(Qdp().PrimLodFraction, 0x34);
}

// Red has a command of its own, with the centre in bits 8-15 and the scale in bits 0-7. Green and
// blue share the other: 0x33445566 holds green's centre 0x33 and scale 0x44, then blue's 0x55 and
// 0x66.
TEST_F(ColorRegistersTest, KeyCommandsSetCentreAndScaleButNotAlpha) {
    DisplayList list;
    list.Op(0xEB, 0, 0xFFF1122)           // width in bits 16-27 is dropped
        .Op(0xEA, 0xFFFFFF, 0x33445566) // widths in word 0 are dropped
        .End(Yarro::UCODE_Y3DEX2);
    RunFrame(list);
    EXPECT_EQ(Qdp().KeyCenter, (RGBA { 0x11, 0x33, 0x55, 0 }));
    EXPECT_EQ(Qdp().KeyScale, (RGBA { 0x22, 0x44, 0x66, 0 }));
}

TEST_F(ColorRegistersTest, ConvertSignExtendsNineBitFactors) {
    // All 54 factor bits are set, so each nine-bit field is 0x1FF, which is -1 once the sign is
    // extended.
    RunCommand(uint64_t { 0xEC } << 24 | 0x3FFFFF, 0xFFFFFFFF);
    for (int16_t k : Qdp().ConvertK) {
        EXPECT_EQ(k, -1);
    }
    // 0x0FF in every field: K2 straddles the words (high four bits in word 0).
    const uint64_t w0 = uint64_t { 0xEC } << 24 | uint64_t { 0x0FF } << 13 | uint64_t { 0x0FF } << 4 | 0x7;
    // 0x0FF is the largest positive factor. K2 is joined as 0x7 << 5 | 0x1F = 0xFF, so a wrong
    // split would not give 255.
    const uint64_t w1 = uint64_t { 0x1F } << 27 | uint64_t { 0x0FF } << 18 | uint64_t { 0x0FF } << 9 | 0x0FF;
    RunCommand(w0, w1);
    for (int16_t k : Qdp().ConvertK) {
        EXPECT_EQ(k, 255);
    }
    // Distinct values show each factor's place.
    const uint64_t w0b = uint64_t { 0xEC } << 24 | uint64_t { 0x101 } << 13 | uint64_t { 0x002 } << 4 | 0x0;
    // Two fields have their sign bit set: 0x101 is 257 - 512 = -255 and 0x1FB is 507 - 512 = -5.
    const uint64_t w1b = uint64_t { 0x03 } << 27 | uint64_t { 0x004 } << 18 | uint64_t { 0x1FB } << 9 | 0x006;
    RunCommand(w0b, w1b);
    EXPECT_EQ(Qdp().ConvertK[0], -255);
    EXPECT_EQ(Qdp().ConvertK[1], 2);
    EXPECT_EQ(Qdp().ConvertK[2], 3);
    EXPECT_EQ(Qdp().ConvertK[3], 4);
    EXPECT_EQ(Qdp().ConvertK[4], -5);
    EXPECT_EQ(Qdp().ConvertK[5], 6);
}

TEST_F(ColorRegistersTest, GrayscaleSwitchReadsAllOfWordOne) {
    // Only bit 63 is set, so a switch cut down to 32 bits would read as off.
    RunCommand(uint64_t { 0x39 } << 24, uint64_t { 1 } << 63);
    EXPECT_TRUE(Qdp().GrayscaleEnabled);
    RunCommand(uint64_t { 0x39 } << 24, 0);
    EXPECT_FALSE(Qdp().GrayscaleEnabled);
}

TEST_F(ColorRegistersTest, SetCombineUnpacksEveryFieldToItsPlace) {
    // Every field distinct where its width allows, so a swapped field shows.
    const CombineCycle c0 { 0x9, 0xA, 0x1B, 0x5, 0x1, 0x2, 0x3, 0x4 };
    const CombineCycle c1 { 0xC, 0xD, 0x16, 0x6, 0x5, 0x6, 0x7, 0x0 };
    const CombineWords words = SetCombineWords(c0, c1);
    RunCommand(words.w0, words.w1);
    EXPECT_EQ(Qdp().CombineMode, CombineMode(c0, c1));
    // A cycle takes 28 bits, 4 + 4 + 5 + 3 for colour and four times 3 for alpha, so two cycles
    // leave the top eight bits clear.
    EXPECT_EQ(Qdp().CombineMode >> 56, 0u);
}

TEST_F(ColorRegistersTest, RegistersOutliveTheFrame) {
    RunCommand(uint64_t { 0xFB } << 24, 0xAABBCCDD);
    // The second list sets no colour, so the value read afterwards can only come from the frame
    // before.
    DisplayList empty;
    empty.End(Yarro::UCODE_Y3DEX2);
    RunFrame(empty);
    EXPECT_EQ(Qdp().EnvColor, (RGBA { 0xAA, 0xBB, 0xCC, 0xDD }));
}

} // namespace

}  // namespace color_registers_test
} // namespace qztest
