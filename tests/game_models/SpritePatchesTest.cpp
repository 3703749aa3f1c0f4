// The prepared sprite records: built at the sprite's own size without disturbing the
// draw state the caller set, shared until the cache is cleared and kept after that
// until the frames that may still call them have been shown.
#include "core2/sprite/spritedraw.h"
#include "port/GfxTaskFrames.h"
#include "port/Patches/SpritePatches.h"
#include "port/RetiredTextures.h"
#include "support/SpriteAssetImage.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace sprite_patches_test {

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

// The whole draw state a caller may set before a draw: a render type whose combine
// uses the colour, the alpha and the environment colour, the display size, and a
// dither mode not yet set since the frame began.
void SetCallerState() {
    sprite_type_set(9);
    sprite_colour_set(200, 100, 50);
    sprite_env_colour_set(10, 20, 30, 40);
    sprite_alpha_set(128);
    sprite_param_set(64, 48);
    sprite_render_mode_reset();
}

// What a draw of frame 0 emits: its command words and its vertices' positions.
struct CallerDraw {
    std::vector<std::pair<uint64_t, uint64_t>> commands;
    std::vector<std::array<float, 3>> corners;
};

CallerDraw DrawFrame(const void* sprite, Vtx* vertices) {
    Gfx commands[64] = {};
    Gfx* gfx = commands;
    Vtx* vtx = vertices;
    sprite_draw_3d(&gfx, &vtx, sprite, 0);
    CallerDraw drawn;
    for (const Gfx* command = commands; command < gfx; command++) {
        drawn.commands.emplace_back(command->w0, command->w1);
    }
    for (const Vtx* v = vertices; v < vtx; v++) {
        drawn.corners.push_back({ v->pos[0], v->pos[1], v->pos[2] });
    }
    return drawn;
}

class SpritePatchesTest : public testing::Test {
  protected:
    void SetUp() override { sprite_draw_state_push(); }
    void TearDown() override {
        SpritePatches_ClearTextureCache();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        sprite_draw_state_pop();
    }
};

TEST_F(SpritePatchesTest, BuildingARecordLeavesTheDrawStateAsTheCallerSetIt) {
    const qztest::SpriteAssetImage fetched(Layout(32));
    const qztest::SpriteAssetImage drawn(Layout(32));
    Vtx vertices[8] = {};
    SetCallerState();
    const CallerDraw expected = DrawFrame(drawn.Data(), vertices);
    ASSERT_FALSE(expected.corners.empty());

    SetCallerState();
    ASSERT_NE(SpritePatches_FindReplacement(const_cast<void*>(static_cast<const void*>(fetched.Data()))), nullptr);
    const CallerDraw after = DrawFrame(drawn.Data(), vertices);
    EXPECT_EQ(after.commands, expected.commands) << "the caller's combine, colours, alpha and dither";
    EXPECT_EQ(after.corners, expected.corners) << "still at the caller's 64 by 48";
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

}  // namespace sprite_patches_test
