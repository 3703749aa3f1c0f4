// A burst of sprite particles drawn by the game's particle emitter: its prepared sprite
// frames and view-space sprite draws run through the interpreter and OpenGL, and each
// particle's sprite shows in the picture where the emitter placed and moved it.
#include "GoldenFixture.h"
#include "GoldenScene.h"

#include "core1/heap.h"
#include "core1/viewport.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/map/gsworld.h"
#include "core2/sprite/spritedraw.h"
#include "support/SpriteAssetImage.h"

#include <vector>

namespace qztest {
namespace burst_picture_test {

namespace {

constexpr uint32_t kEnd = 0xB8000000;
// An orange texel (31, 16, 0) with its coverage bit, stored big-endian.
constexpr uint16_t kOrange = Texel5551(31, 16, 0, 1);
constexpr int kOrangeGreen = 16 * 255 / 31;

// One frame of one 8 x 8 chunk of orange texels, centred on its origin and shown at
// its own size: the quad spans -4..3 across and -3..4 up in sprite units.
SpriteAssetLayout OrangeSquare() {
    SpriteAssetLayout layout;
    layout.displayWidth = 8;
    layout.displayHeight = 8;
    layout.originX = 4;
    layout.originY = 4;
    layout.frameWidth = 8;
    layout.frameHeight = 8;
    layout.chunkWidth = 8;
    layout.chunkHeight = 8;
    layout.texelBytes = 8 * 8 * 2;
    for (int i = 0; i < 64; i++) {
        layout.texels.push_back(static_cast<uint8_t>(kOrange >> 8));
        layout.texels.push_back(static_cast<uint8_t>(kOrange & 0xFF));
    }
    return layout;
}

class BurstPictureTest : public GoldenTest {
  protected:
    void SetUp() override {
        GoldenTest::SetUp();
        // The camera at the origin looking down -z: with the scene's identity matrices
        // a point's x and y are its clip coordinates.
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_update_frustum();
        sprite_type_set(-1);
        sprite_param_set(8, 8);
        mPrepared = sprite_frames_to_textures(mSprite.Data());
        ASSERT_NE(mPrepared, nullptr);
        frametime_set_step(kStep);
        particle_set_update_enabled(0, WORLD_STATE_ACTIVE);
    }
    void TearDown() override {
        particle_set_update_enabled(0, WORLD_STATE_INACTIVE);
        frametime_reset();
        heap_free(mPrepared);
    }

    // A white, opaque emitter of the sprite whose particles rise at kRise per second.
    ParticleEmitter* Burst(uint32_t capacity) {
        ParticleEmitter* e = particle_emitter_alloc(capacity);
        e->sprite = const_cast<void*>(mSprite.Data());
        e->drawable = mPrepared;
        particle_emitter_set_scale_range(e, kScale, kScale);
        particle_emitter_set_lifetime_range(e, 2.0f, 2.0f);
        particle_emitter_set_velocity_range(e, 0.0f, kRise, 0.0f, 0.0f, kRise, 0.0f);
        return e;
    }

    void DrawEmitter(ParticleEmitter* e) {
        Gfx* gfx = mCommands;
        Mtx* mtx = mMatrices;
        particle_emitter_draw(e, &gfx, &mtx, nullptr);
        GfxWrite(gfx++, kEnd, 0);
        DrawGameCommands(mCommands);
    }

    // The pixel of clip point (x, y).
    static std::pair<int, int> ScreenOf(float x, float y) {
        return { static_cast<int>((x + 1.0f) * kWidth / 2.0f), static_cast<int>((1.0f - y) * kHeight / 2.0f) };
    }

    static constexpr float kStep = 0.05f;
    static constexpr float kRise = 4.0f;
    // A sprite unit is 0.02 of clip space: 3.2 pixels across, 2.4 down.
    static constexpr float kScale = 0.02f;

    SpriteAssetImage mSprite { OrangeSquare() };
    SpriteDrawState* mPrepared = nullptr;
    Gfx mCommands[256] = {};
    Mtx mMatrices[16] = {};
};

TEST_F(BurstPictureTest, EachParticleShowsWhereItsLineAndItsRisePutIt) {
    ParticleEmitter* e = Burst(3);
    const Vec3f left = { -0.6f, -0.4f, 0.0f };
    const Vec3f right = { 0.6f, -0.4f, 0.0f };
    particle_emitter_spawn_line(e, &left, &right, 3);
    particle_emitter_update(e);
    DrawEmitter(e);
    particle_emitter_destroy(e);

    // Particle i sits at left + i / 2 of the way to right, risen by 4 x 0.05.
    const float y = -0.4f + kRise * kStep;
    for (const float x : { -0.6f, 0.0f, 0.6f }) {
        const auto [px, py] = ScreenOf(x, y);
        SCOPED_TRACE(testing::Message() << "particle at " << px << ", " << py);
        for (const auto& [dx, dy] : { std::pair { 0, 0 }, { -8, -5 }, { 6, 6 } }) {
            EXPECT_PIXEL_NEAR(Pixel(px + dx, py + dy), 255, kOrangeGreen, 0);
        }
        // Beyond the quad's edges the picture stays black.
        for (const auto& [dx, dy] : { std::pair { -18, 0 }, { 16, 0 }, { 0, -14 }, { 0, 12 } }) {
            EXPECT_PIXEL_NEAR(Pixel(px + dx, py + dy), 0, 0, 0);
        }
    }
    // Between the particles, and where they started, nothing is drawn.
    const int row = ScreenOf(0.0f, y).second;
    for (const float x : { -0.3f, 0.3f }) {
        EXPECT_PIXEL_NEAR(Pixel(ScreenOf(x, y).first, row), 0, 0, 0);
    }
    const auto [sx, sy] = ScreenOf(0.0f, -0.4f);
    EXPECT_PIXEL_NEAR(Pixel(sx, sy), 0, 0, 0);
}

TEST_F(BurstPictureTest, AParticleBehindTheCameraIsNotDrawn) {
    ParticleEmitter* e = Burst(2);
    const Vec3f front = { -0.5f, 0.0f, 0.0f };
    const Vec3f behind = { 0.5f, 0.0f, 0.5f };
    particle_emitter_set_position(e, &front);
    particle_emitter_spawn(e, 1);
    particle_emitter_set_position(e, &behind);
    particle_emitter_spawn(e, 1);
    DrawEmitter(e);
    particle_emitter_destroy(e);

    const auto [fx, fy] = ScreenOf(-0.5f, 0.0f);
    EXPECT_PIXEL_NEAR(Pixel(fx, fy), 255, kOrangeGreen, 0);
    const auto [bx, by] = ScreenOf(0.5f, 0.0f);
    EXPECT_PIXEL_NEAR(Pixel(bx, by), 0, 0, 0);
}

} // namespace

}  // namespace burst_picture_test
} // namespace qztest
