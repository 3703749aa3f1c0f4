// Sprites taken as the game takes them: sprite assets read from an archive through the
// port's resources, fetched with their prepared draw records by the asset fetch, and
// drawn by a particle emitter and by the world's sprite props through the interpreter
// and OpenGL.
#include "GoldenFixture.h"
#include "GoldenScene.h"

#include "core1/viewport.h"
#include "core2/fx/particle.h"
#include "core2/map/gsworld.h"
#include "core2/model/assetfetch.h"
#include "core2/state/frametime.h"
#include "core2/world/propmodelcache.h"
#include "port/Engine.h"
#include "port/Patches/SpritePatches.h"
#include "port/ResourceHelpersState.h"
#include "support/AssetTable.h"
#include "support/SolidSprite.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"

#include <filesystem>

namespace qztest {
namespace sprite_fetch_picture_test {

namespace {

constexpr uint32_t kEnd = 0xB8000000;
constexpr uint32_t kParticleSprite = 0x6D0;
constexpr int32_t kPropSpriteIndex = 5;
constexpr uint32_t kPropSprite = PROPSPRITE_ASSET_BASE + kPropSpriteIndex;
constexpr uint16_t kOrange = Texel5551(31, 16, 0, 1);
constexpr int kOrangeGreen = 16 * 255 / 31;
constexpr uint16_t kCyan = Texel5551(0, 31, 31, 1);
// An 8-unit sprite at scale 0.02 spans 0.16 of clip space: 25 pixels across, 19 down.
constexpr float kScale = 0.02f;

class SpriteFetchPictureTest : public GoldenTest {
  protected:
    void SetUp() override {
        GoldenTest::SetUp();
        // Sprites prepared by earlier tests came from assets that are gone now.
        SpritePatches_ClearTextureCache();
        ResourceHelpers_ResetState();
        std::vector<ZipEntry> entries;
        AddSolidSpriteEntries(entries, SpriteAssetPath(kParticleSprite), 8, kOrange);
        AddSolidSpriteEntries(entries, SpriteAssetPath(kPropSprite), 8, kCyan);
        entries.push_back({ kAssetTablePath, AssetTableEntry({ { kParticleSprite, SpriteAssetPath(kParticleSprite) },
                                                               { kPropSprite, SpriteAssetPath(kPropSprite) } }) });
        WriteZip("sprites.v2k", entries);
        const auto manager = mContext.Get()->GetResourceManager();
        ASSERT_NE(manager->GetArchiveManager()->AddArchive(std::filesystem::absolute("sprites.v2k").string()), nullptr);
        GameEngine::RegisterResourceFactories(manager->GetResourceLoader());
        // The camera at the origin looking down -z: with the scene's identity matrices
        // a point's x and y are its clip coordinates.
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_update_frustum();
        frametime_set_step(0.05f);
        particle_set_update_enabled(0, WORLD_STATE_ACTIVE);
    }
    void TearDown() override {
        particle_set_update_enabled(0, WORLD_STATE_INACTIVE);
        frametime_reset();
        SpritePatches_ClearTextureCache();
        ResourceHelpers_ResetState();
    }

    void DrawCommands(Gfx* end) {
        GfxWrite(end, kEnd, 0);
        DrawGameCommands(mCommands);
    }

    // The pixel of clip point (x, y).
    static std::pair<int, int> ScreenOf(float x, float y) {
        return { static_cast<int>((x + 1.0f) * kWidth / 2.0f), static_cast<int>((1.0f - y) * kHeight / 2.0f) };
    }

    Gfx mCommands[512] = {};
    Mtx mMatrices[16] = {};
    Vtx mVertices[16] = {};
};

TEST_F(SpriteFetchPictureTest, ParticlesOfAnArchiveSpriteShowWhereTheEmitterPutThem) {
    ParticleEmitter* e = particle_emitter_alloc(2);
    particle_emitter_set_sprite(e, kParticleSprite);
    ASSERT_NE(e->sprite, nullptr) << "the archive's sprite was not read";
    ASSERT_NE(e->drawable, nullptr) << "the fetch gave no prepared sprite";
    ParticleEmitter* other = particle_emitter_alloc(1);
    particle_emitter_set_sprite(other, kParticleSprite);
    EXPECT_EQ(other->drawable, e->drawable) << "a sprite is prepared once and shared";

    particle_emitter_set_scale_range(e, kScale, kScale);
    particle_emitter_set_lifetime_range(e, 2.0f, 2.0f);
    const Vec3f left = { -0.5f, 0.2f, 0.0f };
    const Vec3f right = { 0.5f, 0.2f, 0.0f };
    particle_emitter_spawn_line(e, &left, &right, 2);
    Gfx* gfx = mCommands;
    Mtx* mtx = mMatrices;
    particle_emitter_draw(e, &gfx, &mtx, nullptr);
    DrawCommands(gfx);
    particle_emitter_destroy(other);
    particle_emitter_destroy(e);

    for (const float x : { -0.5f, 0.5f }) {
        const auto [px, py] = ScreenOf(x, 0.2f);
        SCOPED_TRACE(testing::Message() << "particle at " << px << ", " << py);
        EXPECT_PIXEL_NEAR(Pixel(px, py), 255, kOrangeGreen, 0);
        EXPECT_PIXEL_NEAR(Pixel(px + 8, py - 6), 255, kOrangeGreen, 0);
        EXPECT_PIXEL_NEAR(Pixel(px + 20, py), 0, 0, 0);
        EXPECT_PIXEL_NEAR(Pixel(px, py + 16), 0, 0, 0);
    }
    const auto [mx, my] = ScreenOf(0.0f, 0.2f);
    EXPECT_PIXEL_NEAR(Pixel(mx, my), 0, 0, 0);
}

TEST_F(SpriteFetchPictureTest, ASpritePropShowsItsArchiveSpriteAtItsPlace) {
    propmodel_cache_init();
    const Vec3f at = { 0.3f, -0.3f, 0.0f };
    // The first draw, which fetches the sprite and prepares it, is already the picture:
    // the draw opens with the prop's own render type, not what the preparing left.
    Gfx* gfx = mCommands;
    Mtx* mtx = mMatrices;
    Vtx* vtx = mVertices;
    propsprite_draw(&gfx, &mtx, &vtx, &at, kScale, kPropSpriteIndex, nullptr, 0, 0, 0, false, 0);
    ASSERT_NE(propsprite_get(kPropSpriteIndex), nullptr) << "the prop's sprite was not read";
    DrawCommands(gfx);
    propmodel_cache_free();

    const auto [px, py] = ScreenOf(at.x, at.y);
    EXPECT_PIXEL_NEAR(Pixel(px, py), 0, 255, 255);
    EXPECT_PIXEL_NEAR(Pixel(px - 8, py + 6), 0, 255, 255);
    EXPECT_PIXEL_NEAR(Pixel(px - 20, py), 0, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(px, py - 16), 0, 0, 0);
}

TEST_F(SpriteFetchPictureTest, AMissingOrFramelessSpriteHasNoPreparedRecord) {
    EXPECT_EQ(SpritePatches_FindReplacement(nullptr), nullptr);
    // A header that counts no frames.
    alignas(16) uint8_t frameless[32] = {};
    EXPECT_EQ(SpritePatches_FindReplacement(frameless), nullptr);
    SpriteDrawState* state = reinterpret_cast<SpriteDrawState*>(1);
    EXPECT_EQ(asset_fetch_sprite(0x7FFF0, &state), nullptr);
    EXPECT_EQ(state, nullptr);
}

} // namespace

}  // namespace sprite_fetch_picture_test
} // namespace qztest
