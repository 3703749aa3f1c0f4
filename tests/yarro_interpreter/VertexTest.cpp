// The vertex stage: matrices and their stack, the vertex transform with hand-computed
// positions, clip flags, texture coordinates, lighting, texture-coordinate generation
// and fog, and the operand layouts of the vertex-stage commands.
#include "InterpreterFixture.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <limits>

namespace qztest {
namespace vertex_test {

namespace {

// Y3DEX2 matrix parameter bits.
constexpr uint8_t kProjection = 0x04;
// kLoad replaces the target matrix; without it GfxSpMatrix multiplies the new matrix into the one
// already there.
constexpr uint8_t kLoad = 0x02;
constexpr uint8_t kPush = 0x01;

// The offset sits in elements 12 to 14 because points are row vectors multiplied from the left: x'
// = x * m[0] + y * m[4] + z * m[8] + m[12].
Mtx Translation(float x, float y, float z) {
    Mtx m = IdentityMatrix();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// The colour bytes double as the vertex normal when lighting is on, so tests pass negative
// components as int8 values cast to uint8_t. The fourth byte is alpha in both uses.
Vtx Vertex(float x, float y, float z, uint8_t c0 = 0, uint8_t c1 = 0, uint8_t c2 = 0, uint8_t c3 = 0) {
    Vtx v {};
    v.pos[0] = x;
    v.pos[1] = y;
    v.pos[2] = z;
    v.colour[0] = c0;
    v.colour[1] = c1;
    v.colour[2] = c2;
    v.colour[3] = c3;
    return v;
}

// Fields not set here stay zero, the attenuation terms among them. A test that wants a point light
// has to give the record a non-zero ConstantAttenuation and a position itself.
Yarro::LightRecord Light(uint8_t r, uint8_t g, uint8_t b, int8_t dx = 0, int8_t dy = 0, int8_t dz = 0) {
    Yarro::LightRecord light {};
    light.Colour[0] = r;
    light.Colour[1] = g;
    light.Colour[2] = b;
    light.Dir[0] = dx;
    light.Dir[1] = dy;
    light.Dir[2] = dz;
    return light;
}

// Starts each test with identity projection and modelview matrices, so that a loaded position
// comes out as its own clip position with W = 1 until a test loads something else.
class VertexTest : public InterpreterTest {
  protected:
    VertexTest() {
        Open();
        interpreter->ResetFrameState();
        const Mtx identity = IdentityMatrix();
        interpreter->GfxSpMatrix(kProjection | kLoad, &identity);
        interpreter->GfxSpMatrix(kLoad, &identity);
    }

    // Returns a reference into the interpreter's vertex cache, not a copy. A later load to the
    // same index overwrites what the reference shows, so check a result before loading again or
    // use another index.
    const Yarro::LoadedVertex& Load(const Vtx& v, size_t index = 0) {
        interpreter->GfxSpVertex(1, index, &v);
        return interpreter->Qsp.Vertices[index];
    }

    Yarro::QspState& qsp() { return interpreter->Qsp; }
};

TEST_F(VertexTest, PositionsAreMultipliedByModelviewThenProjection) {
    Mtx modelview = Translation(1, 2, 3);
    // Scale 2 on the diagonal together with the translation gives eye = 2 * position + (1, 2, 3).
    // Applying the two matrices in the other order would give different clip coordinates.
    modelview.m[0] = modelview.m[5] = modelview.m[10] = 2.0f;
    Mtx projection = IdentityMatrix();
    projection.m[11] = 1.0f;  // W = z
    projection.m[14] = -1.0f; // Z = z - 1
    projection.m[15] = 0.0f;
    interpreter->GfxSpMatrix(kProjection | kLoad, &projection);
    interpreter->GfxSpMatrix(kLoad, &modelview);

    const auto& o = Load(Vertex(1, 1, 1));
    // Eye (3, 4, 5): clip (3, 4, 4, 5).
    EXPECT_FLOAT_EQ(o.x, 3.0f);
    EXPECT_FLOAT_EQ(o.y, 4.0f);
    EXPECT_FLOAT_EQ(o.z, 4.0f);
    EXPECT_FLOAT_EQ(o.w, 5.0f);
    EXPECT_EQ(o.ClipFlags, 0);

    // Eye is (2 * -10 + 1, 2, 3) = (-19, 2, 3), hence W = 3 and Z = 2. Only X leaves the range -3
    // to 3. Index 1 keeps the first result intact.
    const auto& left = Load(Vertex(-10, 0, 0), 1);
    EXPECT_FLOAT_EQ(left.x, -19.0f);
    EXPECT_FLOAT_EQ(left.w, 3.0f);
    EXPECT_EQ(left.ClipFlags, Yarro::kClipNegativeX);
}

TEST_F(VertexTest, ClipFlagsUseStrictComparisons) {
    struct Case {
        float x, y, z;
        uint8_t flags;
    };
    // W is 1 for each case, so a coordinate of exactly 1 or -1 is still inside. Z = -5 expects no
    // flag: a position in front of the near side is not marked.
    const Case cases[] = {
        { 1, 0, 0, 0 },
        { 1.5f, 0, 0, Yarro::kClipPositiveX },
        { -1.5f, 0, 0, Yarro::kClipNegativeX },
        { 0, 2, 0, Yarro::kClipPositiveY },
        { 0, -1, 0, 0 },
        { 0, -2, 0, Yarro::kClipNegativeY },
        { 0, 0, 2, Yarro::kClipFar },
        { 0, 0, -5, 0 },
        { 3, 3, 3, Yarro::kClipPositiveX | Yarro::kClipPositiveY | Yarro::kClipFar },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(Vertex(c.x, c.y, c.z)).ClipFlags, c.flags) << c.x << " " << c.y << " " << c.z;
    }
}

TEST_F(VertexTest, WideGamePicturesNarrowXUnlessAFramebufferOptsOut) {
    // 1280 x 480 has an aspect of 8/3, twice the 4/3 that the picture is made for, so X is
    // multiplied by 0.5 and 0.8 becomes 0.4.
    interpreter->CurDimensions.Width = 1280;
    interpreter->CurDimensions.Height = 480;
    EXPECT_FLOAT_EQ(Load(Vertex(0.8f, 0, 0)).x, 0.4f);

    // The last two arguments decide the narrowing: X is scaled just for the combination true,
    // false. A fixed-size framebuffer and one that opts out of the aspect correction both keep
    // 0.8.
    const int fixed = interpreter->CreateFrameBuffer(64, 64, 320, 240, false, false);
    const int noAspect = interpreter->CreateFrameBuffer(64, 64, 320, 240, true, true);
    const int resizing = interpreter->CreateFrameBuffer(64, 64, 320, 240, true, false);
    interpreter->SetFramebuffer(fixed);
    EXPECT_FLOAT_EQ(Load(Vertex(0.8f, 0, 0)).x, 0.8f);
    interpreter->SetFramebuffer(noAspect);
    EXPECT_FLOAT_EQ(Load(Vertex(0.8f, 0, 0)).x, 0.8f);
    interpreter->SetFramebuffer(resizing);
    EXPECT_FLOAT_EQ(Load(Vertex(0.8f, 0, 0)).x, 0.4f);
    // The narrowed X decides the clip flags.
    EXPECT_EQ(Load(Vertex(1.5f, 0, 0)).ClipFlags, 0);
}

TEST_F(VertexTest, TextureCoordinatesAreScaledAndKeptAsSigned16Bit) {
    DisplayList list;
    // The scales are 16-bit fractions of 65536, S in the upper half and T in the lower. 0x8000 is
    // one half and 0xFFFF is just below one.
    list.Op(op::kY3dex2Texture, 0, (0x8000u << 16) | 0xFFFF).End(4);
    RunFrame(list);
    Vtx v = Vertex(0, 0, 0);
    v.texCoord[0] = 64;
    v.texCoord[1] = -32;
    const auto& o = Load(v);
    // S is 64 * 0x8000 / 65536 = 32. T is -32 * 0xFFFF / 65536 = -31.9995, which goes down to -32;
    // rounding toward zero would give -31.
    EXPECT_EQ(o.u, 32.0f);
    EXPECT_EQ(o.v, -32.0f);
}

TEST_F(VertexTest, DirectionalLightsAddToTheAmbientColour) {
    qsp().GeometryMode = Yarro::kGeometryLighting;
    // With the reset light count of 2, entry 0 is the directional light and entry 1, the last one
    // counted, is the ambient colour.
    qsp().Lights[0] = Light(200, 100, 50, 0, 0, 127);
    qsp().Lights[1] = Light(10, 20, 30);

    // Red is 200 * 64 / 127 + 10 = 110.8, and the fraction is cut off to give 110. Alpha does not
    // take part in lighting and comes straight from the vertex.
    const auto& lit = Load(Vertex(0, 0, 0, 0, 0, 64, 77));
    // Intensity 64 / 127.
    EXPECT_EQ(lit.r, 110);
    EXPECT_EQ(lit.g, 70);
    EXPECT_EQ(lit.b, 55);
    EXPECT_EQ(lit.a, 77);

    // The normal points away from the light, so the dot product is negative and must add nothing.
    // Without that limit the light would darken the ambient colour.
    const auto& away = Load(Vertex(0, 0, 0, 0, 0, static_cast<uint8_t>(-64)));
    EXPECT_EQ(away.r, 10);
    EXPECT_EQ(away.g, 20);
    EXPECT_EQ(away.b, 30);

    // Full intensity gives sums of 300 in each channel, which have to stop at 255 instead of
    // wrapping around in 8 bits. Colours are read at each load, so this change needs no
    // LightsChanged.
    qsp().Lights[1] = Light(100, 200, 250);
    const auto& bright = Load(Vertex(0, 0, 0, 0, 0, 127));
    EXPECT_EQ(bright.r, 255);
    EXPECT_EQ(bright.g, 255);
    EXPECT_EQ(bright.b, 255);
}

TEST_F(VertexTest, LightDirectionsFollowTheModelviewOnlyWhenItChanges) {
    qsp().GeometryMode = Yarro::kGeometryLighting;
    qsp().Lights[0] = Light(100, 100, 100, 127, 0, 0);
    qsp().Lights[1] = Light(0, 0, 0);
    // A quarter turn about z carries the light's x direction onto the vertex normal's y.
    Mtx turn {};
    // As row vectors are used, this matrix sends (x, y) to (-y, x).
    turn.m[1] = 1.0f;
    turn.m[4] = -1.0f;
    turn.m[10] = 1.0f;
    turn.m[15] = 1.0f;
    interpreter->GfxSpMatrix(kLoad, &turn);
    // The light is taken into model space with the transposed matrix: (1, 0, 0) becomes (m[0],
    // m[4], m[8]) = (0, -1, 0), which meets the normal (0, -127, 0) head on and gives the full
    // 100. The untransposed matrix would give (0, 1, 0) and a red of 0.
    EXPECT_EQ(Load(Vertex(0, 0, 0, 0, static_cast<uint8_t>(-127), 0)).r, 100);
    // Loading a lit vertex works out the directions and clears the flag, so later loads reuse
    // them.
    EXPECT_FALSE(qsp().LightsChanged);

    // A light moved without a modelview change keeps its old transformed direction.
    qsp().Lights[0] = Light(100, 100, 100, 0, 0, 127);
    // The new direction along z is at right angles to this normal and would give 0. The 100 shows
    // that the stored direction is still in use.
    EXPECT_EQ(Load(Vertex(0, 0, 0, 0, static_cast<uint8_t>(-127), 0)).r, 100);
}

TEST_F(VertexTest, PointLightsFadeWithDistance) {
    qsp().GeometryMode = Yarro::kGeometryLighting | Yarro::kGeometryPositionalLighting;
    Yarro::LightRecord point = Light(200, 100, 50);
    // A non-zero constant term is what makes the record a point light while positional lighting is
    // on.
    point.ConstantAttenuation = 1;
    point.Pos[0] = 0;
    point.Pos[1] = 0;
    point.Pos[2] = 64;
    qsp().Lights[0] = point;
    qsp().Lights[1] = Light(10, 20, 30);

    // dist2 = 2 x 64 x 64, l = (0, 0, 1/32), dot = 16 / 32: no attenuation terms give 0.5.
    const auto& plain = Load(Vertex(0, 0, 0, 0, 0, 16));
    EXPECT_EQ(plain.r, 110);
    EXPECT_EQ(plain.g, 70);
    EXPECT_EQ(plain.b, 55);

    // d = floor(sqrt(8192)) = 90; 0.5 / (1 + 2 x 2 x 90 / 65535).
    qsp().Lights[0].LinearAttenuation = 2;
    // The factor is 0.5 / 1.0055 = 0.4973, so red is 99.45 + 10, cut to 109. Each channel loses
    // one step against the unattenuated result.
    const auto& linear = Load(Vertex(0, 0, 0, 0, 0, 16));
    EXPECT_EQ(linear.r, 109);
    EXPECT_EQ(linear.g, 69);
    EXPECT_EQ(linear.b, 54);

    // The dot product is limited to 1.
    qsp().Lights[0].LinearAttenuation = 0;
    // The dot product would be 127 / 32 = 3.97. Limited to 1 it gives 200 + 10 = 210, where the
    // raw value would saturate at 255.
    EXPECT_EQ(Load(Vertex(0, 0, 0, 0, 0, 127)).r, 210);

    // Without positional lighting the same record is a directional light along (0, 0, 0).
    qsp().GeometryMode = Yarro::kGeometryLighting;
    // The mode change does not touch the modelview, so the flag is raised by hand to have the
    // direction worked out from this record. A zero direction contributes nothing and leaves the
    // ambient 10.
    qsp().LightsChanged = true;
    EXPECT_EQ(Load(Vertex(0, 0, 0, 0, 0, 16)).r, 10);
}

TEST_F(VertexTest, TextureCoordinatesAreGeneratedFromTheNormal) {
    DisplayList list;
    list.Op(op::kY3dex2Texture, 0, (0x1000u << 16) | 0x1000).End(4);
    RunFrame(list);
    qsp().Lights[0] = Light(0, 0, 0);
    qsp().Lights[1] = Light(0, 0, 0);
    Vtx v = Vertex(0, 0, 0, 0, 127, 0);
    v.texCoord[0] = 320;

    qsp().GeometryMode = Yarro::kGeometryTextureGen;
    // The vertex's own coordinate is used: 320 * 0x1000 / 65536 = 20.
    EXPECT_EQ(Load(v).u, 20.0f) << "without lighting nothing is generated";

    qsp().GeometryMode = Yarro::kGeometryLighting | Yarro::kGeometryTextureGen;
    // No look-at is loaded, so the reset ones apply. The normal lies along the one for U and
    // across the one for V: 4096 * (1 + 1) / 4 = 2048 and 4096 * (0 + 1) / 4 = 1024.
    const auto& projected = Load(v);
    EXPECT_EQ(projected.u, 2048.0f);
    EXPECT_EQ(projected.v, 1024.0f);

    // The linear mapping agrees with the plain one at dot products of 0 and 1, so the same numbers
    // are expected. The tolerance of 1 allows for floating-point rounding before the result is cut
    // to an integer.
    qsp().GeometryMode |= Yarro::kGeometryTextureGenLinear;
    const auto& linear = Load(v);
    EXPECT_NEAR(linear.u, 2048.0f, 1.0f);
    EXPECT_NEAR(linear.v, 1024.0f, 1.0f);
}

TEST_F(VertexTest, FogReplacesAlphaWithTheFogFactor) {
    DisplayList list;
    list.Op(op::kY3dex2MoveWord, 8 << 16, 0x0100FF80).End(4); // multiplier 256, offset -128
    RunFrame(list);
    qsp().GeometryMode = Yarro::kGeometryFog;
    struct Case {
        float z;
        uint8_t alpha;
    };
    // Alpha is Z / W * 256 - 128, limited to 0 to 255. With W = 1, 0.75 gives 192 - 128 = 64, 2.0
    // gives 384 and is cut to 255, and 0.25 gives -64 and is raised to 0.
    for (const Case& c : { Case { 0.5f, 0 }, Case { 0.75f, 64 }, Case { 2.0f, 255 }, Case { 0.25f, 0 } }) {
        EXPECT_EQ(Load(Vertex(0, 0, c.z, 0, 0, 0, 99)).a, c.alpha) << c.z;
    }

    Mtx flat = IdentityMatrix();
    // Element 15 is the sole source of W in an identity projection, so clearing it makes W zero
    // for any finite position. Then 0.003 / 0.001 * 256 - 128 = 640, limited to 255.
    flat.m[15] = 0.0f;
    interpreter->GfxSpMatrix(kProjection | kLoad, &flat);
    EXPECT_EQ(Load(Vertex(0, 0, 0.003f)).a, 255) << "W = 0 counts as 0.001";
    flat.m[15] = -1.0f;
    interpreter->GfxSpMatrix(kProjection | kLoad, &flat);
    // The plain quotient 0.01 / -1 would give a negative factor and thus alpha 0, so 255 can come
    // just from the substituted value.
    EXPECT_EQ(Load(Vertex(0, 0, 0.01f)).a, 255) << "a negative 1 / W counts as 32767";

    // NaN times zero is NaN, so the bad Z spreads to the other clip coordinates and to W.
    // Converting NaN to an integer is undefined in C++, so the factor needs a defined result, here
    // 0.
    EXPECT_EQ(Load(Vertex(0, 0, std::numeric_limits<float>::quiet_NaN())).a, 0) << "a position that is no number";

    qsp().GeometryMode = 0;
    EXPECT_EQ(Load(Vertex(0, 0, 0.5f, 0, 0, 0, 99)).a, 99);
}

TEST_F(VertexTest, TenPushesFillTheStackAndAnEleventhOnlyLoads) {
    LogCapture logs;
    Mtx matrices[12];
    for (int i = 0; i < 12; i++) {
        matrices[i] = Translation(static_cast<float>(i), 0, 0);
    }
    // The stack starts one deep, so push number i puts matrices[i] into entry i and ten pushes
    // reach the limit of 11 entries.
    for (int i = 1; i <= 10; i++) {
        interpreter->GfxSpMatrix(kPush | kLoad, &matrices[i]);
    }
    EXPECT_EQ(qsp().ModelviewDepth, 11);
    interpreter->GfxSpMatrix(kPush | kLoad, &matrices[11]);
    EXPECT_EQ(qsp().ModelviewDepth, 11);
    // The refused push still loads, so matrices[11] replaces matrices[10] in the top entry while
    // the entry below keeps its 9. The list's matching pop will therefore remove one level too
    // many.
    EXPECT_EQ(qsp().Modelview[10].m[12], 11.0f);
    EXPECT_EQ(qsp().Modelview[9].m[12], 9.0f);
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::warn, "Matrix push on a full stack"));
}

TEST_F(VertexTest, APushCopiesTheTopBeforeMultiplying) {
    const Mtx base = Translation(1, 0, 0);
    const Mtx step = Translation(0, 2, 0);
    interpreter->GfxSpMatrix(kLoad, &base);
    // Without kLoad the step is multiplied into the copied top, so the new entry holds both
    // offsets, (1, 2, 0), and the entry below stays as it was.
    interpreter->GfxSpMatrix(kPush, &step);
    EXPECT_EQ(qsp().ModelviewDepth, 2);
    EXPECT_EQ(qsp().Modelview[0].m[13], 0.0f);
    EXPECT_EQ(qsp().Modelview[1].m[12], 1.0f);
    EXPECT_EQ(qsp().Modelview[1].m[13], 2.0f);
    // MP, the modelview times the projection, has to follow each matrix change because vertices
    // are transformed with it.
    EXPECT_EQ(qsp().MP.m[13], 2.0f);
}

TEST_F(VertexTest, AProjectionLoadLeavesTheModelviewAlone) {
    const Mtx top = Translation(5, 0, 0);
    interpreter->GfxSpMatrix(kLoad, &top);
    qsp().LightsChanged = false;
    Mtx projection = IdentityMatrix();
    projection.m[0] = 3.0f;
    // The push bit has no effect on the projection, which has no stack, so the modelview depth
    // stays 1.
    interpreter->GfxSpMatrix(kProjection | kLoad | kPush, &projection);
    EXPECT_EQ(qsp().ModelviewDepth, 1);
    EXPECT_EQ(qsp().Modelview[0].m[12], 5.0f);
    EXPECT_FALSE(qsp().LightsChanged);
    // The product is modelview times projection: the offset 5 is scaled by 3 to 15. The reverse
    // order would leave it at 5.
    EXPECT_EQ(qsp().MP.m[12], 15.0f);
    EXPECT_EQ(qsp().MP.m[0], 3.0f);
}

TEST_F(VertexTest, PopsCountMatricesAndNeverGoBelowAnEmptyStack) {
    Mtx matrices[4];
    for (int i = 0; i < 4; i++) {
        matrices[i] = Translation(static_cast<float>(i + 1), 0, 0);
        interpreter->GfxSpMatrix(kPush | kLoad, &matrices[i]);
    }
    ASSERT_EQ(qsp().ModelviewDepth, 5);
    qsp().LightsChanged = false;

    DisplayList none;
    none.Op(op::kY3dex2PopMtx, 0, 0);
    Gfx* pc = none.Data();
    // The handler is called directly because running a list resets the interpreter's state first,
    // which would empty the stack built above.
    Yarro::gfx_pop_mtx_handler_y3dex2(&pc, pc);
    EXPECT_EQ(qsp().ModelviewDepth, 5);
    EXPECT_FALSE(qsp().LightsChanged);

    DisplayList two;
    // The command gives the amount in bytes at 64 per matrix, so 128 pops two. Depth 5 becomes 3,
    // and entry 2, with offset 2, is the new top.
    two.Op(op::kY3dex2PopMtx, 0, 128);
    pc = two.Data();
    Yarro::gfx_pop_mtx_handler_y3dex2(&pc, pc);
    EXPECT_EQ(qsp().ModelviewDepth, 3);
    EXPECT_TRUE(qsp().LightsChanged);
    EXPECT_EQ(qsp().MP.m[12], 2.0f);

    // This call takes a count of matrices, not bytes. The excess is ignored: depth goes from 3 to
    // 0, and MP was last worked out from entry 0, the identity.
    interpreter->GfxSpPopMatrix(1000);
    EXPECT_EQ(qsp().ModelviewDepth, 0);
    // The last pop leaves MP as it was.
    EXPECT_EQ(qsp().MP.m[12], 0.0f);

    // An empty stack works on its bottom entry; a load makes it one deep again.
    qsp().GeometryMode = Yarro::kGeometryLighting;
    // With depth 0 the top would be entry -1. Lighting is on so that the load also reads the
    // modelview for the light directions, which must not reach outside the array.
    Load(Vertex(1, 1, 1));
    const Mtx reload = Translation(7, 0, 0);
    interpreter->GfxSpMatrix(kLoad, &reload);
    EXPECT_EQ(qsp().ModelviewDepth, 1);
    EXPECT_EQ(qsp().MP.m[12], 7.0f);
}

TEST_F(VertexTest, ReplacementMatricesStandInForTheListsOwn) {
    const Mtx own = Translation(1, 0, 0);
    Yarro::MtxReplacementMap replacements;
    MtxF replaced {};
    replaced.m[0] = replaced.m[5] = replaced.m[10] = replaced.m[15] = 1.0f;
    replaced.m[12] = 0.1234567f;
    replaced.m[13] = -0.1234567f;
    // The map is keyed by the matrix's address, so the command must point at this very object for
    // the replacement to be found.
    replacements[&own] = replaced;

    DisplayList list;
    // The command stores the push bit inverted, so kLoad ^ 1 means a load without a push. The
    // result is therefore looked for in entry 0.
    list.Op(op::kY3dex2Mtx, kLoad ^ 1, Pointer(&own)).End(4);
    interpreter->StartFrame();
    // 0.1234567 * 65536 = 8090.86, which becomes 8090. The negative value becomes -8090, where
    // rounding down would give -8091.
    interpreter->Run(list.Data(), &replacements);
    // Truncated to a multiple of 1/65536 toward zero.
    EXPECT_EQ(qsp().Modelview[0].m[12], 8090.0f / 65536.0f);
    EXPECT_EQ(qsp().Modelview[0].m[13], -8090.0f / 65536.0f);

    interpreter->Run(list.Data(), nullptr);
    EXPECT_EQ(qsp().Modelview[0].m[12], 1.0f);
}

// One way to encode the same load of two vertices to index 5. The field low holds the lower 24
// bits of the command's first word, and ucode selects the command table that decodes it.
struct LayoutCase {
    const char* name;
    int32_t ucode;
    uint8_t opcode;
    uint32_t low;
};

class VertexLayoutTest : public VertexTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(VertexLayoutTest, TwoVerticesLandAtIndexFive) {
    const LayoutCase& c = GetParam();
    const Vtx vertices[2] = { Vertex(0.25f, 0, 0), Vertex(0.5f, 0, 0) };
    DisplayList list;
    list.Op(c.opcode, c.low, Pointer(vertices)).End(c.ucode);
    // Marks the entries on either side of the target, so that a wrong index or count shows up as
    // an overwritten neighbour.
    qsp().Vertices[4].x = qsp().Vertices[7].x = -7.0f;
    RunFrame(list, c.ucode);
    EXPECT_FLOAT_EQ(qsp().Vertices[5].x, 0.25f);
    EXPECT_FLOAT_EQ(qsp().Vertices[6].x, 0.5f);
    EXPECT_EQ(qsp().Vertices[4].x, -7.0f);
    EXPECT_EQ(qsp().Vertices[7].x, -7.0f);
}

// Y3d and Y3db give the index and a size in bytes, 48 for two 24-byte vertices. Y3dex and Y3dexb
// give twice the index and a count. Y3dex2 and Wide give a count and the end index, 5 + 2 = 7. The
// names become part of the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(Dialects, VertexLayoutTest,
                         testing::Values(LayoutCase { "Y3d", 1, op::kY3dVtx, (5 << 16) | 48 },
                                         LayoutCase { "Y3db", 0, op::kY3dVtx, (5 << 16) | 48 },
                                         LayoutCase { "Y3dex", 2, op::kY3dVtx, (5 << 17) | (2 << 10) },
                                         LayoutCase { "Y3dexb", 3, op::kY3dVtx, (5 << 17) | (2 << 10) },
                                         LayoutCase { "Y3dex2", 4, op::kY3dex2Vtx, (2 << 12) | (7 << 1) },
                                         LayoutCase { "Wide", 4, op::kVtxWide, (2 << 12) | (7 << 1) }),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(VertexTest, VertexLoadsBeyondTheCacheAreLoggedAndSkipped) {
    LogCapture logs;
    std::vector<Vtx> vertices(64, Vertex(0.5f, 0, 0));
    for (auto& v : qsp().Vertices) {
        v.x = -7.0f;
    }
    DisplayList list;
    // The first load starts at 70 - 10 = 60 and would end at 70. The second would start at 5 - 10
    // = -5. The third fills entries 0 to 63 exactly and must pass.
    list.Op(op::kY3dex2Vtx, (10 << 12) | (70 << 1), Pointer(vertices.data()))
        .Op(op::kY3dex2Vtx, (10 << 12) | (5 << 1), Pointer(vertices.data()))
        .Op(op::kY3dex2Vtx, (64 << 12) | (64 << 1), Pointer(vertices.data()))
        .End(4);
    RunFrame(list);
    EXPECT_EQ(logs.CountContaining(spdlog::level::warn, "exceeds the 64 loadable vertices"), 2u);
    EXPECT_FLOAT_EQ(qsp().Vertices[63].x, 0.5f);
    // The cache has entries beyond the 64 loadable ones, and a vertex command must leave them
    // alone.
    EXPECT_EQ(qsp().Vertices[64].x, -7.0f);

    DisplayList y3d;
    // 60 vertices of 24 bytes from index 15 would end at 75, so this encoding needs the same
    // check. The log keeps its earlier entries, which makes the total 3.
    y3d.Op(op::kY3dVtx, (15 << 16) | (60 * 24), Pointer(vertices.data())).End(1);
    RunFrame(y3d, 1);
    EXPECT_EQ(logs.CountContaining(spdlog::level::warn, "exceeds the 64 loadable vertices"), 3u);
}

TEST_F(VertexTest, ModifyVertexChangesTextureCoordinatesOfAnExistingVertex) {
    LogCapture logs;
    DisplayList list;
    // The index is stored doubled, and the value packs S and T as signed 16-bit halves: 0xFFCE is
    // -50. They are stored as given, without the texture scale. The second command names vertex
    // 100, which has to be refused before anything is written.
    list.Op(op::kY3dex2ModifyVtx, 3 << 1, (100u << 16) | 0xFFCE).Op(op::kY3dex2ModifyVtx, 100 << 1, 0).End(4);
    RunFrame(list);
    EXPECT_EQ(qsp().Vertices[3].u, 100.0f);
    EXPECT_EQ(qsp().Vertices[3].v, -50.0f);
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::warn, "G_MODIFYVTX: vertex index 100 out of range"));
}

TEST_F(VertexTest, LightCountsComeFromEitherEncodingAndAreRangeChecked) {
    LogCapture logs;
    DisplayList y3dex2;
    // This encoding counts 24 bytes per light without the ambient one, so 96 / 24 + 1 = 5.
    y3dex2.Op(op::kY3dex2MoveWord, 2 << 16, 24 * 4).End(4);
    RunFrame(y3dex2);
    EXPECT_EQ(qsp().LightCount, 5);

    DisplayList y3d;
    // Here the value is 0x80000000 plus 32 per light with the ambient one already counted: 192 /
    // 32 = 6.
    y3d.Op(op::kY3dMoveWord, 2, 0x80000000u + 64 * 3).End(1);
    RunFrame(y3d, 1);
    EXPECT_EQ(qsp().LightCount, 6);

    struct Case {
        int32_t ucode;
        uint8_t opcode;
        uint32_t low;
        uint64_t value;
    };
    // These decode to 41, 0 and 40 lights. Zero has to be refused as well, since the last counted
    // light is the ambient one and has to exist.
    for (const Case& c :
         { Case { 4, op::kY3dex2MoveWord, 2 << 16, 24 * 40 }, Case { 1, op::kY3dMoveWord, 2, 0x80000000u },
           Case { 1, op::kY3dMoveWord, 2, 0x80000000u + 32 * 40 } }) {
        DisplayList broken;
        broken.Op(c.opcode, c.low, c.value).End(c.ucode);
        // Run is used without the fixture's RunFrame, so the command table has to be chosen first.
        // Run resets the light count to 2, which is why the 6 from the list above is gone.
        Yarro::gfx_set_ucode(c.ucode);
        interpreter->Run(broken.Data(), nullptr);
        EXPECT_EQ(qsp().LightCount, 2) << "the frame's reset value is kept";
    }
    EXPECT_EQ(logs.CountContaining(spdlog::level::warn, "outside 1 to 33, command skipped"), 3u);
}

TEST_F(VertexTest, MemoryMovesFillLightsAndLookAtsInBothEncodings) {
    const Yarro::LightRecord light = Light(1, 2, 3, 4, 5, 6);
    uint8_t block[16];
    std::memcpy(block, &light, sizeof(block));
    // Byte 14 lies beyond the 12 bytes that the Y3D family moves, so this value tells the two
    // transfer sizes apart.
    block[14] = 77;

    DisplayList y3dex2;
    // The offset is stored in units of 8 bytes and records are 24 bytes apart. Two look-ats come
    // first, so light n is at 48 + 24 * n, and light 8 is at 240, stored as 30.
    y3dex2
        .Op(op::kY3dex2Movemem, (6 << 8) | 10, Pointer(block))  // light 0 (offset 48)
        .Op(op::kY3dex2Movemem, (0 << 8) | 10, Pointer(block))  // look-at 0
        .Op(op::kY3dex2Movemem, (3 << 8) | 10, Pointer(block))  // look-at 1 (offset 24)
        .Op(op::kY3dex2Movemem, (30 << 8) | 10, Pointer(block)) // light 8 (offset 240)
        .Op(op::kY3dex2Movemem, (6 << 8) | 11, Pointer(block))  // another index: nothing
        .End(4);
    RunFrame(y3dex2);
    EXPECT_EQ(std::memcmp(&qsp().Lights[0], block, 16), 0);
    EXPECT_EQ(std::memcmp(&qsp().Lights[8], block, 16), 0);
    EXPECT_EQ(qsp().LookAt[0].Dir[2], 6);
    EXPECT_EQ(qsp().LookAt[1].Dir[0], 4);
    EXPECT_EQ(qsp().Lights[1].Colour[0], 0);

    DisplayList y3d;
    // Here the destination is an index that grows by 2 per light: 0x88 is light 1, so 0x94 is 1 +
    // 12 / 2 = light 7.
    y3d.Op(op::kY3dMovemem, 0x88 << 16, Pointer(block)).Op(op::kY3dMovemem, 0x94 << 16, Pointer(block)).End(1);
    RunFrame(y3d, 1);
    EXPECT_EQ(qsp().Lights[1].Dir[1], 5);
    EXPECT_EQ(qsp().Lights[1].QuadraticAttenuation, 0) << "the Y3D family moves 12 bytes";
    EXPECT_EQ(qsp().Lights[7].Colour[2], 3);
}

TEST_F(VertexTest, TextureTileOrLevelChangesMarkBothTexturesChanged) {
    DisplayList same;
    // Tile and level are both 0, as after a reset, so setting the scale alone must not mark the
    // textures.
    same.Op(op::kY3dex2Texture, 0, 0x10001000).End(4);
    RunFrame(same);
    EXPECT_FALSE(interpreter->Qdp.TexturesChanged[0]);

    DisplayList tile;
    // The level is in the bits from 11 up and the tile in those from 8 up, giving level 3 and tile
    // 2.
    tile.Op(op::kY3dex2Texture, (3 << 11) | (2 << 8), 0x10001000).End(4);
    RunFrame(tile);
    EXPECT_TRUE(interpreter->Qdp.TexturesChanged[0]);
    EXPECT_TRUE(interpreter->Qdp.TexturesChanged[1]);
    EXPECT_EQ(interpreter->Qdp.TextureTile, 2);
    EXPECT_EQ(qsp().TextureMipLevels, 3);
}

TEST_F(VertexTest, GeometryModeCommandsSetAndClearBits) {
    DisplayList y3dex2;
    // The lower field is a mask of bits to keep and the value holds bits to set. The first command
    // keeps everything and adds fog and lighting; the second drops fog and leaves lighting.
    y3dex2.Op(op::kY3dex2GeometryMode, 0xFFFFFF, Yarro::kGeometryFog | Yarro::kGeometryLighting)
        .Op(op::kY3dex2GeometryMode, ~Yarro::kGeometryFog & 0xFFFFFF, 0)
        .Op(op::kExtraGeometryMode, 0, 3)
        .End(4);
    RunFrame(y3dex2);
    EXPECT_EQ(qsp().GeometryMode, Yarro::kGeometryLighting);
    EXPECT_EQ(qsp().ExtraGeometryMode, 3u);

    DisplayList y3d;
    // This family has separate set and clear commands, each with its bits in the second word.
    // Clearing lighting must leave the fog bit just set.
    y3d.Op(op::kY3dSetGeometryMode, 0, Yarro::kGeometryFog)
        .Op(op::kY3dClearGeometryMode, 0, Yarro::kGeometryLighting)
        .End(1);
    RunFrame(y3d, 1);
    EXPECT_EQ(qsp().GeometryMode, Yarro::kGeometryFog);
}

} // namespace

}  // namespace vertex_test
} // namespace qztest
