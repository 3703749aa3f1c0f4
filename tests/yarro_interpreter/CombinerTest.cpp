/*
 * Checks how a packed combine mode and its option bits become a combiner: the program id, the
 * texture units to prepare and the ordered inputs the program reads. Translation is tested by
 * calling the generator directly, without the cache; the lookup tests then cover when a combiner
 * is reused, created or forgotten. The custom shader tests run push and pop commands through whole
 * frames, because the ids they hand out are part of the options that tell combiners apart.
 */
#include "support/CombineModes.h"
#include "InterpreterFixture.h"
#include "support/LogCapture.h"
#include "yarro/ShaderIds.h"

#include <gmock/gmock.h>

#include <array>
#include <string>

namespace qztest {
namespace combiner_test {

namespace {

using namespace cc;
using Yarro::ColorCombiner;
using Yarro::ColorCombinerKey;
using Yarro::ShaderId0Equation;

// Must be set in the options of a key that wants no custom shader. Leaving it out does not mean
// none: the id field would then read 0, which is the first custom shader's id.
constexpr uint64_t kNoCustom = Yarro::kShaderNoCustomShader;
constexpr uint64_t kTwoCycles = Yarro::SHADER_OPT_2CYC;
constexpr uint64_t kMipLod = Yarro::SHADER_OPT_MIP_LOD;

// Stands in the second cycle's place when kTwoCycles is off; its selectors then add nothing to the
// id or the inputs.
constexpr CombineCycle kUnused {};

// One mode and all that its translation must give. Colour and alpha number their inputs
// separately, each from 1 in the order they are first read, and 0 in an equation means zero.
struct GenerateCase {
    const char* name;
    CombineCycle cycle0;
    // Counts only when the options hold kTwoCycles.
    CombineCycle cycle1;
    uint64_t options;
    uint64_t shaderId0;
    std::array<bool, 2> usedTextures;
    // Entry n - 1 is the source of input n. Entries left out are 0, and the test compares all
    // seven, so a surplus input fails.
    std::array<uint8_t, 7> colourSources;
    std::array<uint8_t, 7> alphaSources;
};

// An equation is (a - b) * c + d, and parts that cannot affect the result must not become inputs.
// With a and b both shade, the product is gone and the primitive colour in c is not listed. The
// LOD pair shows the renumbering: without mipmaps the fraction is input 3 and environment input 4;
// with mipmaps the shader works out the fraction, environment moves up to 3, and unit 0 counts as
// used though no texel is named. In the c place of alpha, kCombined selects the LOD fraction.
const GenerateCase kGenerateCases[] = {
    { "ShadeOnly", kShadeOnly, kUnused, 0, ShaderId0Equation(0, 0, 0, 0, 0, 1) | ShaderId0Equation(0, 1, 0, 0, 0, 1),
      { false, false }, { kShade }, { kShade } },
    { "OneCycleTexel1SamplesUnit0",
      { kZeroAB, kZeroAB, kZeroC, kTexel1, kSeven, kSeven, kSeven, kTexel1 }, kUnused, 0,
      ShaderId0Equation(0, 0, 0, 0, 0, Yarro::SHADER_TEXEL0) | ShaderId0Equation(0, 1, 0, 0, 0, Yarro::SHADER_TEXEL0),
      { true, false }, {}, {} },
    { "EqualAAndBLeaveDAlone", { kShade, kShade, kPrimitive, kEnvironment, kSeven, kSeven, kSeven, kSix }, kUnused, 0,
      ShaderId0Equation(0, 0, 0, 0, 0, 1) | ShaderId0Equation(0, 1, 0, 0, 0, Yarro::SHADER_1), { false, false },
      { kEnvironment }, {} },
    { "Modulate", { kTexel0, kZeroAB, kShade, kSeven, kTexel0, kSeven, kShade, kSeven }, kUnused, 0,
      ShaderId0Equation(0, 0, Yarro::SHADER_TEXEL0, 0, 1, 0) | ShaderId0Equation(0, 1, Yarro::SHADER_TEXEL0, 0, 1, 0),
      { true, false }, { kShade }, { kShade } },
    { "SecondCycleThatIgnoresTheFirstDropsIt", { kTexel0, kZeroAB, kShade, kSeven, kTexel0, kSeven, kShade, kSeven },
      { kPrimitive, kZeroAB, kShade, kSeven, kSeven, kSeven, kSeven, kEnvironment }, kTwoCycles,
      ShaderId0Equation(1, 0, 1, 0, 2, 0) | ShaderId0Equation(1, 1, 0, 0, 0, 1), { false, false },
      { kPrimitive, kShade }, { kEnvironment } },
    { "SecondCycleTexelsNameTheOtherUnit", kShadeOnly, { kTexel0, kTexel1, kCombined, kSeven, kSeven, kSeven, kSeven, kCombined },
      kTwoCycles,
      ShaderId0Equation(0, 0, 0, 0, 0, 1) | ShaderId0Equation(0, 1, 0, 0, 0, 1) |
          ShaderId0Equation(1, 0, Yarro::SHADER_TEXEL0, Yarro::SHADER_TEXEL1, Yarro::SHADER_COMBINED, 0) |
          ShaderId0Equation(1, 1, 0, 0, 0, Yarro::SHADER_COMBINED),
      { true, true }, { kShade }, { kShade } },
    // The program of two cycles samples both units once it reads any texel, so both are
    // prepared.
    { "SecondCycleTexel0AloneSamplesBothUnits", kShadeOnly,
      { kTexel0, kZeroAB, kCombined, kSeven, kSeven, kSeven, kSeven, kCombined }, kTwoCycles,
      ShaderId0Equation(0, 0, 0, 0, 0, 1) | ShaderId0Equation(0, 1, 0, 0, 0, 1) |
          ShaderId0Equation(1, 0, Yarro::SHADER_TEXEL0, 0, Yarro::SHADER_COMBINED, 0) |
          ShaderId0Equation(1, 1, 0, 0, 0, Yarro::SHADER_COMBINED),
      { true, true }, { kShade }, { kShade } },
    { "LodFractionIsAnInputWithoutMipmaps",
      { kPrimitive, kShade, kLodFraction, kEnvironment, kPrimitive, kShade, kCombined, kEnvironment }, kUnused, 0,
      ShaderId0Equation(0, 0, 1, 2, 3, 4) | ShaderId0Equation(0, 1, 1, 2, 3, 4), { false, false },
      { kPrimitive, kShade, kLodFraction, kEnvironment }, { kPrimitive, kShade, kLodFraction, kEnvironment } },
    { "LodFractionComesFromTheShaderWithMipmaps",
      { kPrimitive, kShade, kLodFraction, kEnvironment, kPrimitive, kShade, kCombined, kEnvironment }, kUnused, kMipLod,
      ShaderId0Equation(0, 0, 1, 2, Yarro::SHADER_LOD_FRAC, 3) | ShaderId0Equation(0, 1, 1, 2, Yarro::SHADER_LOD_FRAC, 3),
      { true, false }, { kPrimitive, kShade, kEnvironment }, { kPrimitive, kShade, kEnvironment } },
    { "KeySelectors", { kZeroAB, kSix, kSix, kSix, kSix, kPrimitive, kSix, kSeven }, kUnused, 0,
      ShaderId0Equation(0, 0, 0, 1, 2, Yarro::SHADER_1) | ShaderId0Equation(0, 1, Yarro::SHADER_1, 1, 2, 0),
      { false, false }, { Yarro::CC_SOURCE_KEY_CENTER, Yarro::CC_SOURCE_KEY_SCALE },
      { kPrimitive, Yarro::CC_SOURCE_PRIM_LOD_FRAC_ALPHA } },
    { "ConversionSelectors", { kSix, kSeven, kK5, kPrimitive, kSeven, kSeven, kSeven, kSeven }, kUnused, 0,
      ShaderId0Equation(0, 0, Yarro::SHADER_1, 1, 2, 3), { false, false },
      { Yarro::CC_SOURCE_K4, Yarro::CC_SOURCE_K5, kPrimitive }, {} },
    { "NoiseInA", { kSeven, kZeroAB, kPrimitive, kSeven, kSeven, kSeven, kSeven, kSeven }, kUnused, 0,
      ShaderId0Equation(0, 0, Yarro::SHADER_NOISE, 0, 1, 0), { false, false }, { kPrimitive }, {} },
    { "NothingReadIsAllZero", { kZeroAB, kZeroAB, kZeroC, kSeven, kSeven, kSeven, kSeven, kSeven },
      { kZeroAB, kZeroAB, kZeroC, kSeven, kSeven, kSeven, kSeven, kSeven }, kTwoCycles, 0, { false, false }, {}, {} },
};

class GenerateCombinerTest : public InterpreterTest, public testing::WithParamInterface<GenerateCase> {};

TEST_P(GenerateCombinerTest, ShaderIdTexturesAndInputs) {
    const GenerateCase& c = GetParam();
    const ColorCombinerKey key { CombineMode(c.cycle0, c.cycle1), c.options | kNoCustom };
    ColorCombiner combiner;
    // Called directly, so nothing is taken from or added to the map of combiners.
    interpreter->GenerateColorCombiner(&combiner, key);
    EXPECT_EQ(combiner.ShaderId0, c.shaderId0) << std::hex << combiner.ShaderId0 << " != " << c.shaderId0;
    // The second id is the option bits unchanged, the custom shader field included; only the first
    // is worked out from the mode.
    EXPECT_EQ(combiner.ShaderId1, key.ShaderOptions);
    EXPECT_EQ(combiner.UsedTextures[0], c.usedTextures[0]);
    EXPECT_EQ(combiner.UsedTextures[1], c.usedTextures[1]);
    EXPECT_THAT(combiner.InputMapping[0], testing::ElementsAreArray(c.colourSources));
    EXPECT_THAT(combiner.InputMapping[1], testing::ElementsAreArray(c.alphaSources));
    // Translation alone loads no shader program, so the slots are still empty.
    for (Yarro::ShaderProgram* program : combiner.Programs) {
        EXPECT_EQ(program, nullptr);
    }
}

class CombinerTest : public InterpreterTest {};

// The name field becomes part of the test's name, so it has to be unique in the table and hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, GenerateCombinerTest, testing::ValuesIn(kGenerateCases),
                         [](const testing::TestParamInfo<GenerateCase>& info) { return std::string(info.param.name); });

TEST_F(CombinerTest, SecondCycleReadingCombinedAlphaKeepsTheFirstAlpha) {
    // In the c place of colour, kSeven selects the combined alpha, not zero as it does in d. The
    // second cycle therefore needs the first cycle's alpha but not its colour.
    const CombineCycle cycle1 { kPrimitive, kZeroAB, kSeven, kSeven, kSeven, kSeven, kSeven, kPrimitive };
    ColorCombiner combiner;
    interpreter->GenerateColorCombiner(&combiner, { CombineMode(kShadeOnly, cycle1), kTwoCycles | kNoCustom });
    // The first colour is dropped, the first alpha (shade) kept as alpha input 1.
    EXPECT_EQ(combiner.ShaderId0 & 0xFFFFFFFF, ShaderId0Equation(0, 1, 0, 0, 0, 1));
    // The top 16 bits hold the second cycle's alpha equation, four bits to a place with d highest,
    // so 0x2000 is input 2 in d. Numbering runs on across the cycles: shade took 1 in the first,
    // primitive gets 2 here.
    EXPECT_EQ((combiner.ShaderId0 >> 48) & 0xFFFF, 0x2000u);
    EXPECT_THAT(combiner.InputMapping[1], testing::ElementsAre(kShade, kPrimitive, 0, 0, 0, 0, 0));
}

TEST_F(CombinerTest, UnsupportedColourSelectorIsReportedAndReadsZero) {
    const CombineCycle cycle0 { kPrimitive, kShade, kShadeAlpha, kSeven, kSeven, kSeven, kSeven, kSeven };
    ColorCombiner combiner;
    // The capture spans just the one call, so the comparison also shows that the message is
    // printed once and with nothing else.
    testing::internal::CaptureStderr();
    interpreter->GenerateColorCombiner(&combiner, { CombineMode(cycle0, kUnused), kNoCustom });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unsupported ccmux: 11\n");
    // Only c falls to zero. Primitive and shade keep inputs 1 and 2 in a and b, although the
    // product is now zero.
    EXPECT_EQ(combiner.ShaderId0, ShaderId0Equation(0, 0, 1, 2, 0, 0));
}

TEST_F(CombinerTest, PrimitiveAndShadeGiveTwoInputs) {
    const CombineCycle cycle0 { kPrimitive, kZeroAB, kShade, kSeven, kPrimitive, kSeven, kShade, kSeven };
    ColorCombiner combiner;
    interpreter->GenerateColorCombiner(&combiner, { CombineMode(cycle0, kUnused), kNoCustom });
    Yarro::CCFeatures features;
    Yarro::gfx_cc_get_features(combiner.ShaderId0, combiner.ShaderId1, &features);
    // Colour and alpha use two inputs each, yet the count is 2 and not 4, since input n of both
    // shares one number.
    EXPECT_EQ(features.NumInputs, 2);
    // With kNoCustom in the options the custom shader id reads back as -1.
    EXPECT_EQ(features.ShaderId, -1);
}

TEST_F(CombinerTest, EqualKeysShareOneCombiner) {
    const ColorCombinerKey key { CombineMode(kShadeOnly, kUnused), kNoCustom };
    ColorCombiner* first = interpreter->LookupOrCreateColorCombiner(key);
    // The latest entry is remembered, key included; the second lookup asks for the same key and
    // must return the same object.
    EXPECT_EQ(interpreter->LastCombiner->first, key);
    ColorCombiner* second = interpreter->LookupOrCreateColorCombiner(key);
    EXPECT_EQ(first, second);
    EXPECT_EQ(interpreter->ColorCombiners.size(), 1u);

    // Back to a known key after another one: found in the map, not generated again.
    interpreter->LookupOrCreateColorCombiner({ key.CombineMode, Yarro::SHADER_OPT_FOG | kNoCustom });
    // The mark is written by hand: generating the combiner again would replace it with the real
    // id. The lookup with fog has moved LastCombiner to another key, so this one must be found in
    // the map. Writing through first also relies on entries keeping their address when another is
    // added.
    first->ShaderId0 = 0x1234;
    EXPECT_EQ(interpreter->LookupOrCreateColorCombiner(key)->ShaderId0, 0x1234u);
    EXPECT_EQ(interpreter->ColorCombiners.size(), 2u);
}

TEST_F(CombinerTest, CustomShaderIdsGiveSeparateCombinersWithOneShaderId0) {
    const uint64_t mode = CombineMode(kShadeOnly, kUnused);
    ColorCombiner* none = interpreter->LookupOrCreateColorCombiner({ mode, kNoCustom });
    // The custom shader id sits in the options from bit 18 up, and 0 is a valid id. The equations
    // are equal, so only ShaderId1 separates the two combiners.
    ColorCombiner* custom = interpreter->LookupOrCreateColorCombiner({ mode, uint64_t { 0 } << 18 });
    EXPECT_NE(none, custom);
    EXPECT_EQ(none->ShaderId0, custom->ShaderId0);
    EXPECT_NE(none->ShaderId1, custom->ShaderId1);
}

TEST_F(CombinerTest, ResetShadersForgetsEveryCombiner) {
    // A reset also calls the rendering API, which the lookups above do not check, so the
    // interpreter is opened first.
    Open();
    interpreter->LookupOrCreateColorCombiner({ CombineMode(kShadeOnly, kUnused), kNoCustom });
    interpreter->ResetShaders();
    EXPECT_TRUE(interpreter->ColorCombiners.empty());
    // LastCombiner refers to an entry of the map, so it has to be cleared with it; otherwise the
    // next lookup could follow an entry that is gone.
    EXPECT_EQ(interpreter->LastCombiner, nullptr);
    EXPECT_EQ(gfx.log.Count("ClearShaderCache"), 1u);
}

class CustomShaderTest : public InterpreterTest {
  protected:
    CustomShaderTest() { Open(); }

    // The command carries the address of the path, not its text, so the string has to live until
    // the frame has run.
    static uint64_t Word(const char* path) { return Pointer(path); }

    static constexpr uint8_t kPush = 0x43;
    static constexpr uint8_t kPop = 0x44;
};

// The prefix marks a resource path and is cut off before the name is stored, which leaves
// "shaders/water".
constexpr char kWater[] = "__VRK__shaders/water";
constexpr char kFire[] = "__VRK__shaders/fire";

// Names are matched by text: water gets 0, fire gets 1, and the copy of water gets 0 again, so the
// stack reads 0, 1, 0 while only two names exist. Ids just outside that range, 2 and -1, give no
// name.
TEST_F(CustomShaderTest, NamesGetIdsInOrderOfFirstUse) {
    // A pointer of a path with the same text but another address shares the id.
    static const std::string waterCopy = kWater;
    DisplayList list;
    list.Op(kPush, 0, Word(kWater))
        .Op(kPush, 0, Word(kFire))
        .Op(kPush, 0, Word(waterCopy.c_str()))
        .End(Yarro::UCODE_Y3DEX2);
    RunFrame(list);
    EXPECT_THAT(interpreter->ShaderStack, testing::ElementsAre(0, 1, 0));
    EXPECT_EQ(Yarro::gfx_get_custom_shader_name(0), "shaders/water");
    EXPECT_EQ(Yarro::gfx_get_custom_shader_name(1), "shaders/fire");
    EXPECT_EQ(Yarro::gfx_get_custom_shader_name(2), std::nullopt);
    EXPECT_EQ(Yarro::gfx_get_custom_shader_name(-1), std::nullopt);
}

TEST_F(CustomShaderTest, PopRemovesTheTopAndIgnoresAnEmptyStack) {
    DisplayList list;
    // The first pop meets an empty stack and must change nothing. Water and fire then push 0 and
    // 1, and the last pop takes fire's 1 away.
    list.Op(kPop).Op(kPush, 0, Word(kWater)).Op(kPush, 0, Word(kFire)).Op(kPop).End(Yarro::UCODE_Y3DEX2);
    RunFrame(list);
    EXPECT_THAT(interpreter->ShaderStack, testing::ElementsAre(0));
}

TEST_F(CustomShaderTest, APathWithoutThePrefixIsRefused) {
    static const char kPlain[] = "shaders/water";
    LogCapture logs;
    DisplayList list;
    list.Op(kPush, 0, Word(kPlain)).End(Yarro::UCODE_Y3DEX2);
    RunFrame(list);
    EXPECT_TRUE(interpreter->ShaderStack.empty());
    // The path is refused before it is registered, so it uses up no id.
    EXPECT_TRUE(interpreter->CustomShaders.empty());
    EXPECT_TRUE(logs.Has(spdlog::level::err,
                         "G_PUSH_SHADER: Shader is not a valid VRK resource name, unable to register push shader"));
}

// A push without its pop cannot reach into the next frame. The names have to stay, because
// combiners already made carry the ids in their keys and an id must go on meaning the same shader.
TEST_F(CustomShaderTest, TheFrameStartEmptiesTheStackButKeepsTheNames) {
    DisplayList push;
    push.Op(kPush, 0, Word(kWater)).End(Yarro::UCODE_Y3DEX2);
    RunFrame(push);
    DisplayList empty;
    empty.End(Yarro::UCODE_Y3DEX2);
    RunFrame(empty);
    EXPECT_TRUE(interpreter->ShaderStack.empty());
    EXPECT_EQ(Yarro::gfx_get_custom_shader_name(0), "shaders/water");
}

TEST(CustomShaderName, WithoutAnInterpreterThereIsNone) {
    // The name lookup is a free function that finds the interpreter through this instance, so with
    // none set it has to return nothing, even for id 0.
    Yarro::Interpreter::SetInstance({});
    EXPECT_EQ(Yarro::gfx_get_custom_shader_name(0), std::nullopt);
}

} // namespace

}  // namespace combiner_test
} // namespace qztest
