// A model asset drawn by the game's model renderer, its commands run through the
// interpreter and OpenGL: the model's square shows in the picture where its vertices
// and its position put it.
#include "GoldenFixture.h"

#include "core2/actor/actors.h"
#include "core2/model/modelrender.h"
#include "port/ResourceHelpers.h"
#include "support/CachedAssets.h"

#include <cstring>
#include <vector>

namespace qztest {
namespace model_picture_test {

namespace {

// The asset id the drawn models are cached under.
constexpr uint32_t kModelAsset = 900;
constexpr uint32_t kCall = 0x06000000;
constexpr uint32_t kEnd = 0xB8000000;
constexpr uint32_t kTwoTriangles = 0xB1000000;
// Both cycles take the shade colour.
constexpr uint32_t kShadeCombine0 = 0xFCFFFFFF;
constexpr uint32_t kShadeCombine1 = 0xFFFE793C;

// A model of one display list drawing a square of half size h at the model origin in
// colour (r, g, b): the header, an empty texture block, the display-list block, the
// vertex block and a geometry list of one display-list node.
class SquareModel {
  public:
    SquareModel(float h, uint8_t r, uint8_t g, uint8_t b) : mBytes(48, 0) {
        Put<int16_t>(8, static_cast<int16_t>(Grow(8)));
        const uint32_t lists = Grow(8);
        Put<int32_t>(12, static_cast<int32_t>(lists));
        // Three commands before the list's closing end command.
        Put<uint32_t>(lists, 3);
        Gfx commands[5] = {};
        // The vertices come from segment 1, the vertex data of the model's vertex block.
        port_gfxVertexSegmented(&commands[0], 1, 0, 4, 0);
        GfxWrite(&commands[1], kShadeCombine0, kShadeCombine1);
        GfxWrite(&commands[2], kTwoTriangles | Triangle(0, 1, 2), Triangle(0, 2, 3));
        GfxWrite(&commands[3], kEnd, 0);
        const uint32_t at = Grow(sizeof(Gfx) * 4);
        std::memcpy(mBytes.data() + at, commands, sizeof(Gfx) * 4);

        const uint32_t vertexBlock = Grow(24 + sizeof(Vtx) * 4);
        Put<int32_t>(16, static_cast<int32_t>(vertexBlock));
        Put<int16_t>(vertexBlock + 18, 1);
        Put<int16_t>(vertexBlock + 20, 4);
        Put<int16_t>(vertexBlock + 22, 1);
        const float corners[4][2] = { { -h, -h }, { h, -h }, { h, h }, { -h, h } };
        for (int i = 0; i < 4; i++) {
            Vtx v = {};
            v.pos[0] = corners[i][0];
            v.pos[1] = corners[i][1];
            v.colour[0] = r;
            v.colour[1] = g;
            v.colour[2] = b;
            v.colour[3] = 255;
            std::memcpy(mBytes.data() + vertexBlock + 24 + sizeof(Vtx) * i, &v, sizeof(v));
        }
        // Geometry: one display-list node (opcode 3) naming list 0.
        const uint32_t node = Grow(16);
        Put<int32_t>(4, static_cast<int32_t>(node));
        Put<int32_t>(node, 3);
        Put<int16_t>(node + 8, 0);
    }
    const std::vector<uint8_t>& Bytes() const { return mBytes; }

  private:
    static uint32_t Triangle(uint32_t a, uint32_t b, uint32_t c) { return (a * 2) << 16 | (b * 2) << 8 | c * 2; }
    uint32_t Grow(size_t bytes) {
        const auto at = static_cast<uint32_t>(mBytes.size());
        mBytes.resize(mBytes.size() + ((bytes + 7) & ~size_t { 7 }), 0);
        return at;
    }
    template <typename T> void Put(uint32_t at, T value) { std::memcpy(mBytes.data() + at, &value, sizeof(T)); }

    std::vector<uint8_t> mBytes;
};

class ModelPictureTest : public GoldenTest {
  protected:
    void SetUp() override {
        GoldenTest::SetUp();
        model_render_init();
    }
    void TearDown() override {
        model_render_free();
        qztest::ClearCachedAssets();
    }

    // Draws the model at position as the game does and runs its commands after a
    // clip-space scene set-up.
    void DrawModel(SquareModel& model, const Vec3f& position) {
        Gfx* gfx = mCommands;
        Mtx* mtx = mMatrices;
        model_draw_always_set(true);
        void* checked = qztest::CacheModel(kModelAsset, model.Bytes());
        ASSERT_NE(checked, nullptr);
        ASSERT_NE(model_draw(&gfx, &mtx, &position, nullptr, 1.0f, nullptr, checked), nullptr);
        GfxWrite(gfx++, kEnd, 0);
        DrawGameCommands(mCommands);
    }

    Gfx mCommands[128] = {};
    Mtx mMatrices[8] = {};
};

TEST_F(ModelPictureTest, TheSquareShowsWhereItsVerticesAndItsPositionPutIt) {
    SquareModel model(0.25f, 255, 40, 0);
    // A quarter of the clip space to the right: x from 0 to 0.5, y from -0.25 to 0.25,
    // pixels 160 to 240 across and 90 to 150 down.
    DrawModel(model, { 0.25f, 0.0f, 0.0f });
    for (const auto& [x, y] : { std::pair { 200, 120 }, { 165, 95 }, { 235, 145 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 255, 40, 0);
    }
    for (const auto& [x, y] : { std::pair { 120, 120 }, { 155, 120 }, { 245, 120 }, { 200, 85 }, { 200, 155 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 0, 0, 0);
    }
}

} // namespace

}  // namespace model_picture_test
} // namespace qztest
