// The prepared sprite records: built at the sprite's own size without disturbing the
// draw state the caller set, shared until the cache is cleared and kept after that
// until the frames that may still call them have been shown.
#include "core1/heap.h"
#include "core2/sprite/spritedraw.h"
#include "port/GfxTaskFrames.h"
#include "port/Patches/SpritePatches.h"
#include "port/RetiredTextures.h"
#include "support/SpriteAssetImage.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

qztest::SpriteAssetLayout Layout(int16_t displayWidth) {
    qztest::SpriteAssetLayout layout;
    layout.displayWidth = displayWidth;
    return layout;
}

// The vertices of frame 0's list (segment 1 of its emitted commands).
const Vtx* Vertices(const SpriteDrawState* state) {
    Gfx commands[4] = {};
    Gfx* gfx = commands;
    sprite_frame_emit(state, 0, &gfx);
    return gfx > commands ? reinterpret_cast<const Vtx*>(static_cast<uintptr_t>(commands[0].w1)) : nullptr;
}

class SpritePatchesTest : public testing::Test {
  protected:
    void TearDown() override {
        SpritePatches_ClearTextureCache();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        sprite_type_set(-1);
        sprite_colour_set(255, 255, 255);
        sprite_env_colour_set(255, 255, 255, 255);
        sprite_alpha_set(255);
        sprite_param_set(0, 0);
    }
};

// Everything the draw state puts into a draw of the sprite, the state left as it was:
// the commands and vertices of a draw between the render mode's start and end, and
// the start under the one combine that shows the environment colour's alpha.
std::vector<uint64_t> DrawnUnderTheState(const void* sprite) {
    sprite_draw_state_push();
    Gfx commands[128] = {};
    Vtx vertices[32] = {};
    Gfx* gfx = commands;
    Vtx* vtx = vertices;
    sprite_render_mode_begin(&gfx);
    sprite_draw_3d(&gfx, &vtx, sprite, 0);
    sprite_render_mode_end(&gfx);
    sprite_type_set(3);
    sprite_render_mode_begin(&gfx);
    sprite_draw_state_pop();
    std::vector<uint64_t> drawn;
    for (const Gfx* g = commands; g < gfx; g++) {
        drawn.push_back(static_cast<uint64_t>(g->w0) << 32 ^ g->w1);
    }
    for (const Vtx* v = vertices; v < vtx; v++) {
        drawn.push_back(static_cast<uint64_t>(static_cast<uint16_t>(v->pos[0])) << 16 |
                        static_cast<uint16_t>(v->pos[1]));
    }
    return drawn;
}

TEST_F(SpritePatchesTest, BuildingARecordLeavesTheDrawStateAsTheCallerSetIt) {
    const qztest::SpriteAssetImage fetched(Layout(32));
    const qztest::SpriteAssetImage drawn(Layout(32));
    // A state unlike the one records are built with in every part: a combine that
    // shows the colour, the alpha and the environment colour, and another size.
    sprite_type_set(9);
    sprite_colour_set(10, 20, 30);
    sprite_env_colour_set(40, 50, 60, 70);
    sprite_alpha_set(80);
    sprite_param_set(64, 48);
    const std::vector<uint64_t> drawnBefore = DrawnUnderTheState(drawn.Data());
    SpriteDrawState* before = sprite_frames_to_textures(drawn.Data());
    ASSERT_NE(SpritePatches_FindReplacement(const_cast<void*>(static_cast<const void*>(fetched.Data()))), nullptr);
    EXPECT_EQ(DrawnUnderTheState(drawn.Data()), drawnBefore);
    SpriteDrawState* after = sprite_frames_to_textures(drawn.Data());
    ASSERT_NE(Vertices(before), nullptr);
    ASSERT_NE(Vertices(after), nullptr);
    for (int32_t v = 0; v < 4; v++) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Vertices(after)[v].pos[0], Vertices(before)[v].pos[0]) << "still at the caller's 64 by 48";
        EXPECT_EQ(Vertices(after)[v].pos[1], Vertices(before)[v].pos[1]);
    }
    heap_free(before);
    heap_free(after);
}

TEST_F(SpritePatchesTest, AClearedRecordLivesUntilTheFramesInFlightAreShown) {
    const qztest::SpriteAssetImage sprite(Layout(32));
    void* asset = const_cast<void*>(static_cast<const void*>(sprite.Data()));
    SpriteDrawState* record = SpritePatches_FindReplacement(asset);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(SpritePatches_FindReplacement(asset), record) << "one record per sprite";
    const float corner = Vertices(record)[3].pos[0];
    const size_t kept = RetiredTextures_Count();
    const uint64_t inFlight = GfxTaskPresenter::Process().NextSequence();
    SpritePatches_ClearTextureCache();
    EXPECT_EQ(RetiredTextures_Count(), kept + 1);
    // A display list sent before the clear still reaches the record's list and vertices.
    ASSERT_NE(Vertices(record), nullptr);
    EXPECT_EQ(Vertices(record)[3].pos[0], corner);
    EXPECT_GE(RetiredTextures_TaskPresented(inFlight), 1u);
    EXPECT_EQ(RetiredTextures_Count(), kept);
}

} // namespace
