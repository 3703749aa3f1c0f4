/*
 * Drives the interpreter's triangle path from stored vertices to the floats and calls that a
 * recording graphics backend receives. The fixtures write vertices, registers, tiles and texture
 * slots straight into the interpreter's state, then either call GfxSpTri1 or run a short display
 * list. Triangles gather in a batch that is sent by Flush, by a full buffer, by a state change or
 * at the end of a run, so a test reads gfx.api.draws only after one of these. What the fake
 * backend reports about its program, such as shaderInputs and shaderTextures, fixes how many
 * floats a vertex takes and must be set before drawing.
 */
#include "InterpreterFixture.h"
#include "support/CombineModes.h"
#include "support/LogCapture.h"
#include "yarro/ShaderIds.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace qztest {
namespace triangle_test {

namespace {

using namespace cc;
using Yarro::LoadedVertex;

// Y3DEX2 cull bits.
constexpr uint32_t kCullFront = 0x200;
constexpr uint32_t kCullBack = 0x400;
// Other-mode low word bits.
constexpr uint64_t kCoverageTimesAlpha = 1 << 12;
// The fog source sits in bits 30-31, hence the 64-bit constants: 3 shifted by 30 does not fit a
// signed 32-bit int. Value 3 takes the fog colour with the vertex's alpha as factor, value 2 takes
// the blend colour with the fog colour's alpha.
constexpr uint64_t kFogShade = uint64_t { 3 } << 30;
constexpr uint64_t kFogBlend = uint64_t { 2 } << 30;

// Stores its three vertices directly in Qsp.Vertices, so no matrix or vertex command has a part in
// the expected numbers.
class TriangleTest : public InterpreterTest {
  protected:
    TriangleTest() {
        Open();
        interpreter->StartFrame();
        // Shade alone needs no texture, so the tests that are not about texturing can leave tiles
        // and slots unset.
        interpreter->Qdp.CombineMode = CombineMode(kShadeOnly, {});
        // A counter-clockwise triangle (cross product -1) in vertices 0-2.
        SetVertex(0, 0, 0);
        SetVertex(1, 1, 0);
        SetVertex(2, 0, 1);
    }

    // Overwrites the whole vertex: z is 0.25, the texture coordinates are 0, the colour is 10, 20,
    // 30 with alpha 40, and no clip flag is set. Many expected values below, such as 10 / 255 for
    // red, come from these numbers.
    LoadedVertex& SetVertex(int index, float x, float y, float w = 1.0f) {
        LoadedVertex& v = interpreter->Qsp.Vertices[index];
        v = { x, y, 0.25f, w, 0, 0, 10, 20, 30, 40, 0 };
        return v;
    }

    // Queues the same triangle count times and does not flush, so the last batch stays pending
    // until the caller calls Flush.
    void Draw(int count = 1) {
        for (int i = 0; i < count; i++) {
            interpreter->GfxSpTri1(0, 1, 2, false);
        }
    }

    // Expects exactly one draw and returns a copy of its floats. The check for an empty list keeps
    // back() valid when nothing was drawn; the caller's size assertion then fails instead.
    std::vector<float> DrawOne() {
        Draw();
        interpreter->Flush();
        EXPECT_EQ(gfx.api.draws.size(), 1u);
        return gfx.api.draws.empty() ? std::vector<float> {} : gfx.api.draws.back().Buffer;
    }

    // Sums over all recorded draws, so the result does not depend on how triangles were split into
    // batches, and it is 0 when all were rejected.
    size_t Drawn() const {
        size_t triangles = 0;
        for (const RecordedDraw& draw : gfx.api.draws) {
            triangles += draw.NumTris;
        }
        return triangles;
    }
};

// One set of clip flags per vertex, where each bit stands for one plane the vertex lies beyond.
struct RejectCase {
    uint8_t flags[3];
    bool drawn;
};

class RejectTest : public TriangleTest, public testing::WithParamInterface<RejectCase> {};

// Rejection needs a bit common to all three vertices, that is, a nonzero AND. Flags 3, 5 and 0x21
// share bit 0 and are rejected; 1, 2 and 4 share none, so that triangle is drawn although each
// vertex is outside some plane.
TEST_P(RejectTest, OnlyAPlaneAllThreeVerticesLieBeyondRejects) {
    for (int i = 0; i < 3; i++) {
        interpreter->Qsp.Vertices[i].ClipFlags = GetParam().flags[i];
    }
    Draw();
    interpreter->Flush();
    EXPECT_EQ(Drawn(), GetParam().drawn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ClipFlags, RejectTest,
                         testing::Values(RejectCase { { 1, 1, 1 }, false }, RejectCase { { 1, 1, 0 }, true },
                                         RejectCase { { 1, 2, 4 }, true }, RejectCase { { 3, 5, 0x21 }, false }));

struct CullCase {
    const char* name;
    uint32_t cull;
    // Vertex 2's position: (0, 1) faces one way (cross -1), (0, -1) the other (cross 1),
    // (2, 0) gives no area.
    float x3, y3;
    // How many vertices, counted from vertex 0, get a W of -1.
    int negativeW;
    bool invert;
    bool drawn;
};

class CullTest : public TriangleTest, public testing::WithParamInterface<CullCase> {};

// The sign of the projected cross product picks the face, and each negative W flips that sign
// once. With the cross at -1 and back culling, one negative W gives a positive sign and the
// triangle is culled, while two cancel out and it is drawn.
TEST_P(CullTest, FacingDecidesWithWSignsAndInversion) {
    const CullCase& c = GetParam();
    for (int i = 0; i < 3; i++) {
        interpreter->Qsp.Vertices[i].w = i < c.negativeW ? -1.0f : 1.0f;
    }
    // Negative W also flips x / w and y / w: scale positions so the projected shape stays.
    for (int i = 0; i < c.negativeW; i++) {
        interpreter->Qsp.Vertices[i].x = -interpreter->Qsp.Vertices[i].x;
        interpreter->Qsp.Vertices[i].y = -interpreter->Qsp.Vertices[i].y;
    }
    // Replaces vertex 2's position altogether. Multiplying by its own W makes x / w equal x3
    // whatever sign the loop above gave W.
    interpreter->Qsp.Vertices[2].x = c.x3 * interpreter->Qsp.Vertices[2].w;
    interpreter->Qsp.Vertices[2].y = c.y3 * interpreter->Qsp.Vertices[2].w;
    interpreter->Qsp.GeometryMode = c.cull;
    // The inversion flag lives in the separate ExtraGeometryMode word, so it swaps the faces
    // without touching the cull bits in GeometryMode.
    interpreter->Qsp.ExtraGeometryMode = c.invert ? Yarro::kExtraGeometryInvertCulling : 0;
    Draw();
    interpreter->Flush();
    EXPECT_EQ(Drawn(), c.drawn ? 1u : 0u);
}

// Either cull bit alone also removes a triangle without area, which is why (2, 0) is tried with
// both: it puts all three vertices on the line y = 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, CullTest,
    testing::Values(CullCase { "NoCulling", 0, 0, 1, 0, false, true },
                    CullCase { "FrontCullsNegativeCross", kCullFront, 0, 1, 0, false, false },
                    CullCase { "BackKeepsNegativeCross", kCullBack, 0, 1, 0, false, true },
                    CullCase { "BackCullsPositiveCross", kCullBack, 0, -1, 0, false, false },
                    CullCase { "BackCullsZeroArea", kCullBack, 2, 0, 0, false, false },
                    CullCase { "FrontCullsZeroArea", kCullFront, 2, 0, 0, false, false },
                    CullCase { "BothCullsEverything", kCullFront | kCullBack, 0, 1, 0, false, false },
                    CullCase { "OneNegativeWInverts", kCullBack, 0, 1, 1, false, false },
                    CullCase { "TwoNegativeWDoNot", kCullBack, 0, 1, 2, false, true },
                    CullCase { "ExtraModeSwapsFaces", kCullBack, 0, 1, 0, true, false },
                    CullCase { "ExtraModeSwapsFacesBack", kCullFront, 0, 1, 0, true, true }),
    [](const testing::TestParamInfo<CullCase>& info) { return std::string(info.param.name); });

// The first draw must be there before Flush is called: a batch holds at most 256 triangles, and
// the one left over waits for the flush.
TEST_F(TriangleTest, TheTwoHundredFiftySeventhTriangleStartsASecondBatch) {
    Draw(257);
    ASSERT_EQ(gfx.api.draws.size(), 1u);
    EXPECT_EQ(gfx.api.draws[0].NumTris, 256u);
    interpreter->Flush();
    ASSERT_EQ(gfx.api.draws.size(), 2u);
    EXPECT_EQ(gfx.api.draws[1].NumTris, 1u);
}

// Triangles already queued have to be drawn under the old depth mode, so the pending two go out
// before SetZmodeDecal is called. The third appears without a Flush here because Run sends what is
// left when the list ends.
TEST_F(TriangleTest, ADepthModeChangeBetweenTrianglesSplitsTheBatch) {
    DisplayList list;
    // Vertices are set directly; the list only draws and changes the mode.
    list.Op(0x05, Tri7(0, 1, 2))
        .Op(0x05, Tri7(0, 1, 2))
        .Op(0xE2, (20 << 8) | 1, 0xC00) // depth mode bits 10-11 = decal
        .Op(0x05, Tri7(0, 1, 2))
        .End(Yarro::UCODE_Y3DEX2);
    gfx.log.Clear();
    interpreter->Run(list.Data(), nullptr);
    ASSERT_EQ(gfx.api.draws.size(), 2u);
    EXPECT_EQ(gfx.api.draws[0].NumTris, 2u);
    EXPECT_EQ(gfx.api.draws[1].NumTris, 1u);
    EXPECT_THAT(gfx.log.Calls({ "DrawTriangles", "SetZmodeDecal" }),
                testing::ElementsAre(testing::StartsWith("DrawTriangles"), "SetZmodeDecal(true)",
                                     testing::StartsWith("DrawTriangles")));
}

// Three triangles with equal state share one batch, so each state call is counted once. The
// program is looked up once, created once, and then kept for the second and third triangle.
TEST_F(TriangleTest, EqualStateIsSentOnceAndTheProgramIsKeptPerCombiner) {
    interpreter->Qdp.OtherMode = 0x30 | kCoverageTimesAlpha; // depth compare and update, alpha
    interpreter->Qsp.GeometryMode = 1;
    Draw(3);
    interpreter->Flush();
    EXPECT_EQ(gfx.log.Count("SetDepthTestAndMask"), 1u);
    EXPECT_EQ(gfx.log.Count("SetUseAlpha"), 1u);
    EXPECT_EQ(gfx.log.Count("CreateAndLoadNewShader"), 1u);
    EXPECT_EQ(gfx.log.Count("LookupShader"), 1u);
    EXPECT_EQ(gfx.api.draws.size(), 1u);
    // Coverage times alpha on its own turns on both the alpha and the texture edge option.
    const uint64_t options = Yarro::SHADER_OPT_ALPHA | Yarro::SHADER_OPT_TEXTURE_EDGE | Yarro::kShaderNoCustomShader;
    EXPECT_THAT(gfx.log.Calls({ "CreateAndLoadNewShader" }),
                testing::ElementsAre(fmt::format("CreateAndLoadNewShader(0x10001000, 0x{:X})", options)));
    // The lookup asks for the same 64-bit pair: custom shader ids reach past bit 31.
    EXPECT_THAT(gfx.log.Calls({ "LookupShader" }),
                testing::ElementsAre(fmt::format("LookupShader(0x10001000, 0x{:X})", options)));
}

// One shader input without alpha gives 4 position floats and 3 colour floats, so 7 a vertex and 21
// for the triangle. The vertex alpha of 40 is left out.
TEST_F(TriangleTest, ShadeOnlyVertexIsPositionAndShadeColour) {
    gfx.api.shaderInputs = 1;
    const std::vector<float> buffer = DrawOne();
    const float r = 10 / 255.0f, g = 20 / 255.0f, b = 30 / 255.0f;
    EXPECT_THAT(buffer, testing::ElementsAre(0, 0, 0.25f, 1, r, g, b, 1, 0, 0.25f, 1, r, g, b, 0, 1, 0.25f, 1, r, g, b));
}

// Positions stay undivided by W. The flip negates y, and zero-to-one depth turns z into (z + w) /
// 2, here (0.25 + 2) / 2 = 1.125.
TEST_F(TriangleTest, FlippedFramebufferAndZeroToOneDepthChangePositions) {
    gfx.api.clip = { true, true };
    SetVertex(0, 0.5f, 0.5f, 2.0f);
    const std::vector<float> buffer = DrawOne();
    EXPECT_THAT(std::vector<float>(buffer.begin(), buffer.begin() + 4), testing::ElementsAre(0.5f, -0.5f, 1.125f, 2));
}

TEST_F(TriangleTest, AlphaFogAndGrayscaleAddTheirFloats) {
    gfx.api.shaderInputs = 1;
    auto& qdp = interpreter->Qdp;
    // With this fog source the shade alpha carries the fog factor. It therefore moves to the fog
    // group as 40 / 255, in place of the fog colour's own alpha of 99, and the shade input gets
    // alpha 1.
    qdp.OtherMode = kCoverageTimesAlpha | kFogShade;
    qdp.FogColor = { 255, 0, 51, 99 };
    qdp.GrayscaleEnabled = true;
    qdp.GrayscaleColor = { 0, 255, 0, 255 };
    const std::vector<float> buffer = DrawOne();
    ASSERT_EQ(buffer.size(), 3u * (4 + 4 + 4 + 4));
    // Fog colour with the vertex's fog factor; grayscale colour; shade with alpha 1 under fog.
    EXPECT_THAT(std::vector<float>(buffer.begin() + 4, buffer.begin() + 16),
                testing::ElementsAre(1, 0, 0.2f, 40 / 255.0f, 0, 1, 0, 1, 10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1));
}

// The two registers are mixed: red, green and blue come from BlendColor, but alpha comes from
// FogColor. 255 gives 1, where the blend colour's 7 would give about 0.03.
TEST_F(TriangleTest, FogFromTheBlendColourTakesTheFogAlpha) {
    gfx.api.shaderInputs = 0;
    auto& qdp = interpreter->Qdp;
    qdp.OtherMode = kFogBlend;
    qdp.FogColor = { 1, 2, 3, 255 };
    qdp.BlendColor = { 0, 255, 0, 7 };
    const std::vector<float> buffer = DrawOne();
    ASSERT_EQ(buffer.size(), 3u * 8);
    EXPECT_THAT(std::vector<float>(buffer.begin() + 4, buffer.begin() + 8), testing::ElementsAre(0, 1, 0, 1));
}

TEST_F(TriangleTest, ShaderInputsReadTheirRegisters) {
    // (PRIMITIVE - ENVIRONMENT) * ENV_ALPHA + SHADE; alpha (PRIMITIVE - ENVIRONMENT) * LOD fraction + SHADE.
    const CombineCycle cycle { kPrimitive, kEnvironment, 12, kShade, kPrimitive, kEnvironment, kCombined, kShade };
    auto& qdp = interpreter->Qdp;
    // A selector's meaning depends on its place. The eight values are a, b, c, d for colour and
    // then for alpha: 12 as the colour's c reads the environment alpha, and kCombined as the
    // alpha's c reads the LOD fraction.
    qdp.CombineMode = CombineMode(cycle, {});
    qdp.OtherMode = kCoverageTimesAlpha;
    qdp.PrimColor = { 255, 0, 0, 51 };
    qdp.EnvColor = { 0, 255, 0, 102 };
    gfx.api.shaderInputs = 4;
    const std::vector<float> buffer = DrawOne();
    ASSERT_EQ(buffer.size(), 3u * (4 + 4 * 4));
    // Inputs: 1 primitive, 2 environment, 3 environment alpha, 4 shade; alpha sources:
    // 1 primitive, 2 environment, 3 LOD fraction (255 unless L bit 16), 4 shade.
    EXPECT_THAT(std::vector<float>(buffer.begin() + 4, buffer.begin() + 20),
                testing::ElementsAre(1, 0, 0, 0.2f, 0, 1, 0, 0.4f, 0.4f, 0.4f, 0.4f, 1, 10 / 255.0f, 20 / 255.0f,
                                     30 / 255.0f, 40 / 255.0f));
}

TEST_F(TriangleTest, TheBufferIsDrawnBeforeItCouldOverflow) {
    // Seven inputs with alpha, fog and grayscale: 40 floats a vertex, 120 a triangle, so
    // 204 triangles fill the 24576 floats long before the 256-triangle limit.
    gfx.api.shaderInputs = 7;
    auto& qdp = interpreter->Qdp;
    qdp.OtherMode = kCoverageTimesAlpha | kFogShade;
    qdp.GrayscaleEnabled = true;
    // 204 triangles take 24480 floats, and one more would need 24600, past the limit. The draw has
    // to happen before that triangle is written, which leaves 256 - 204 = 52 for the flush.
    Draw(256);
    interpreter->Flush();
    ASSERT_EQ(gfx.api.draws.size(), 2u);
    EXPECT_EQ(gfx.api.draws[0].NumTris, 204u);
    EXPECT_EQ(gfx.api.draws[0].Buffer.size(), 204u * 120);
    EXPECT_EQ(gfx.api.draws[1].NumTris, 52u);
    EXPECT_LE(gfx.api.draws[0].Buffer.size(), Yarro::Interpreter::kTriangleBufferFloats);
}

TEST_F(TriangleTest, FlushSendsThePrimitiveDepthFirst) {
    interpreter->Qdp.PrimDepth = 32767;
    Draw();
    // Cleared after queuing, because queuing the triangle makes state calls of its own that would
    // show up in the exact list below.
    gfx.log.Clear();
    interpreter->Flush();
    // A second flush with nothing pending must send neither the depth nor a draw. The depth of
    // 32767 is the top of its range and arrives as 1.
    interpreter->Flush();
    EXPECT_THAT(gfx.log.Calls(), testing::ElementsAre("SetPrimitiveDepthParameter(1)", "DrawTriangles(21, 1)"));
}

TEST_F(TriangleTest, IndicesPastTheLoadedVerticesAreRejected) {
    // Has to exist before Run so that it catches the message logged while the list is read.
    LogCapture logs;
    DisplayList list;
    list.Op(0x26, 200, (1 << 16) | 2).End(Yarro::UCODE_Y3DEX2); // G_TRI1_VRK with index 200
    interpreter->Run(list.Data(), nullptr);
    EXPECT_TRUE(gfx.api.draws.empty());
    EXPECT_TRUE(logs.Contains("names a vertex past"));
}

// Triangle layouts: each command draws vertices 0-2 through its own index encoding.
struct LayoutCase {
    const char* name;
    int32_t ucode;
    uint64_t w0;
    uint64_t w1;
    size_t triangles;
};

class TriangleLayoutTest : public TriangleTest, public testing::WithParamInterface<LayoutCase> {};

// The expected floats assume 7 a vertex, so b[0], b[7] and b[14] start the three vertices of the
// first triangle. Their x and y must be those of vertices 0, 1 and 2 in that order.
TEST_P(TriangleLayoutTest, IndicesComeFromTheDialectsPlaces) {
    const LayoutCase& c = GetParam();
    // Every vertex has its own position, so the drawn positions name the indices used.
    for (int i = 3; i < Yarro::kLoadedVertexCount; i++) {
        SetVertex(i, 1, static_cast<float>(i));
    }
    DisplayList list;
    list.Raw(c.w0, c.w1).End(c.ucode);
    // The list's end command and the interpreter must use the same dialect, since opcodes differ
    // between dialects.
    Yarro::gfx_set_ucode(c.ucode);
    interpreter->Run(list.Data(), nullptr);
    EXPECT_EQ(Drawn(), c.triangles);
    ASSERT_FALSE(gfx.api.draws.empty());
    const std::vector<float>& b = gfx.api.draws[0].Buffer;
    ASSERT_GE(b.size(), 21u);
    EXPECT_THAT((std::vector<float> { b[0], b[1], b[7], b[8], b[14], b[15] }), testing::ElementsAre(0, 0, 1, 0, 0, 1));
}

// Indices are scaled differently by dialect. Y3D stores them times ten, so bytes 0, 10 and 20 name
// vertices 0, 1 and 2. The Y3DEX quad keeps its fourth index doubled in the top byte of w1: 3
// shifted by 25 puts 6 there.
INSTANTIATE_TEST_SUITE_P(
    Dialects, TriangleLayoutTest,
    testing::Values(LayoutCase { "Y3dTimesTen", Yarro::UCODE_Y3D, 0xBFull << 24, 0 << 16 | 10 << 8 | 20, 1 },
                    LayoutCase { "Y3dex", Yarro::UCODE_Y3DEX, 0xBFull << 24, Tri7(0, 1, 2), 1 },
                    LayoutCase { "Y3dex2", Yarro::UCODE_Y3DEX2, 0x05ull << 24 | Tri7(0, 1, 2), 0, 1 },
                    LayoutCase { "Wide", Yarro::UCODE_Y3DEX2, 0x49ull << 24 | Tri7(0, 1, 2), 0, 1 },
                    LayoutCase { "Vrk", Yarro::UCODE_Y3DEX2, 0x26ull << 24 | 0, 1 << 16 | 2, 1 },
                    LayoutCase { "Tri2", Yarro::UCODE_Y3DEX2, 0x06ull << 24 | Tri7(0, 1, 2), Tri7(1, 3, 2), 2 },
                    LayoutCase { "Tri2Y3d", Yarro::UCODE_Y3D, 0xB1ull << 24 | Tri7(0, 1, 2), Tri7(1, 3, 2), 2 },
                    LayoutCase { "QuadY3dex2", Yarro::UCODE_Y3DEX2, 0x07ull << 24 | Tri7(0, 1, 2), Tri7(1, 3, 2), 2 },
                    LayoutCase { "QuadY3dex", Yarro::UCODE_Y3DEX, 0xB5ull << 24, 3ull << 25 | Tri7(0, 1, 2), 2 }),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

struct OtherModeCase {
    const char* name;
    int32_t ucode;
    uint64_t w0;
    uint64_t w1;
    uint64_t before;
    uint64_t after;
};

class OtherModeTest : public TriangleTest, public testing::WithParamInterface<OtherModeCase> {};

// OtherMode holds H in its upper 32 bits and L in its lower 32. A command may change only its own
// field, so the before values set bits that must survive or be cleared: Y3dLow starts from all
// ones and ends with just bit 10 cleared.
TEST_P(OtherModeTest, ReplacesItsField) {
    const OtherModeCase& c = GetParam();
    interpreter->Qdp.OtherMode = c.before;
    DisplayList list;
    list.Raw(c.w0, c.w1).End(c.ucode);
    Yarro::gfx_set_ucode(c.ucode);
    interpreter->Run(list.Data(), nullptr);
    EXPECT_EQ(interpreter->Qdp.OtherMode, c.after) << std::hex << interpreter->Qdp.OtherMode;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OtherModeTest,
    testing::Values(
        // Bits 10-11 of L.
        OtherModeCase { "Y3dLow", Yarro::UCODE_Y3D, 0xB9ull << 24 | 10 << 8 | 2, 0x800, 0xFFFFFFFFFFFFFFFF,
                        0xFFFFFFFFFFFFFBFF },
        // Bits 20-21 of H (cycle type).
        OtherModeCase { "Y3dHigh", Yarro::UCODE_Y3D, 0xBAull << 24 | 20 << 8 | 2, 0x100000, 0, 0x0010000000000000 },
        // Length N + 1 = 2 at 31 - S - N = 10.
        OtherModeCase { "Y3dex2Low", Yarro::UCODE_Y3DEX2, 0xE2ull << 24 | 20 << 8 | 1, 0xC00, 0x1, 0xC01 },
        // Length 2 at 63 - S - N - 32 = 20 of H.
        OtherModeCase { "Y3dex2High", Yarro::UCODE_Y3DEX2, 0xE3ull << 24 | 10 << 8 | 1, 0x100000,
                        0x0030000000000000, 0x0010000000000000 },
        OtherModeCase { "WholeMode", Yarro::UCODE_Y3DEX2, 0xEFull << 24 | 0xABCDEF, 0x12345678, 0,
                        0x00ABCDEF12345678 }),
    [](const testing::TestParamInfo<OtherModeCase>& info) { return std::string(info.param.name); });

TEST_F(TriangleTest, PrimitiveDepthKeepsFifteenBits) {
    DisplayList list;
    // The depth is the upper half of w1 without its top bit, so 0xFFFF becomes 0x7FFF and the
    // lower half, 0x1234, is ignored.
    list.Op(0xEE, 0, 0xFFFF1234).End(Yarro::UCODE_Y3DEX2);
    interpreter->Run(list.Data(), nullptr);
    EXPECT_EQ(interpreter->Qdp.PrimDepth, 0x7FFF);
}

// Texture units, with the texture state written as the texture stage would leave it.
class TextureUnitTest : public TriangleTest {
  protected:
    // Runs after the base constructor and replaces its shade-only combiner. With no shader inputs
    // and one texture, a vertex is 4 position floats and 2 texture coordinates, 6 in all.
    TextureUnitTest() {
        // TEXEL0 alone in colour and alpha.
        interpreter->Qdp.CombineMode =
            CombineMode({ kZeroAB, kZeroAB, kZeroC, kTexel0, kSeven, kSeven, kSeven, kTexel0 }, {});
        gfx.api.shaderInputs = 0;
        gfx.api.shaderTextures[0] = true;
        for (int i = 0; i < 3; i++) {
            // Texture coordinates have five fraction bits, so 32 units make one texel.
            interpreter->Qsp.Vertices[i].u = 32.0f * 8; // texel 8
            interpreter->Qsp.Vertices[i].v = 32.0f * 4; // texel 4
        }
        // A 32 by 16 16-bit texture loaded into slot 0, tile 0 covering it.
        auto& slot = interpreter->Qdp.TmemSlots[0];
        // Sizes are in bytes: 32 x 16 texels of 2 bytes make 1024, with 64 to a line. Coordinates
        // are normalised by the size these give, so they must agree with the tile.
        slot.UnscaledSize = slot.Size = 32 * 16 * 2;
        slot.LineSize = slot.ImageLineSize = 64;
        SetTile(0, 32, 16);
    }

    // Resets the whole tile first, so a slot, clamp, shift or origin has to be set after this
    // call, through the returned reference. The lower right corner is inclusive and in quarter
    // texels: a width of 32 gives (32 - 1) * 4 = 124.
    Yarro::TileDescriptor& SetTile(int index, int width, int height) {
        auto& tile = interpreter->Qdp.Tiles[index];
        tile = {};
        tile.Size = Yarro::G_IM_SIZ_16b;
        tile.LineSize = static_cast<uint32_t>(width) * 2;
        tile.Lrs = static_cast<float>((width - 1) * 4);
        tile.Lrt = static_cast<float>((height - 1) * 4);
        return tile;
    }

    // TEXEL0 x SHADE, then COMBINED x PRIMITIVE: two cycles whose program samples both
    // units.
    void TwoCyclesReadingTexel0Once() {
        interpreter->Qdp.CombineMode =
            CombineMode({ kTexel0, kZeroAB, kShade, kSeven, kTexel0, kSeven, kShade, kSeven },
                        { kCombined, kZeroAB, kPrimitive, kSeven, kCombined, kSeven, kPrimitive, kSeven });
        // Assigns the whole mode word, which also leaves the filter at point sampling.
        interpreter->Qdp.OtherMode = uint64_t { Yarro::kCycleTypeTwoCycles } << Yarro::kOtherModeCycleTypeShift;
        gfx.api.shaderTextures[1] = true;
    }

    // Stands in as the bound texture when a test points CurrentTexture at it. The interpreter
    // notes in it the clamp modes last given to the sampler.
    Yarro::CachedTexture entry {};
};

TEST_F(TextureUnitTest, CoordinatesAreNormalisedByTheTextureSize) {
    const std::vector<float> buffer = DrawOne();
    ASSERT_EQ(buffer.size(), 3u * 6);
    // Point sampling: no half-texel offset.
    EXPECT_FLOAT_EQ(buffer[4], 8.0f / 32);
    EXPECT_FLOAT_EQ(buffer[5], 4.0f / 16);
}

// Half a texel is added under linear filtering: texel 8 becomes 8.5 / 32. The last argument of
// GfxSpTri1 marks a rectangle, which gets no offset. Both triangles share one draw, so the second
// starts at float 3 * 6 = 18.
TEST_F(TextureUnitTest, LinearFilteringOffsetsByHalfATexelButNotForRectangles) {
    interpreter->Qdp.OtherMode = uint64_t { 2 } << Yarro::kOtherModeTextureFilterShift;
    interpreter->GfxSpTri1(0, 1, 2, false);
    interpreter->GfxSpTri1(0, 1, 2, true);
    interpreter->Flush();
    const std::vector<float>& buffer = gfx.api.draws.at(0).Buffer;
    EXPECT_FLOAT_EQ(buffer[4], 8.5f / 32);
    EXPECT_FLOAT_EQ(buffer[5], 4.5f / 16);
    EXPECT_FLOAT_EQ(buffer[18 + 4], 8.0f / 32);
}

// The shift is applied before the origin is subtracted: s goes 8, 4, then 4 - 2 = 2 texels. The
// other order would give 3.
TEST_F(TextureUnitTest, TileShiftAndOriginMoveCoordinates) {
    auto& tile = interpreter->Qdp.Tiles[0];
    tile.ShiftS = 1;  // halves s
    tile.ShiftT = 15; // doubles t
    tile.Uls = 8;     // two texels
    tile.Lrs += 8;    // the tile keeps its width
    const std::vector<float> buffer = DrawOne();
    EXPECT_FLOAT_EQ(buffer[4], (4.0f - 2.0f) / 32);
    EXPECT_FLOAT_EQ(buffer[5], 8.0f / 16);
}

// The vertex stays at 6 floats, as the sampler's own clamp gives the right edge when tile and
// texture have the same size.
TEST_F(TextureUnitTest, ATextureOfTheTilesSizeUsesTheSamplersClamp) {
    interpreter->CurrentTexture[0] = &entry;
    auto& tile = interpreter->Qdp.Tiles[0];
    tile.ClampS = tile.ClampT = Yarro::G_TX_CLAMP;
    const std::vector<float> buffer = DrawOne();
    EXPECT_EQ(buffer.size(), 3u * 6);
    EXPECT_THAT(gfx.log.Calls({ "SetSamplerParameters", "LookupShader" }),
                testing::Contains("SetSamplerParameters(0, false, 2, 2)"));
    EXPECT_EQ(entry.SamplerClampS, Yarro::G_TX_CLAMP);
}

TEST_F(TextureUnitTest, AClampedSmallerTileIsClampedInTheShader) {
    interpreter->CurrentTexture[0] = &entry;
    auto& tile = SetTile(0, 32, 16);
    tile.ClampS = Yarro::G_TX_CLAMP;
    tile.Lrs = 19 * 4; // a 20-texel tile inside the 32-texel texture: 640 / 512 = 1.25 of the tile is a near match
    tile.Lrt = 15 * 4;
    tile.ClampT = Yarro::G_TX_CLAMP | Yarro::G_TX_MIRROR;
    const std::vector<float> buffer = DrawOne();
    // The near match clamps the texture to the tile; t is mirrored, so the shader clamps it.
    ASSERT_EQ(buffer.size(), 3u * 7);
    // Divided by the tile's 20 texels and not the texture's 32, since the texture is now treated
    // as ending where the tile does.
    EXPECT_FLOAT_EQ(buffer[4], 8.0f / 20);
    // The seventh float is the clamp limit for t, the centre of the last of 16 rows: 15.5 / 16.
    // Only t has one, as s is clamped by the sampler, and the sampler is left with just the mirror
    // for t.
    EXPECT_FLOAT_EQ(buffer[6], (16 - 0.5f) / 16);
    EXPECT_THAT(gfx.log.Calls({ "CreateAndLoadNewShader" }),
                testing::ElementsAre(testing::EndsWith(fmt::format("0x{:X})", Yarro::kShaderNoCustomShader |
                                                                                   Yarro::SHADER_OPT_TEXEL0_CLAMP_T))));
    EXPECT_THAT(gfx.log.Calls({ "SetSamplerParameters" }), testing::Contains("SetSamplerParameters(0, false, 2, 1)"));
}

TEST_F(TextureUnitTest, FromTile2BothUnitsSampleTheTextureTile) {
    // Two cycles: TEXEL0 then TEXEL1 of the result, so both units are sampled.
    interpreter->Qdp.CombineMode =
        CombineMode({ kZeroAB, kZeroAB, kZeroC, kTexel0, kSeven, kSeven, kSeven, kTexel0 },
                    { kTexel0, kCombined, kTexel1, kCombined, kSeven, kSeven, kSeven, kCombined });
    interpreter->Qdp.OtherMode = uint64_t { Yarro::kCycleTypeTwoCycles } << Yarro::kOtherModeCycleTypeShift;
    gfx.api.shaderTextures[1] = true;
    interpreter->Qdp.TextureTile = 3;
    auto& tile = SetTile(3, 32, 16);
    tile.Uls = 16; // four texels in, the tile as wide as before
    tile.Lrs += 16;
    // Puts tile 4's origin 100 texels in, so unit 1 would give a very different coordinate if it
    // read the tile after TextureTile. Reading tile 3 gives (8 - 4) / 32 for both units.
    interpreter->Qdp.Tiles[4].Uls = 400;
    const std::vector<float> buffer = DrawOne();
    ASSERT_EQ(buffer.size(), 3u * 8);
    EXPECT_FLOAT_EQ(buffer[4], 4.0f / 32);
    EXPECT_FLOAT_EQ(buffer[6], 4.0f / 32);
}

TEST_F(TextureUnitTest, TwoCyclesReadingOneTexelPrepareBothUnitsTheProgramSamples) {
    // The program of two cycles samples both units, so unit 1's coordinates are
    // normalised by its own texture.
    TwoCyclesReadingTexel0Once();
    // A 16 by 8 texture in slot 1 under tile 1.
    auto& slot = interpreter->Qdp.TmemSlots[1];
    slot.UnscaledSize = slot.Size = 16 * 8 * 2;
    slot.LineSize = slot.ImageLineSize = 32;
    // Tile 1 must point at slot 1 for its size to count. With unit 0's 32 by 16 texture both
    // coordinates would be 0.25 instead of 0.5.
    SetTile(1, 16, 8).Slot = 1;
    const std::vector<float> buffer = DrawOne();
    ASSERT_EQ(buffer.size(), 3u * 8);
    EXPECT_FLOAT_EQ(buffer[4], 8.0f / 32);
    EXPECT_FLOAT_EQ(buffer[6], 8.0f / 16);
    EXPECT_FLOAT_EQ(buffer[7], 4.0f / 8);
}

// An empty slot has no size to divide by, so a plain division would put infinity or NaN into the
// vertex buffer.
TEST_F(TextureUnitTest, AUnitWithoutAnImageGivesFiniteCoordinates) {
    TwoCyclesReadingTexel0Once();
    // Tile 1 reads the empty slot 1.
    SetTile(1, 16, 8).Slot = 1;
    const std::vector<float> buffer = DrawOne();
    ASSERT_EQ(buffer.size(), 3u * 8);
    for (const float value : buffer) {
        EXPECT_TRUE(std::isfinite(value));
    }
}

TEST_F(TextureUnitTest, AChangedClampBetweenBatchedTrianglesDrawsThemWithTheirOwnProgram) {
    // Queued without a flush, so the clamp change below meets a pending triangle.
    Draw();
    // The texture stage changed the tile without asking for a new import.
    auto& tile = interpreter->Qdp.Tiles[0];
    tile.ClampS = Yarro::G_TX_CLAMP | Yarro::G_TX_MIRROR;
    // The mirrored clamp adds a limit for s, making 7 floats a vertex instead of 6. One draw
    // cannot hold both layouts, so the pending triangle must go out first with the program it was
    // built for.
    Draw();
    interpreter->Flush();
    ASSERT_EQ(gfx.api.draws.size(), 2u);
    EXPECT_EQ(gfx.api.draws[0].Buffer.size(), 3u * 6);
    EXPECT_EQ(gfx.api.draws[1].Buffer.size(), 3u * 7);
}

} // namespace

}  // namespace triangle_test
} // namespace qztest
